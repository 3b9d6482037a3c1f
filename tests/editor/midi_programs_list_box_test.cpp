// The MIDI program change list editor off-screen: its rows, drops from the result list (the
// manager's part played by a fixture that hands over a chosen selection), removal and painting.

#include "editor/presets/midi_programs_list_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora
{
namespace
{

/// Stands in for the preset manager: the presets "selected in its result list".
struct Manager final : MidiProgramAssigner
{
    // The list calls this during a drop, and it calls straight back into the list with the
    // selection. The table is thus already changed when itemDropped returns, and rows shows which
    // row was asked for and how often.
    void assignPresetToProgram(int row) override
    {
        rows.push_back(row);
        list->assignPresets(row, selection);
    }

    // Not owned. List and manager need each other, so the list gets the manager in its constructor
    // and this pointer is set afterwards; it must be set again whenever a test makes a new list.
    MIDIProgramsListBox* list = nullptr;
    std::vector<MidiProgramEntry> selection;
    std::vector<int> rows;
};

class MidiProgramsListBoxTest : public ::testing::Test
{
protected:
    MidiProgramsListBoxTest()
    {
        table.set(0, {"Everyday Ensemble", "[Fact]/23"});
        // Only rows 0 and 11 are filled. The other rows are empty, which the tests rely on when
        // they compare with an empty entry.
        table.set(11, {"Wide", "[User]/Wide.xml"});
        list = std::make_unique<MIDIProgramsListBox>(&manager, table);
        manager.list = list.get();
        // At 23 pixels a row, exactly ten rows are visible.
        list->setBounds(0, 0, 200, 23 * 10);
    }

    /// A drop on the row at this y (the list is scrolled to the top unless moved).
    juce::DragAndDropTarget::SourceDetails at(int row)
    {
        // The row has to be scrolled into view first, because its position is then taken relative
        // to the visible list. Row 127 would otherwise lie far below the ten visible rows, and a
        // drop there would miss it.
        list->scrollToEnsureRowIsOnscreen(row);
        const auto bounds = list->getRowPosition(row, true);
        return {"[User]\n[User]/x.xml\ncopy", nullptr, bounds.getCentre()};
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MidiProgramTable table;
    Manager manager;
    std::unique_ptr<MIDIProgramsListBox> list;
};

TEST_F(MidiProgramsListBoxTest, ItHoldsACopyOf128RowsWithItsLookAndName)
{
    EXPECT_EQ(list->getNumRows(), 128);
    EXPECT_EQ(list->getTable(), table);
    EXPECT_EQ(list->getName(), "MIDI Program Change List");
    EXPECT_EQ(list->getRowHeight(), 23);
    EXPECT_EQ(list->findColour(juce::ListBox::backgroundColourId), juce::Colour(0xff606060));
    list->setEntry(3, "Doubler", "[Fact]/1");
    EXPECT_EQ(list->getTable().get(3), (MidiProgramEntry{"Doubler", "[Fact]/1"}));
    EXPECT_EQ(table.get(3), MidiProgramEntry{}); // the caller's table stays
}

TEST_F(MidiProgramsListBoxTest, DropsFillRowsFromTheDroppedRowAndSelectTheRowAfter)
{
    struct Case
    {
        int row;
        int presets;
        int filledUpTo; // exclusive
        int selected;
    };
    // Past the last row presets are dropped; with none selected only the row is selected.
    const Case cases[] = {{4, 3, 7, 7}, {127, 3, 128, 127}, {20, 0, 20, 20}, {125, 2, 127, 127}};
    // Traced: {4, 3, 7, 7} fills rows 4 to 6 and selects 7. {127, 3, 128, 127} puts the first
    // preset in row 127 and drops two; there is no row 128, so 127 is selected.
    for (const auto& c : cases)
    {
        // Each case starts with a new list built from the untouched table, so drops don't add up
        // from case to case.
        list = std::make_unique<MIDIProgramsListBox>(&manager, table);
        manager.list = list.get();
        list->setBounds(0, 0, 200, 23 * 10);
        manager.selection.clear();
        for (int i = 0; i < c.presets; ++i)
            manager.selection.push_back({"P" + juce::String(i), "[User]/P" + juce::String(i)});
        manager.rows.clear();

        EXPECT_TRUE(list->isInterestedInDragSource(at(c.row)));
        list->itemDragEnter(at(c.row));
        EXPECT_EQ(list->getDropRow(), c.row);
        list->itemDropped(at(c.row));
        EXPECT_EQ(list->getDropRow(), -1);
        EXPECT_EQ(manager.rows, std::vector<int>{c.row});
        const auto result = list->getTable();
        for (int row = 0; row < 128; ++row)
        {
            // filledUpTo is exclusive. A case without presets has it equal to its row, which makes
            // this false for all 128 rows.
            const bool filled = row >= c.row && row < c.filledUpTo;
            EXPECT_EQ(result.get(row),
                      filled ? manager.selection[static_cast<std::size_t>(row - c.row)]
                             : table.get(row))
                << c.row << " " << row;
        }
        EXPECT_EQ(list->getNumSelectedRows(), 1) << c.row;
        EXPECT_EQ(list->getSelectedRow(), c.selected) << c.row;
    }
}

TEST_F(MidiProgramsListBoxTest, ADragThatLeavesOrMissesTheRowsMarksNone)
{
    list->itemDragMove(at(2));
    EXPECT_EQ(list->getDropRow(), 2);
    // The y of 270 is below the list's height of 230, so no row is under the pointer and the
    // earlier mark on row 2 must go.
    list->itemDragMove({"", nullptr, {10, 23 * 10 + 40}});
    EXPECT_EQ(list->getDropRow(), -1);
    list->itemDragEnter(at(5));
    list->itemDragExit(at(5));
    EXPECT_EQ(list->getDropRow(), -1);
}

TEST_F(MidiProgramsListBoxTest, DeleteEmptiesTheLastSelectedRowAndNothingWithoutSelection)
{
    // Row 0 holds an entry, yet passing its number deletes nothing: the selection decides, and
    // there is none.
    list->deleteKeyPressed(0);
    EXPECT_EQ(list->getTable(), table);
    list->selectRow(11);
    list->deleteKeyPressed(11);
    EXPECT_EQ(list->getTable().get(11), MidiProgramEntry{});
    EXPECT_EQ(list->getTable().get(0), table.get(0));
    list->removeEntry(40); // an empty row stays empty
    EXPECT_EQ(list->getTable().get(40), MidiProgramEntry{});
}

TEST_F(MidiProgramsListBoxTest, ASelectedRowIsFilledInTheUnfocusedColour)
{
    juce::Image image(juce::Image::ARGB, 200, 23, true);
    {
        // The Graphics object ends with its block, before the pixel is read, so that all drawing
        // has reached the image.
        juce::Graphics g(image);
        list->paintListBoxItem(0, g, 200, 23, true);
    }
    EXPECT_EQ(image.getPixelAt(199, 1), juce::Colour(0xff8099b7));
    juce::Image plain(juce::Image::ARGB, 200, 23, true);
    {
        juce::Graphics g(plain);
        list->paintListBoxItem(1, g, 200, 23, false);
    }
    // The image was created cleared, so an alpha of 0 means that an unselected row leaves this
    // pixel unpainted.
    EXPECT_EQ(plain.getPixelAt(199, 1).getAlpha(), 0);
}

} // namespace
} // namespace velmora
