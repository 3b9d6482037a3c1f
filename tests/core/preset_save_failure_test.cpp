// A preset saved where it cannot be written, through the processor's save: onto a full disk and
// into a folder that takes no new file. The save fails with the user's text, the older file
// stays byte for byte with nothing left beside it, and the program is still the modified one.
#include "core/plugin_core.h"
#include "core/process/plugin_process.h"
#include "tests/core/recorded_alerts.h"
#include "tests/support/disk_faults.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace velmora
{
namespace
{

using enum PluginProcess::Parameter;
constexpr const char* kNotSaved =
    "Preset could not be saved because Velmora cannot write to the specified file.";

using test::RecordedAlerts;

class PresetSaveFailureTest : public testing::Test
{
protected:
    PresetSaveFailureTest()
    {
        core->setParameterNotifyingHost(kDetune, 0.7f);
        save("Mine");
        saved.loadFileAsData(savedBytes);
        core->setParameterNotifyingHost(kDetune, 0.2f);
    }

    void save(const juce::String& name)
    {
        core->savePreset("[User]/Mine.xml", core->getPresetManagerModel()->getProgramXmlText(false),
                         name, "Me", "tags", "notes");
    }

    /// The save that must fail: its error's text, empty when it did not fail.
    juce::String failedSave()
    {
        try
        {
            save("Renamed");
        }
        catch (const std::runtime_error& error)
        {
            return error.what();
        }
        return {};
    }

    void expectNothingChanged()
    {
        juce::MemoryBlock now;
        ASSERT_TRUE(saved.loadFileAsData(now));
        EXPECT_EQ(now, savedBytes);
        // No temporary file stays behind, hidden or not.
        EXPECT_EQ(
            saved.getParentDirectory()
                .findChildFiles(juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no)
                .size(),
            1);
        EXPECT_TRUE(core->getModifiedFlag()->isSet());
        EXPECT_EQ(core->getProgramName(0), "Mine");
        EXPECT_FLOAT_EQ(core->getValue(kDetune), 0.2f);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.joinIntoString("\n");
    }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray alerts;
    std::unique_ptr<PluginCore> core =
        std::make_unique<PluginCore>(std::make_unique<RecordedAlerts>(alerts));
    const juce::File saved =
        juce::File(core->getFileSystem()->getLibraryFolder("Presets")).getChildFile("Mine.xml");
    juce::MemoryBlock savedBytes;
};

TEST_F(PresetSaveFailureTest, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    ASSERT_GT(savedBytes.getSize(), 64u);
    {
        // Room for a start of the new file, not for all of it.
        const test::ScopedFileSizeLimit full(64);
        EXPECT_EQ(failedSave(), kNotSaved);
    }
    expectNothingChanged();

    // With room again the same save goes through.
    save("Renamed");
    EXPECT_FALSE(core->getModifiedFlag()->isSet());
    EXPECT_EQ(core->getProgramName(0), "Renamed");
    EXPECT_TRUE(saved.loadFileAsString().contains("Name=\"Renamed\""));
}

TEST_F(PresetSaveFailureTest, AFolderThatTakesNoNewFileFailsTheSaveAndKeepsTheOldFile)
{
    {
        const test::ScopedUnwritableFolder locked(saved.getParentDirectory());
        if (!locked.holds())
            GTEST_SKIP() << "neither the folder's mode nor the immutable flag stops this process "
                            "from making files here";
        EXPECT_EQ(failedSave(), kNotSaved);
    }
    expectNothingChanged();
}

} // namespace
} // namespace velmora
