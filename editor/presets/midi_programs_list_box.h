#pragma once

#include "core/presets/midi_program_table.h"
#include "ui/views/focus_aware_views.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velmora
{

/// What the list asks of the preset manager when presets are dropped on a row: to put the
/// presets selected in its result list onto the rows from `row` on (through
/// `MIDIProgramsListBox::assignPresets`).
class MidiProgramAssigner
{
public:
    virtual ~MidiProgramAssigner() = default;
    virtual void assignPresetToProgram(int row) = 0;
};

/// The editor of the MIDI program change list: 128 rows, row n for MIDI program n + 1, each
/// showing "n + 1: " and the name of the preset it loads. Works on its own copy of the table,
/// which the manager reads back when it closes with commit. Presets dragged from the result
/// list are dropped on a row; "Remove" in a row's menu and the Delete key empty a row.
/// Message thread.
class MIDIProgramsListBox final : public vex::ListBox,
                                  public juce::ListBoxModel,
                                  public juce::DragAndDropTarget
{
public:
    static constexpr juce::uint32 kBackground = 0xff606060;
    static constexpr int kRowHeight = 23;

    /// `manager` (not owned, may be null) fills the rows on a drop.
    MIDIProgramsListBox(MidiProgramAssigner* manager, const MidiProgramTable& table);
    ~MIDIProgramsListBox() override;

    /// Replaces one entry; the caller refreshes. Ignored outside 0..127.
    void setEntry(int row, const juce::String& name, const juce::String& id);
    MidiProgramTable getTable() const { return table_; }
    int getDropRow() const noexcept { return dropRow_; }

    /// Puts the presets, in order, on the rows from `row` on (those past the last row are
    /// dropped) and selects the row after the last one filled, when there is one.
    void assignPresets(int row, const std::vector<MidiProgramEntry>& presets);
    /// Empties a row and repaints.
    void removeEntry(int row);

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void deleteKeyPressed(int lastRowSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                          bool rowIsSelected) override;

private:
    void setDropRow(int row);
    int rowAt(juce::Point<int> position);

    MidiProgramAssigner* manager_;
    MidiProgramTable table_;
    juce::Font font_;
    int dropRow_ = -1;
};

} // namespace velmora
