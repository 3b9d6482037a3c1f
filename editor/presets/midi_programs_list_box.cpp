/*
 * Shows an editable copy of the MIDI program table in a list box that is its own model and a drop
 * target. A drop only picks the row; the manager then supplies the presets through assignPresets.
 * Edits go into the table first and rows are painted from it, so a change shows once the list is
 * repainted.
 */
#include "editor/presets/midi_programs_list_box.h"

#include "ui/resources/font_holder.h"

#include <exception>

namespace velmora
{
namespace
{

juce::Font regularFont()
{
    // Runs in the constructor's initialiser list, where an exception would stop the list from
    // being built, so a default font stands in.
    try
    {
        return FontHolder::getInstance()->getRegular();
    }
    catch (const std::exception&)
    {
        return juce::Font(FontHolder::kHeight);
    }
}

} // namespace

MIDIProgramsListBox::MIDIProgramsListBox(MidiProgramAssigner* manager,
                                         const MidiProgramTable& table)
    : vex::ListBox("MIDI Program Change List", nullptr), manager_(manager), table_(table),
      font_(regularFont())
{
    setModel(this);
    setColour(juce::ListBox::backgroundColourId, juce::Colour(kBackground));
    setRowHeight(kRowHeight);
}

MIDIProgramsListBox::~MIDIProgramsListBox()
{
    // The model part of this object is destroyed before the list box part, which must not be left
    // pointing at it.
    setModel(nullptr);
}

void MIDIProgramsListBox::setEntry(int row, const juce::String& name, const juce::String& id)
{
    table_.set(row, {name, id});
}

void MIDIProgramsListBox::assignPresets(int row, const std::vector<MidiProgramEntry>& presets)
{
    int next = row;
    for (const auto& preset : presets)
    {
        if (next < 0 || next >= MidiProgramTable::kSize)
            break;
        table_.set(next++, preset);
    }
    // Three presets dropped on row 126 fill 126 and 127 and leave `next` at 128, so the selection
    // stays put. With no presets, or a negative row, `next` still equals `row` and nothing is
    // selected either.
    if (next != row && next < MidiProgramTable::kSize)
        selectRow(next);
    updateContent();
    repaint();
}

void MIDIProgramsListBox::removeEntry(int row)
{
    table_.set(row, {});
    repaintRow(row);
}

bool MIDIProgramsListBox::isInterestedInDragSource(const SourceDetails&)
{
    return true;
}

void MIDIProgramsListBox::itemDragEnter(const SourceDetails& details)
{
    setDropRow(rowAt(details.localPosition));
}

void MIDIProgramsListBox::itemDragMove(const SourceDetails& details)
{
    setDropRow(rowAt(details.localPosition));
}

void MIDIProgramsListBox::itemDragExit(const SourceDetails&)
{
    setDropRow(-1);
}

void MIDIProgramsListBox::itemDropped(const SourceDetails& details)
{
    const int row = rowAt(details.localPosition);
    // Cleared before the row test, so the outline also goes when the drop lands on no row.
    setDropRow(-1);
    if (row < 0)
        return;
    selectRow(row);
    // The presets come from the result list's selection, not from the drag description.
    if (manager_ != nullptr)
        manager_->assignPresetToProgram(row);
    updateContent();
    repaint();
}

void MIDIProgramsListBox::deleteKeyPressed(int)
{
    const int row = getLastRowSelected();
    if (row >= 0)
        removeEntry(row);
}

void MIDIProgramsListBox::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    if (!(event.mods.isPopupMenu() || event.mods.isCtrlDown()) ||
        juce::Desktop::getInstance().isHeadless())
        return;
    juce::PopupMenu menu;
    menu.addItem(1, "Remove");
    // The menu answers later, when the list may be gone; the safe pointer is then null and the
    // choice is ignored.
    juce::Component::SafePointer<MIDIProgramsListBox> list(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [list, row](int result)
                       {
                           if (result == 1 && list != nullptr)
                               list->removeEntry(row);
                       });
}

int MIDIProgramsListBox::getNumRows()
{
    return MidiProgramTable::kSize;
}

void MIDIProgramsListBox::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                           bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll(juce::Colour(isFocused() ? 0xff6686ae : 0xff8099b7));
    if (row == dropRow_)
    {
        g.setColour(juce::Colour(0xff8099b7).withAlpha(0.8f));
        g.drawRect(1, 1, width - 2, height - 2, 3);
    }
    g.setColour(juce::Colour(0xfff0f0f0));
    g.setFont(font_);
    g.drawText(juce::String(row + 1) + ": " + table_.get(row).name, 5, 0, width - 5, height,
               juce::Justification::centredLeft, true);
}

void MIDIProgramsListBox::setDropRow(int row)
{
    // Drag moves keep arriving within one row; only a change of row repaints.
    if (row == dropRow_)
        return;
    dropRow_ = row;
    repaint();
}

int MIDIProgramsListBox::rowAt(juce::Point<int> position)
{
    // Below the last visible row the position belongs to no row on show.
    if (!getLocalBounds().contains(position))
        return -1;
    return getRowContainingPosition(position.x, position.y);
}

} // namespace velmora
