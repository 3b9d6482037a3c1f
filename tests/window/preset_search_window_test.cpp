// A search over a large user library in a real window, driven by real X input: while the
// "PresetSearch" thread scans 5,000 preset files the window keeps handling its messages, typed
// keys and clicks; a new search replaces the running one, and closing the manager ends it.

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/presets/preset_manager_model.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/preset_manager_component.h"
#include "tests/window/editor_window.h"
#include "ui/views/search_component.h"

#include <algorithm>
#include <set>

namespace velmora
{
namespace
{

constexpr int kPresetCount = 5000;
constexpr const char* kFolders[] = {"Pads", "Leads", "Keys/Soft", "Keys/Hard", "Textures"};
/// Preset i carries kTags[i % 3] and, for even i, "wide" as well.
constexpr const char* kTags[] = {"warm", "bright", "dark"};

int presetsTagged(int tag)
{
    int count = 0;
    for (int i = 0; i < kPresetCount; ++i)
        count += i % 3 == tag ? 1 : 0;
    return count;
}

/// The number of threads of this process named "PresetSearch".
int searchThreads()
{
    int count = 0;
    for (const auto& task :
         juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false, "*"))
        if (task.getChildFile("comm").loadFileAsString().trim() == "PresetSearch")
            ++count;
    return count;
}

/// What the search field reported while the user typed: the text, and whether the search
/// was still running and how many rows it had listed when the key arrived.
class TypingLog final : public SearchComponent::Listener
{
public:
    explicit TypingLog(FoundPresetsList& list) : list_(list) {}

    void searchTextChanged(SearchComponent*, const juce::String& text) override
    {
        entries.push_back({text, list_.isSearching(), list_.getResults().size()});
    }

    struct Entry
    {
        juce::String text;
        bool searching;
        std::size_t rows;
    };
    std::vector<Entry> entries;

private:
    FoundPresetsList& list_;
};

/// Whether a press reached the button, and whether the search was running then.
class PressLog final : public juce::MouseListener
{
public:
    explicit PressLog(FoundPresetsList& list) : list_(list) {}

    void mouseDown(const juce::MouseEvent&) override
    {
        pressed = true;
        searchingAtPress = list_.isSearching();
        threadsAtPress = searchThreads();
    }

    bool pressed = false;
    bool searchingAtPress = false;
    int threadsAtPress = 0;

private:
    FoundPresetsList& list_;
};

class PresetSearchWindow : public test::EditorWindow
{
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();
        if (core == nullptr)
            return;
        // The program document as the manager's Save writes it, under 5,000 names in five
        // folders, two levels deep.
        const auto program = core->getPresetManagerModel()->writeProgramXml(false);
        ASSERT_NE(program, nullptr);
        for (int i = 0; i < kPresetCount; ++i)
        {
            const auto name = "Preset " + juce::String(i).paddedLeft('0', 4);
            juce::String tags = kTags[i % 3];
            if (i % 2 == 0)
                tags << ", wide";
            program->setAttribute("Name", name);
            program->setAttribute("Author", "Tester");
            program->setAttribute("Tags", tags);
            program->setAttribute("Notes", "Made for the search test: a slow, wide ensemble "
                                           "with the voices spread across the stereo field and "
                                           "a little drift, for pads, strings and organs.");
            const juce::File file(core->getFileSystem()->getFolderForId(
                juce::String("[User]/") + kFolders[i % 5] + "/" + name + ".xml"));
            ASSERT_TRUE(file.getParentDirectory().createDirectory());
            ASSERT_TRUE(file.replaceWithText(toDocumentText(*program), false, false, nullptr));
        }
        // The program is the factory one again, as a user who just opened the plug-in has it.
        ASSERT_TRUE(core->loadPreset("[Fact]/1", false));
    }

    /// Opens the editor and a modeless "Load Preset" manager.
    PresetManagerComponent& openManager()
    {
        auto& ui = openEditor();
        EXPECT_TRUE(ui.handleCommand(1021, 0));
        auto* manager = ui.getPresetManager();
        EXPECT_NE(manager, nullptr);
        EXPECT_TRUE(test::loopUntil([manager] { return manager->isShowing(); }));
        return *manager;
    }

    /// The rows of presets in the user's folders (the factory's may match as well).
    static int userRows(const FoundPresetsList& list)
    {
        int count = 0;
        for (const auto& preset : list.getResults())
            count += preset.id.startsWith("[User]/") ? 1 : 0;
        return count;
    }

    /// Every row matches the word as the search does: in its id, name, tags or author.
    static bool allMatch(const FoundPresetsList& list, const juce::String& word)
    {
        for (const auto& preset : list.getResults())
            if (!preset.id.containsIgnoreCase(word) && !preset.name.containsIgnoreCase(word) &&
                !preset.tags.containsIgnoreCase(word) && !preset.author.containsIgnoreCase(word))
                return false;
        return true;
    }
};

TEST_F(PresetSearchWindow, TheWindowStaysResponsiveAndANewSearchReplacesTheRunningOne)
{
    auto& manager = openManager();
    auto& list = manager.getFoundPresetsList();
    auto& field = *manager.getSearch();
    TypingLog typing(list);
    field.addListener(&typing);

    // A search, and new words typed into the field while it runs.
    click(onScreen(field, field.getLocalBounds().getCentre()));
    type("warm");
    key("Return");
    ASSERT_TRUE(test::loopUntil([&] { return list.getRequestText() == "warm"; }));
    typing.entries.clear();
    xdo({"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    type("bright");
    // The field tells its listeners of a change from its message queue.
    ASSERT_TRUE(test::loopUntil(
        [&] { return !typing.entries.empty() && typing.entries.back().text == "bright"; }))
        << field.getText();
    EXPECT_TRUE(typing.entries.front().searching) << "the search ended before the keys came";
    EXPECT_LT(typing.entries.front().rows, static_cast<std::size_t>(presetsTagged(0)));
    EXPECT_EQ(list.getRequestText(), "warm");

    // Return starts the new search; a message posted then runs within a few turns of the
    // loop, while the scan goes on.
    key("Return");
    ASSERT_TRUE(test::loopUntil([&] { return list.getRequestText() == "bright"; }));
    bool ran = false;
    bool searchingWhenRun = false;
    juce::MessageManager::callAsync(
        [&]
        {
            ran = true;
            searchingWhenRun = list.isSearching();
        });
    int turns = 0;
    while (!ran && turns < 100)
    {
        test::loopFor(1);
        ++turns;
    }
    EXPECT_TRUE(ran);
    EXPECT_LE(turns, 10);
    EXPECT_TRUE(searchingWhenRun);

    // From then on only the new search's rows show, and they arrive a few at a time until
    // every "bright" preset is listed.
    std::set<std::size_t> counts;
    bool onlyNew = true;
    ASSERT_TRUE(test::loopUntil(
        [&]
        {
            onlyNew = onlyNew && allMatch(list, "bright");
            counts.insert(list.getResults().size());
            return !list.isSearching();
        }));
    EXPECT_TRUE(onlyNew);
    EXPECT_TRUE(allMatch(list, "bright"));
    EXPECT_EQ(userRows(list), presetsTagged(1));
    EXPECT_EQ(list.getFoundPresetIds().size(), static_cast<int>(list.getResults().size()))
        << "a preset listed twice";
    EXPECT_GE(counts.size(), 3u) << "the rows arrived all at once";
    field.removeListener(&typing);

    // A row of the new search auditions, and OK keeps it.
    auto& rows = list.getListBox();
    click(onScreen(rows, rows.getRowPosition(0, true).getCentre()));
    const auto chosen = list.getResults().front().id;
    ASSERT_TRUE(test::loopUntil([&] { return manager.getSelectedPresetId() == chosen; }));
    auto& ok = manager.getOkButton();
    click(onScreen(ok, ok.getLocalBounds().getCentre()));
    ASSERT_TRUE(test::loopUntil([this] { return editor->getPresetManager() == nullptr; }));
    EXPECT_EQ(core->getPresetManagerModel()->getPresetAttributes().getPresetId(), chosen);
    // The thread has finished its run; its task leaves the process a moment later.
    EXPECT_TRUE(test::loopUntil([] { return searchThreads() == 0; }));
}

TEST_F(PresetSearchWindow, CancelDuringASearchClosesTheManagerAndEndsTheSearch)
{
    auto& model = *core->getPresetManagerModel();
    const auto before = model.getPresetAttributes().getPresetId();
    openEditor();

    // A search, and a click on Cancel as soon as it runs. A machine too busy to deliver the
    // click before the scan ends gets another try.
    bool pressedDuringSearch = false;
    for (int attempt = 0; attempt < 3 && !pressedDuringSearch; ++attempt)
    {
        ASSERT_TRUE(editor->handleCommand(1021, 0));
        auto* manager = editor->getPresetManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(test::loopUntil([manager] { return manager->isShowing(); }));
        auto& list = manager->getFoundPresetsList();
        auto& cancel = manager->getCancelButton();
        PressLog press(list);
        cancel.addMouseListener(&press, false);

        auto& field = *manager->getSearch();
        click(onScreen(field, field.getLocalBounds().getCentre()));
        type("wide");
        key("Return");
        ASSERT_TRUE(test::loopUntil([&] { return list.getRequestText() == "wide"; }));
        const auto at = onScreen(cancel, cancel.getLocalBounds().getCentre());
        xdo({"mousemove", "--sync", juce::String(at.x), juce::String(at.y), "click", "1"});
        ASSERT_TRUE(test::loopUntil([this] { return editor->getPresetManager() == nullptr; }));
        EXPECT_TRUE(press.pressed);
        if (press.searchingAtPress)
        {
            EXPECT_EQ(press.threadsAtPress, 1);
        }
        pressedDuringSearch = press.searchingAtPress;
        // The thread has finished its run; its task leaves the process a moment later.
        EXPECT_TRUE(test::loopUntil([] { return searchThreads() == 0; }));
        EXPECT_EQ(model.getPresetAttributes().getPresetId(), before);
    }
    // Whatever the stopped thread had posted finds nothing gone when it runs.
    test::loopFor(200);
    EXPECT_EQ(model.getPresetAttributes().getPresetId(), before);
    if (!pressedDuringSearch)
        GTEST_SKIP() << "the machine delivered no click before the search ended, in three tries";
}

} // namespace
} // namespace velmora
