/*
 * Runs the preset manager in its three modes and ties the folder tree, the result list, the
 * properties sheet, the search box and the MIDI program list together. The panes report to the
 * component as listeners and share its favourites list, which is read in the constructor and
 * stored in the destructor. Selecting a row outside Save mode fills the sheet and records an id;
 * OK then loads that preset, saves the program under the sheet's texts or commits the MIDI table,
 * and the manager ends through close(). Listings are synchronous until the component is shown, and
 * run on the search thread after that.
 */
#include "editor/presets/preset_manager_component.h"

#include "core/interfaces/popup_dialog_controller.h"
#include "core/interfaces/preset_loader.h"
#include "core/library/file_system.h"
#include "core/library/library_names.h"
#include "core/library/preset_id.h"
#include "core/settings/settings.h"
#include "editor/presets/preset_tree_view_item.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/views/properties_display.h"
#include "ui/views/splitter.h"
#include "ui/views/text_entry.h"
#include "ui/views/title_comp.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace velmora
{

namespace
{

constexpr juce::uint32 kPanelColour = 0xff484848;
constexpr juce::uint32 kContentsColour = 0xff2a2a2a;
constexpr juce::uint32 kIconColour = 0xffd0d0d0;
constexpr int kPropertiesWidth = 220;
constexpr int kTabRadioGroup = 1234;

// The tree's width, kept while the process lives so that the next manager opens as the last
// one was left.
int storedTreeWidth = PresetManagerComponent::kDefaultTreeWidth;

std::unique_ptr<juce::Drawable> icon(const char* path)
{
    try
    {
        return loadRecolouredIcon(path, juce::Colour(kIconColour));
    }
    catch (const std::exception&)
    {
        // A missing picture leaves the title bar without its icon.
        return nullptr;
    }
}

// A plain prefix test that minds letter case, so it holds for the tag itself and for everything
// below it.
bool isUnder(const juce::String& id, const char* tag)
{
    return id.startsWith(tag);
}

} // namespace

// Rows ------------------------------------------------------------------------------------------

/// One text row of the properties sheet; its changed flag is set by every typed change.
class TextProperty final : public PropertyEditor, private TextEntry::Listener
{
public:
    // The base class is built first and takes the TextEntry, so `entry_` can refer to it from the
    // initialiser list. The cast relies on the editor having been created as a TextEntry just
    // before.
    TextProperty(const juce::String& name, bool readOnly, bool returnStartsNewLine, bool multiLine,
                 int height)
        : PropertyEditor(name, true, std::make_unique<TextEntry>(), 100, height),
          entry_(static_cast<TextEntry&>(getEditor()))
    {
        entry_.setFont(sharedFontOrDefault(&FontHolder::getRegular));
        entry_.setJustification(multiLine ? juce::Justification::topLeft
                                          : juce::Justification::centredLeft);
        entry_.setTextColour(juce::Colour(0xfff0f0f0));
        entry_.setSize(70, 16);
        entry_.setReadOnly(readOnly);
        entry_.setMultiLine(multiLine);
        entry_.setReturnKeyStartsNewLine(returnStartsNewLine);
        entry_.setText({}, false);
        // Registered last, so that the text set during construction cannot mark the row as
        // changed.
        entry_.addListener(this);
    }

    ~TextProperty() override
    {
        // Commits an open editor while this row still listens, then stops listening before this
        // part of the object is gone. The entry belongs to the base class and outlives it.
        entry_.commitEditor();
        entry_.removeListener(this);
    }

    TextEntry& getEntry() noexcept { return entry_; }
    bool isChanged() const noexcept { return changed_; }

    bool startEditing() override
    {
        if (entry_.isReadOnly())
            return false;
        entry_.showEditor();
        return true;
    }

    void layoutEditor(juce::Rectangle<int> area) override
    {
        const auto inner = area.reduced(2);
        entry_.setBounds(inner.getX(), inner.getY(), std::max(0, inner.getWidth()),
                         std::max(0, inner.getHeight()));
    }

private:
    void textEntryChanged(TextEntry* /*entry*/, const juce::String& /*text*/) override
    {
        changed_ = true;
    }

    TextEntry& entry_;
    bool changed_ = false;
};

namespace
{

// The values index `Contents::rows_` and are the row numbers that setPropertyText and
// getPropertyEntry take. A further row needs a slot in that array and a new upper limit in both
// methods.
enum Row : int
{
    nameRow = 0,
    authorRow = 1,
    notesRow = 2,
    tagsRow = 3
};

/// The tree and the result list side by side with a bar between them.
class Lists final : public juce::Component
{
public:
    Lists(const PresetBrowserServices& services, PresetLibraryTree::Listener* treeListener,
          FoundPresetsList::Listener* listListener)
        : layout_(SplitterLayout::kSideBySide, 3, storedTreeWidth, SplitterLayout::kAnchorStart),
          bar_(layout_)
    {
        // The list comes first because the tree's constructor takes a reference to it. Both plain
        // pointers are fetched before the title containers receive the ownership.
        auto list = std::make_unique<FoundPresetsList>(services, listListener);
        list_ = list.get();
        listTitle_ = std::make_unique<TitleContainerComp>(std::move(list));
        auto tree = std::make_unique<PresetLibraryTree>(services, *list_, treeListener);
        tree_ = tree.get();
        tree_->setRootItemVisible(false);
        tree_->setColour(juce::TreeView::backgroundColourId, juce::Colour(0xff606060));
        treeTitle_ = std::make_unique<TitleContainerComp>(std::move(tree));

        const bool save = services.mode == PresetManagerMode::save;
        // In MIDI mode the tab buttons sit above the panes, and the titles get a line at the top
        // as well.
        const int borders = services.mode == PresetManagerMode::editMidiPrograms
                                ? TitleComp::kTopLine | TitleComp::kBottomLine
                                : TitleComp::kBottomLine;
        style(treeTitle_->getTitleComp(), save ? "Save" : "Folder",
              save ? "Destination Folder" : "Tree", borders, "framework/folder.svg");
        style(listTitle_->getTitleComp(), "Preset", "List", borders, "framework/preset.svg");
        addAndMakeVisible(*treeTitle_);
        addAndMakeVisible(bar_);
        addAndMakeVisible(*listTitle_);
    }

    ~Lists() override
    {
        storedTreeWidth = layout_.getPosition();
        // The tree holds the list; it goes first.
        treeTitle_.reset();
    }

    PresetLibraryTree& tree() noexcept { return *tree_; }
    FoundPresetsList& list() noexcept { return *list_; }

    void resized() override
    {
        layout_.setBounds(getLocalBounds());
        layout_.layOut(*treeTitle_, bar_, *listTitle_);
    }

private:
    static void style(TitleComp& title, const char* text, const char* subtitle, int borders,
                      const char* iconPath)
    {
        title.setTitle(text);
        title.setSubtitle(subtitle);
        title.setBorders(borders);
        title.setBackgroundColour(juce::Colour(kPanelColour));
        title.setLineColour(juce::Colour(kContentsColour));
        title.setIcon(icon(iconPath));
    }

    // Must stay declared ahead of `bar_`, whose constructor receives it: members are built in
    // declaration order.
    SplitterLayout layout_;
    std::unique_ptr<TitleContainerComp> listTitle_;
    SplitterBar bar_;
    std::unique_ptr<TitleContainerComp> treeTitle_;
    FoundPresetsList* list_ = nullptr;
    PresetLibraryTree* tree_ = nullptr;
};

/// The MIDI programs tab: ">>", "New" and the list of 128 programs.
class ProgramContainer final : public juce::Component
{
public:
    ProgramContainer(MidiProgramAssigner& assigner, const MidiProgramTable& table)
        : list_(&assigner, table)
    {
        list_.setRowHeight(MIDIProgramsListBox::kRowHeight);
        addAndMakeVisible(assign_);
        addAndMakeVisible(clear_);
        addAndMakeVisible(list_);
    }

    juce::TextButton& assignButton() noexcept { return assign_; }
    juce::TextButton& newButton() noexcept { return clear_; }
    MIDIProgramsListBox& list() noexcept { return list_; }
    const MIDIProgramsListBox& list() const noexcept { return list_; }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(kPanelColour)); }

    void resized() override
    {
        // The buttons cover y 4 to 27 and the list starts at 31, which leaves 4 pixels above and
        // below them.
        assign_.setBounds(4, 4, 52, 23);
        clear_.setBounds(getWidth() - 56, 4, 52, 23);
        list_.setBounds(getLocalBounds().withTrimmedTop(31));
    }

private:
    juce::TextButton assign_{">>"};
    juce::TextButton clear_{"New"};
    MIDIProgramsListBox list_;
};

} // namespace

// Contents --------------------------------------------------------------------------------------

/// The panes: the lists at the left, the properties sheet or the MIDI programs at the right.
class PresetManagerComponent::Contents final : public juce::Component
{
public:
    Contents(PresetManagerComponent& owner, const PresetBrowserServices& services,
             const MidiProgramTable& table)
        : lists_(services, &owner, &owner), properties_(style_)
    {
        const bool midi = services.mode == PresetManagerMode::editMidiPrograms;
        // Only Save mode takes typed texts; in the other modes the sheet just shows the program or
        // the selected preset.
        const bool readOnly = services.mode != PresetManagerMode::save;
        properties_.setLabelWidth(75);
        properties_.setTitleBorders(midi ? TitleComp::kTopLine | TitleComp::kBottomLine
                                         : TitleComp::kBottomLine);
        properties_.setTitleIcon(icon("framework/info.svg"));
        rows_[nameRow] = add("Name", readOnly, false, false, 23);
        rows_[authorRow] = add("Author", readOnly, false, false, 23);
        rows_[notesRow] = add("Notes", readOnly, true, true, 100);
        rows_[tagsRow] = add("Tags", readOnly, true, false, 50);
        if (!readOnly)
            for (auto* row : rows_)
                row->getEntry().setEmptyText("...");
        addAndMakeVisible(lists_);
        // Added hidden, like the MIDI pane below; the owner's call to showTab decides which of the
        // two appears.
        addChildComponent(properties_);
        if (midi)
        {
            auto programs = std::make_unique<ProgramContainer>(owner, table);
            programs_ = programs.get();
            programsTitle_ = std::make_unique<TitleContainerComp>(std::move(programs));
            auto& title = programsTitle_->getTitleComp();
            title.setBorders(TitleComp::kTopLine | TitleComp::kBottomLine);
            title.setTitle("MIDI");
            title.setSubtitle("Programs");
            title.setIcon(icon("framework/midi.svg"));
            addChildComponent(*programsTitle_);
        }
    }

    Lists& lists() noexcept { return lists_; }
    PropertiesDisplay& properties() noexcept { return properties_; }
    TextProperty& row(int index) const noexcept { return *rows_[static_cast<size_t>(index)]; }
    ProgramContainer* programs() const noexcept { return programs_; }

    /// 0 shows the properties, 1 the MIDI programs.
    void showTab(int tab)
    {
        // Tab 1 without a MIDI pane falls back to the properties, so the right side is not left
        // blank. Both panes share the same bounds, which is why one is hidden whenever the other
        // shows.
        const bool midi = tab == 1 && programsTitle_ != nullptr;
        properties_.setVisible(!midi);
        if (programsTitle_ != nullptr)
            programsTitle_->setVisible(midi);
        resized();
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(kContentsColour)); }

    void resized() override
    {
        auto area = getLocalBounds();
        // At a width of 800 the right pane takes 220 and the lists get 578, with a 2 pixel gap in
        // the contents colour between them. Below 220 the right pane takes the whole width and the
        // lists shrink to nothing.
        const auto right = area.removeFromRight(std::min(kPropertiesWidth, area.getWidth()));
        properties_.setBounds(right);
        if (programsTitle_ != nullptr)
            programsTitle_->setBounds(right);
        lists_.setBounds(area.withTrimmedRight(2));
    }

private:
    // Returns a plain pointer because the sheet takes the ownership; it is good only while
    // `properties_` keeps the row.
    TextProperty* add(const char* name, bool readOnly, bool newLine, bool multiLine, int height)
    {
        auto row = std::make_unique<TextProperty>(name, readOnly, newLine, multiLine, height);
        auto* raw = row.get();
        properties_.addElement(std::move(row));
        return raw;
    }

    Lists lists_;
    // Declared ahead of `properties_`, which is constructed from it.
    PropertiesDisplayStyle style_;
    PropertiesDisplay properties_;
    std::array<TextProperty*, 4> rows_{};
    std::unique_ptr<TitleContainerComp> programsTitle_;
    ProgramContainer* programs_ = nullptr;
};

// Save callbacks --------------------------------------------------------------------------------

/// Writes the preset once the user agreed to replace the existing file.
class ConfirmPresetOverwriteCallback final : public PopupAlertDialogCallback
{
public:
    // Keeps its own copy of the values, because the alert is answered after saveCurrentAsPreset
    // has returned and its local set is gone. The weak pointer to `alive_` expires with the
    // manager, so `component_` may be used only after that test.
    ConfirmPresetOverwriteCallback(PresetManagerComponent& component,
                                   const juce::PropertySet& properties,
                                   std::unique_ptr<PresetSavedCallback> callback)
        : component_(&component), alive_(component.alive_), callback_(std::move(callback))
    {
        properties_.addAllPropertiesFrom(properties);
    }

    // With any result but 1 nothing is written and `callback_` is destroyed uncalled, so in the
    // case of CloseOnSaved the manager stays open with its texts.
    void alertClosed(int result) override
    {
        // The manager may have gone while the question was open.
        if (result == 1 && !alive_.expired())
            component_->writePreset(properties_, std::move(callback_));
    }

private:
    PresetManagerComponent* component_;
    std::weak_ptr<bool> alive_;
    juce::PropertySet properties_;
    std::unique_ptr<PresetSavedCallback> callback_;
};

namespace
{

// Closes the manager with commit once the write has succeeded. The plain reference is enough
// because writePreset, a method of that same manager, makes the call.
class CloseOnSaved final : public PresetSavedCallback
{
public:
    explicit CloseOnSaved(PresetManagerComponent& component) : component_(component) {}
    void presetSaved() override { component_.close(true); }

private:
    PresetManagerComponent& component_;
};

} // namespace

// Component -------------------------------------------------------------------------------------

PresetManagerComponent::PresetManagerComponent(Setup setup)
    : s_(std::move(setup)), favourites_(settings::getFavourites(s_.settings))
{
    const bool midi = s_.mode == PresetManagerMode::editMidiPrograms;
    if (midi)
    {
        tab_ = 1;
        propertiesTab_ = std::make_unique<juce::TextButton>("Preset Properties");
        midiProgramsTab_ = std::make_unique<juce::TextButton>("MIDI Programs");
        propertiesTab_->setConnectedEdges(juce::Button::ConnectedOnRight);
        midiProgramsTab_->setConnectedEdges(juce::Button::ConnectedOnLeft);
        for (auto* tab : {propertiesTab_.get(), midiProgramsTab_.get()})
        {
            tab->setClickingTogglesState(true);
            tab->setRadioGroupId(kTabRadioGroup);
            tab->addListener(this);
            addAndMakeVisible(*tab);
        }
        // `tab_` is 1 already, so the button is only brought into line, without a click reaching
        // buttonClicked.
        midiProgramsTab_->setToggleState(true, juce::dontSendNotification);
    }

    PresetBrowserServices services;
    services.mode = s_.mode;
    services.settings = s_.settings;
    services.fileSystem = s_.fileSystem;
    services.reader = s_.presetFileWriter;
    services.factoryBank = s_.factoryBank;
    services.presetLoader = s_.presetLoader;
    // The panes edit this very list and the destructor stores it, so a favourite changed in either
    // pane needs no copying back.
    services.favourites = &favourites_;
    services.bankText = s_.bankText;
    services.dialogScale = s_.dialogScale;
    services.modalOwner = s_.modalOwner;
    // getTree(), getFoundPresetsList() and the text getters go through `contents_` and work only
    // from here on. The steps below that select, fill or listen depend on it.
    contents_ = std::make_unique<Contents>(*this, services, s_.midiTable);
    addAndMakeVisible(*contents_);
    // Called on the contents directly, because setTab returns early for the tab that `tab_`
    // already names.
    contents_->showTab(tab_);

    if (s_.mode != PresetManagerMode::save)
    {
        search_ = std::make_unique<SearchComponent>();
        search_->addListener(this);
        addAndMakeVisible(*search_);
    }
    for (auto* button : {&okButton_, &cancelButton_})
    {
        button->addListener(this);
        button->setWantsKeyboardFocus(true);
        addAndMakeVisible(*button);
    }

    // Chooses where the manager opens. The list is still synchronous, so the rows of that item are
    // there by the time visibilityChanged looks for the current preset among them.
    juce::StringArray path;
    splitPath(initialTreeId(), path);
    getTree().getRoot().selectPath(path, 0);

    // Fills the sheet with the program's own texts, which Save mode reads back when it writes. XML
    // that does not parse gives null and leaves the rows empty.
    if (const auto document = juce::parseXML(s_.programXml))
    {
        const juce::String name = document->getStringAttribute("Name");
        contents_->row(nameRow).getEntry().setText(name, false);
        contents_->row(tagsRow).getEntry().setText(document->getStringAttribute("Tags"), false);
        contents_->row(authorRow).getEntry().setText(document->getStringAttribute("Author"), false);
        contents_->row(notesRow).getEntry().setText(document->getStringAttribute("Notes"), false);
        contents_->properties().setTitle(name);
    }

    if (auto* programs = contents_->programs())
    {
        programs->assignButton().addListener(this);
        programs->newButton().addListener(this);
    }
    updateOkButton();
}

PresetManagerComponent::~PresetManagerComponent()
{
    *alive_ = false;
    // Without settings the changes to the favourites last only as long as this manager.
    if (s_.settings != nullptr)
        settings::setFavourites(s_.settings, favourites_);
    if (search_ != nullptr)
        search_->removeListener(this);
}

// Turns the last browsed id into one the tree can open. Save mode first replaces ids outside the
// user and user bank tags; then whatever is not an offered bank, factory, categories or favourites
// id gets the user tag; an id still under no known tag becomes the factory root. In Load mode an
// id under `bankChunkTag` with an empty `bankText` is therefore given the user tag.
juce::String PresetManagerComponent::initialTreeId() const
{
    juce::String id = s_.lastBrowsedId;
    if (s_.mode == PresetManagerMode::save && !isUnder(id, tags::userTag) &&
        !isUnder(id, tags::userBankTag))
    {
        // Categories and favourites are not folders to save in, so the current preset's root is
        // tried instead. With the favourites browsed last and a factory preset loaded, this gives
        // the factory tag, which the next test turns into the user tag.
        if (isUnder(id, tags::categoriesTag) || isUnder(id, tags::favouritesTag))
            id = getRootTagOfId(s_.currentPresetId);
        else
            id = tags::userTag;
        if (isUnder(id, tags::factoryTag))
            id = tags::userTag;
    }
    // "Bank" is selected again while the host's state still offers it (not when saving, which
    // opens on a user folder above).
    const bool bank = isUnder(id, tags::bankChunkTag) && s_.bankText.isNotEmpty();
    if (!bank && !isUnder(id, tags::factoryTag) && !isUnder(id, tags::categoriesTag) &&
        !isUnder(id, tags::favouritesTag))
        id = replaceTag(id, tags::userTag);
    const bool known = isUnder(id, tags::userTag) || isUnder(id, tags::bankChunkTag) ||
                       isUnder(id, tags::userFxpTag) || isUnder(id, tags::userFxbBankTag) ||
                       isUnder(id, tags::userBankTag) || isUnder(id, tags::factoryTag) ||
                       isUnder(id, tags::categoriesTag) || isUnder(id, tags::favouritesTag);
    return known ? id : juce::String(tags::factoryTag);
}

FoundPresetsList& PresetManagerComponent::getFoundPresetsList() noexcept
{
    return contents_->lists().list();
}

PresetLibraryTree& PresetManagerComponent::getTree() noexcept
{
    return contents_->lists().tree();
}

// Null outside MIDI mode, where the pane is not built; the assign and clear methods test for that
// and do nothing.
MIDIProgramsListBox* PresetManagerComponent::getMidiProgramsList() noexcept
{
    auto* programs = contents_->programs();
    return programs == nullptr ? nullptr : &programs->list();
}

bool PresetManagerComponent::isAuthorChanged() const noexcept
{
    return contents_->row(authorRow).isChanged();
}

juce::String PresetManagerComponent::getNameText() const
{
    return contents_->row(nameRow).getEntry().getText();
}

juce::String PresetManagerComponent::getAuthorText() const
{
    return contents_->row(authorRow).getEntry().getText();
}

juce::String PresetManagerComponent::getTagsText() const
{
    return contents_->row(tagsRow).getEntry().getText();
}

juce::String PresetManagerComponent::getNotesText() const
{
    return contents_->row(notesRow).getEntry().getText();
}

// Rows outside 0 to 3 are ignored here, whereas getPropertyEntry has to return a reference and
// clamps them: -1 gives the name entry and 9 the tags entry.
void PresetManagerComponent::setPropertyText(int row, const juce::String& text)
{
    if (row >= nameRow && row <= tagsRow)
        contents_->row(row).getEntry().setText(text, true);
}

juce::Component& PresetManagerComponent::getPropertyEntry(int row) const
{
    return contents_->row(juce::jlimit(0, 3, row)).getEntry();
}

MidiProgramTable PresetManagerComponent::getMidiProgramTable() const
{
    const auto* programs = contents_->programs();
    // Without the MIDI pane there is nothing to edit, and the table handed over at construction
    // comes back.
    return programs == nullptr ? s_.midiTable : programs->list().getTable();
}

juce::String PresetManagerComponent::getSelectedFolderId() const
{
    return contents_->lists().tree().getSelectedFolderId();
}

LockedStringList PresetManagerComponent::getFoundPresetIds() const
{
    return contents_->lists().list().getFoundPresetIds();
}

int PresetManagerComponent::getStoredTreeWidth() noexcept
{
    return storedTreeWidth;
}

// Also records the id that OK loads. An empty record, as foundPresetsRemoved passes, blanks the
// sheet and the id together. `presetChosen_` is left to the caller, since showing a preset is not
// yet a choice.
void PresetManagerComponent::showFoundPresetProperties(const FoundPreset& record)
{
    contents_->row(nameRow).getEntry().setText(record.name, false);
    contents_->row(authorRow).getEntry().setText(record.author, false);
    contents_->row(notesRow).getEntry().setText(record.notes, false);
    contents_->row(tagsRow).getEntry().setText(record.tags, false);
    contents_->properties().setTitle(record.name);
    selectedPresetId_ = record.id;
}

// Touches only the name row and the title, so the other texts and `selectedPresetId_` stay. The
// title bar is repainted only when its text really changes.
void PresetManagerComponent::setShownName(const juce::String& name)
{
    contents_->row(nameRow).getEntry().setText(name, false);
    auto& title = contents_->properties().getTitleComp();
    if (title.getTitle() != name)
    {
        title.setTitle(name);
        title.repaint();
    }
}

void PresetManagerComponent::updateOkButton()
{
    // Saving needs a folder under the user tag; in the other modes the button keeps its state. A
    // double click and the Return key test this same state before they save, so it governs them
    // too.
    if (s_.mode == PresetManagerMode::save)
        okButton_.setEnabled(isUnder(getSelectedFolderId(), tags::userTag));
}

void PresetManagerComponent::assignPresetToProgram(int row)
{
    auto* list = getMidiProgramsList();
    if (list == nullptr)
        return;
    std::vector<MidiProgramEntry> presets;
    for (auto& [name, id] : getFoundPresetsList().getSelectedPresets())
        presets.push_back({name, id});
    // The ">>" button passes -1 when no program is selected, which then means the first one.
    const int first = std::max(0, row);
    // This selects the row after the last one filled, if there is one. Three presets from row 10
    // leave row 13 selected. From row 126 only two fit, and 126 + 3 is beyond 128, so the test
    // below selects row 127.
    list->assignPresets(first, presets);
    // The last row stays selected when the presets ran past it.
    if (first + static_cast<int>(presets.size()) >= MidiProgramTable::kSize && !presets.empty())
        list->selectRow(MidiProgramTable::kSize - 1);
}

// Repeated calls walk down the list, because assignPresets moves the selection on: three presets
// starting at row 4 fill rows 4, 5 and 6 and leave 7 selected. Row 127 has no successor, so it is
// selected again and a further preset replaces its entry.
void PresetManagerComponent::assignPresetToSelectedProgram(const juce::String& name,
                                                           const juce::String& id)
{
    auto* list = getMidiProgramsList();
    if (list == nullptr)
        return;
    const int row = std::max(0, list->getSelectedRow());
    list->assignPresets(row, {{name, id}});
    if (row == MidiProgramTable::kSize - 1)
        list->selectRow(row);
}

void PresetManagerComponent::clearProgramList()
{
    auto* list = getMidiProgramsList();
    if (list == nullptr)
        return;
    // setEntry does not refresh, so all rows are emptied first and the list is updated once. Row 0
    // is selected at the end, so that the next assignment starts at the first program.
    for (int row = 0; row < MidiProgramTable::kSize; ++row)
        list->setEntry(row, {}, {});
    list->updateContent();
    list->repaint();
    list->selectRow(0);
}

// Checks the folder, the name and then an existing file; the first one that objects ends the call
// with nothing written yet. `callback` runs only after a successful write, be it at once or after
// the question about replacing a file.
void PresetManagerComponent::saveCurrentAsPreset(std::unique_ptr<PresetSavedCallback> callback)
{
    const juce::String folder = getSelectedFolderId();
    if (folder.isEmpty())
        return;
    juce::PropertySet values;
    const juce::String name = getNameText();
    values.setValue("Name", name);
    values.setValue("Author", getAuthorText());
    values.setValue("Tags", getTagsText());
    values.setValue("Notes", getNotesText());
    // A folder id F and the name "Lead" give "F/Lead", from which both the target file and the
    // saved preset's id are worked out.
    values.setValue("URL", folder + "/" + name);
    if (name.isEmpty())
    {
        showOkAlert(kWarningIcon, "Please specify a name for this preset", nullptr, this,
                    s_.modalOwner);
        return;
    }
    if (!library::isUsableName(name))
    {
        showOkAlert(kWarningIcon, library::kInvalidLettersMessage, nullptr, this, s_.modalOwner);
        return;
    }
    if (s_.fileSystem != nullptr)
    {
        const juce::File target = library::savedPresetFile(*s_.fileSystem, values.getValue("URL"));
        if (target.existsAsFile())
        {
            showYesNoAlert(kQuestionIcon,
                           "The specified file already exists. Do you want to replace it?",
                           std::make_unique<ConfirmPresetOverwriteCallback>(*this, values,
                                                                            std::move(callback)),
                           this, s_.modalOwner);
            // The question now owns `callback` and does the write itself if the user agrees, so
            // this call must not go on to writePreset.
            return;
        }
    }
    writePreset(values, std::move(callback));
}

// Reached directly or from the answered overwrite question. Without a loader it does nothing, and
// the callback is dropped uncalled.
void PresetManagerComponent::writePreset(const juce::PropertySet& values,
                                         std::unique_ptr<PresetSavedCallback> callback)
{
    if (s_.presetLoader == nullptr)
        return;
    const juce::String url = values.getValue("URL");
    try
    {
        s_.presetLoader->savePreset(url, s_.programXml, values.getValue("Name"),
                                    values.getValue("Author"), values.getValue("Tags"),
                                    values.getValue("Notes"));
    }
    catch (const std::exception& error)
    {
        // A failed save shows the loader's message and returns ahead of `savedPresetId_` and the
        // callback, so the manager stays open for another try.
        showOkAlert(kWarningIcon, error.what(), nullptr, this, s_.modalOwner);
        return;
    }
    // Set before the callback, which may close the manager, so the id is in place for whoever
    // reads it on closing.
    savedPresetId_ = library::savedPresetId(url);
    if (callback != nullptr)
        callback->presetSaved();
}

void PresetManagerComponent::close(bool commit)
{
    // A manager that is not modal is closed by its popup controller, which is told whether to
    // commit. A modal one ends its dialog window with 1 for commit and 0 for cancel. With neither
    // a controller nor a dialog window around it, nothing happens.
    if (!s_.modal)
    {
        if (s_.popupController != nullptr)
            s_.popupController->closePopups(1, commit);
        return;
    }
    if (auto* window = findAncestorDialogWindow(this))
        window->exitModalState(commit ? 1 : 0);
}

void PresetManagerComponent::setTab(int tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    contents_->showTab(tab_);
}

// An empty text leaves the present rows alone, and Save mode has no search box to read.
void PresetManagerComponent::startSearch()
{
    if (search_ == nullptr)
        return;
    const juce::String text = search_->getText();
    if (text.isNotEmpty())
        getFoundPresetsList().startSearch(presetfinder::wordsMode, {}, text);
}

// Component -------------------------------------------------------------------------------------

void PresetManagerComponent::visibilityChanged()
{
    if (!isVisible())
        return;
    auto& tree = getTree();
    if (auto* selected = tree.getSelectedItem(0))
        tree.scrollToKeepItemVisible(selected);
    auto& list = getFoundPresetsList();
    if (s_.mode == PresetManagerMode::load && s_.currentPresetId.isNotEmpty())
    {
        // Shows where the program came from; no choice of the user's, so OK keeps the program
        // with its edits rather than reading the preset again.
        list.selectPresetById(s_.currentPresetId);
        // Undoes what foundPresetSelected sets when the row is selected by the line above.
        presetChosen_ = false;
    }
    // Switched on after the selection above, so that on the first showing picking out the current
    // preset does not audition it.
    if (s_.mode == PresetManagerMode::load)
        list.setLoadOnSelect(true);
    // Ends the synchronous phase: from now on folder listings and searches run on the list's
    // thread.
    list.setSynchronous(false);
}

void PresetManagerComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kPanelColour));
}

void PresetManagerComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    auto area = getLocalBounds();
    if (propertiesTab_ != nullptr)
    {
        // At a width of 800 the tabs cover 550 to 670 and 670 to 790, touching at their connected
        // edges. OK and Cancel below cover 681 to 733 and 738 to 790, so both rows end 10 pixels
        // from the right.
        propertiesTab_->setBounds(w - 250, 4, 120, 23);
        midiProgramsTab_->setBounds(w - 130, 4, 120, 23);
        area.removeFromTop(31);
    }
    contents_->setBounds(area.withTrimmedBottom(37));
    if (search_ != nullptr)
        search_->setBounds(8, h - 29, 250, 21);
    okButton_.setBounds(w - 119, h - 30, 52, 23);
    cancelButton_.setBounds(w - 62, h - 30, 52, 23);
}

void PresetManagerComponent::buttonClicked(juce::Button* button)
{
    if (button == &okButton_)
    {
        if (s_.mode == PresetManagerMode::save)
        {
            // Returns without closing. CloseOnSaved does that after the write, so a refused name
            // or a declined question leaves the manager open.
            saveCurrentAsPreset(std::make_unique<CloseOnSaved>(*this));
            return;
        }
        // Loads only a preset the user picked; the one selected by visibilityChanged does not
        // count. The load comes before close(), which may end this component.
        if (s_.mode == PresetManagerMode::load && s_.presetLoader != nullptr && presetChosen_ &&
            selectedPresetId_.isNotEmpty())
            s_.presetLoader->loadPreset(selectedPresetId_, true);
        close(true);
        return;
    }
    if (button == &cancelButton_)
    {
        close(false);
        return;
    }
    // Both tab pointers are null outside MIDI mode and then match no button.
    if (button == propertiesTab_.get())
        setTab(0);
    else if (button == midiProgramsTab_.get())
        setTab(1);
    else if (auto* programs = contents_->programs())
    {
        if (button == &programs->assignButton())
            assignPresetToProgram(programs->list().getSelectedRow());
        else if (button == &programs->newButton())
            clearProgramList();
    }
}

void PresetManagerComponent::searchReturnKeyPressed(SearchComponent* /*search*/)
{
    startSearch();
}

void PresetManagerComponent::searchEscapeKeyPressed(SearchComponent* /*search*/)
{
    close(false);
}

void PresetManagerComponent::searchButtonClicked(SearchComponent* /*search*/)
{
    startSearch();
}

void PresetManagerComponent::foundPresetSelected(const FoundPreset& preset)
{
    // Saving, a click names the new preset after the row; the author, tags and notes stay
    // those of the program being saved.
    if (s_.mode == PresetManagerMode::save)
    {
        setShownName(preset.name);
        return;
    }
    showFoundPresetProperties(preset);
    // Tells OK in Load mode that `selectedPresetId_` is the user's choice and is to be loaded.
    presetChosen_ = true;
}

void PresetManagerComponent::foundPresetsRemoved(const std::vector<juce::String>& ids)
{
    // Nothing changes unless the recorded preset is among those removed, so deleting other rows
    // leaves the sheet as it is.
    if (selectedPresetId_.isEmpty() ||
        std::find(ids.begin(), ids.end(), selectedPresetId_) == ids.end())
        return;
    // OK has nothing left to load; in Save mode the rows hold the name to save under.
    selectedPresetId_.clear();
    if (s_.mode != PresetManagerMode::save)
        showFoundPresetProperties({});
}

void PresetManagerComponent::libraryItemSelected(const juce::String& /*id*/)
{
    // The id is not needed, since updateOkButton asks the tree for its selected folder.
    updateOkButton();
}

void PresetManagerComponent::foundPresetDoubleClicked(const FoundPreset& preset)
{
    switch (s_.mode)
    {
    case PresetManagerMode::editMidiPrograms:
        assignPresetToSelectedProgram(preset.name, preset.id);
        break;
    case PresetManagerMode::save:
        // Saving over the double-clicked preset, as OK does: its name, then the question to
        // replace it. Nothing while OK is disabled (no user folder is selected).
        if (!okButton_.isEnabled())
            break;
        setPropertyText(nameRow, preset.name);
        saveCurrentAsPreset(std::make_unique<CloseOnSaved>(*this));
        break;
    case PresetManagerMode::load:
        // The first click of the two auditioned it already.
        close(true);
        break;
    }
}

void PresetManagerComponent::foundPresetsReturnKeyPressed()
{
    switch (s_.mode)
    {
    case PresetManagerMode::editMidiPrograms:
        // However many rows are selected, only the first in row order is assigned; the ">>" button
        // takes them all.
        if (const auto selected = getFoundPresetsList().getSelectedPresets(); !selected.empty())
            assignPresetToSelectedProgram(selected.front().first, selected.front().second);
        break;
    case PresetManagerMode::save:
        // What OK does, and nothing while OK is disabled.
        if (okButton_.isEnabled())
            saveCurrentAsPreset(std::make_unique<CloseOnSaved>(*this));
        break;
    case PresetManagerMode::load:
        close(true);
        break;
    }
}

} // namespace velmora
