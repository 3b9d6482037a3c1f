// Dropping presets onto a user folder: moves, copies, questions, failures and the presets that
// have no file of their own, on a real library in a temporary home.
#include "editor/presets/preset_mover.h"

#include "tests/editor/presets/library_fixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace velmora
{
namespace
{

/// Keeps every prompt until the test answers it.
class ScriptedPrompts final : public PresetMoverPrompts
{
public:
    void askOverwrite(const juce::String& message, std::function<void(bool)> answer) override
    {
        messages.add(message);
        questions.push_back(std::move(answer));
    }

    void reportFailure(const juce::String& message, std::function<void()> resume) override
    {
        messages.add(message);
        failures.push_back(std::move(resume));
    }

    void answer(bool yes)
    {
        auto next = std::move(questions.front());
        questions.pop_front();
        next(yes);
    }

    void closeFailure()
    {
        auto next = std::move(failures.front());
        failures.pop_front();
        next();
    }

    juce::StringArray messages;
    std::deque<std::function<void(bool)>> questions;
    std::deque<std::function<void()>> failures;
};

class PresetMoverTest : public ::testing::Test, protected test::LibraryFixture
{
protected:
    PresetMoverTest() { presets.getChildFile("Target").createDirectory(); }

    void drop(std::initializer_list<const char*> lines, bool copyAll = false,
              const juce::String& target = "[User]/Target")
    {
        PresetMover::start(
            {fileSystem,
             [this](const juce::String& id)
             {
                 exported.add(id);
                 return exports[id];
             },
             [this](const juce::String& id) { moved.add(id); }, prompts},
            juce::StringArray(lines.begin(), static_cast<int>(lines.size())).joinIntoString("\n"),
            target, copyAll);
    }

    juce::File target(const juce::String& name) const
    {
        return presets.getChildFile("Target").getChildFile(name);
    }

    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    std::map<juce::String, juce::String> exports;
    juce::StringArray exported;
    juce::StringArray moved;
};

TEST_F(PresetMoverTest, MovesAndCopiesFilesAndAsksOnceForTheOneThatExists)
{
    const auto a = writeProgram("Src/a.xml", "A");
    const auto b = writeProgram("Src/b.xml", "B");
    const auto c = writeProgram("Src/c.fxp", "C");
    writeProgram("Target/b.xml", "Old B");

    drop({"[User]/Src", "[User]/Src/a.xml", "move", "[User]/Src/b.xml", "move", "[User]/Src/c.fxp",
          "copy"});
    // a is moved; b waits for its question.
    EXPECT_FALSE(a.exists());
    EXPECT_TRUE(target("a.xml").existsAsFile());
    ASSERT_EQ(prompts->questions.size(), 1u);
    EXPECT_EQ(prompts->messages[0], "The preset b already exists. Do you want to replace it?");
    EXPECT_FALSE(target("c.fxp").exists());

    prompts->answer(false);
    EXPECT_TRUE(b.existsAsFile());
    EXPECT_TRUE(target("b.xml").loadFileAsString().contains("Old B"));
    EXPECT_TRUE(c.existsAsFile()); // copied
    EXPECT_TRUE(target("c.fxp").existsAsFile());
    EXPECT_EQ(moved, juce::StringArray({"[User]/Src/a.xml"}));
    EXPECT_TRUE(prompts->questions.empty());
    EXPECT_TRUE(prompts->failures.empty());

    // Shift copies even a "move"; "Yes" replaces.
    drop({"[User]/Src", "[User]/Src/b.xml", "move"}, true);
    prompts->answer(true);
    EXPECT_TRUE(b.existsAsFile());
    EXPECT_TRUE(target("b.xml").loadFileAsString().contains("\"B\""));
    EXPECT_EQ(moved.size(), 1);
}

TEST_F(PresetMoverTest, APresetDroppedOntoItsOwnFileIsLeftAlone)
{
    const auto own = writeProgram("Target/own.xml", "Own");
    ASSERT_TRUE(
        presets.getChildFile("Target").createSymbolicLink(presets.getChildFile("Alias"), true));
    drop({"[User]/Target", "[User]/Target/own.xml", "move"}, false, "[User]/Alias");
    drop({"[User]/Alias", "[User]/Alias/own.xml", "move"});
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_TRUE(own.existsAsFile());
    EXPECT_TRUE(own.loadFileAsString().contains("Own"));
    EXPECT_TRUE(moved.isEmpty());
}

TEST_F(PresetMoverTest, PresetsWithoutAFileOfTheirOwnAreWrittenFromTheirDocument)
{
    const auto fxb = presets.getChildFile("Src/single.fxb");
    test::writeBytes(fxb, test::FxFile::fxb(test::FxFile::chunkOf(*test::program("Single"))));
    exports["[UsFb]/Src/single.fxb/0"] = toDocumentText(*test::program("Single"));
    exports["[Fact]/3"] = toDocumentText(*test::program("A.B"));
    exports["[UsBk]/Src/bank.xml/2"] = toDocumentText(*test::program("../../escape"));
    exports["[BkCk]/1"] = toDocumentText(*test::program(".hidden"));
    // A name that a preset may have is one that a copy may have.
    exports["[UsBk]/Src/bank.xml/3"] = toDocumentText(*test::program("Pad #2, slow: v3?"));

    drop({"[User]/Src", "[UsFb]/Src/single.fxb/0", "move", "[Fact]/3", "copy",
          "[UsBk]/Src/bank.xml/2", "copy", "[BkCk]/1", "copy", "[UsBk]/Src/gone.xml/1", "copy",
          "[UsBk]/Src/bank.xml/3", "copy"});
    EXPECT_TRUE(fxb.existsAsFile()); // a single-program FXB is copied, not moved
    EXPECT_TRUE(target("Single.xml").loadFileAsString().startsWith("<Program"));
    EXPECT_TRUE(target("A.B.xml").existsAsFile());
    EXPECT_TRUE(moved.isEmpty());

    // Names that are no file names are refused, one alert at a time.
    ASSERT_EQ(prompts->failures.size(), 1u);
    EXPECT_EQ(prompts->messages[0], "The preset ../../escape could not be copied.");
    prompts->closeFailure();
    EXPECT_EQ(prompts->messages[1], "The preset .hidden could not be copied.");
    prompts->closeFailure();
    EXPECT_EQ(prompts->messages[2], "The preset could not be opened, so it could not be copied.");
    prompts->closeFailure();
    EXPECT_TRUE(prompts->failures.empty());
    EXPECT_EQ(
        presets.getParentDirectory().findChildFiles(juce::File::findFiles, true, "*escape*").size(),
        0);
    EXPECT_TRUE(target("Pad #2, slow: v3?.xml").existsAsFile());
    EXPECT_EQ(target("").findChildFiles(juce::File::findFiles, false).size(), 3);
}

TEST_F(PresetMoverTest, AnUnansweredPromptReleasesTheMover)
{
    writeProgram("Src/a.xml", "A");
    writeProgram("Target/a.xml", "A");
    drop({"[User]/Src", "[User]/Src/a.xml", "move", "[User]/Src/b.xml", "move"});
    ASSERT_EQ(prompts->questions.size(), 1u);
    EXPECT_EQ(prompts.use_count(), 2); // the waiting mover holds them
    // The window goes: its prompt drops the answer, and with it the mover.
    prompts->questions.clear();
    EXPECT_EQ(prompts.use_count(), 1);
    EXPECT_TRUE(presets.getChildFile("Src/a.xml").existsAsFile());
}

TEST_F(PresetMoverTest, AFailedMoveIsReportedAndTheDropGoesOn)
{
    writeProgram("Src/b.xml", "B");
    drop({"[User]/Src", "[User]/Src/missing.xml", "move", "[User]/Src/b.xml", "move"});
    ASSERT_EQ(prompts->failures.size(), 1u);
    EXPECT_EQ(prompts->messages[0], "The preset missing could not be moved.");
    EXPECT_FALSE(target("b.xml").exists());
    prompts->closeFailure();
    EXPECT_TRUE(target("b.xml").existsAsFile());
}

} // namespace
} // namespace velmora
