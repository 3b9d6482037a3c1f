// Controller bindings: what the audio side applies, how copies reach it from the message thread,
// and the "_CC" keys of the settings file.
#include "core/midi/midi_controller_map.h"
#include "core/midi/midi_mod_matrix_butler.h"
#include "tests/support/temporary_home.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

namespace velmora::test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using Call = std::tuple<int, int, float>; // index, sample offset, value

constexpr MidiControlId kUnbound{};

MidiControlId cc(int number)
{
    return {number, 1};
}

class MidiControllerMapTest : public testing::Test
{
protected:
    MidiControllerMapTest()
    {
        map.setTarget([this](int index, int offset, float value)
                      { calls.emplace_back(index, offset, value); });
    }

    /// What one controller message makes the map do.
    std::vector<Call> apply(MidiControlId key, float value = 0.5f, int offset = 0)
    {
        calls.clear();
        map.applyController(offset, key, value);
        return calls;
    }

    MidiControllerMap map;
    std::vector<Call> calls;
};

TEST_F(MidiControllerMapTest, EveryParameterBoundToTheControllerFollowsItInIndexOrder)
{
    EXPECT_THAT(apply(cc(7)), IsEmpty());

    map.assign(cc(7), 5);
    map.assign(cc(7), 2);
    map.assign(cc(9), 3);
    EXPECT_THAT(apply(cc(7), 0.25f, 17), ElementsAre(Call{2, 17, 0.25f}, Call{5, 17, 0.25f}));
    EXPECT_THAT(apply(cc(9)), ElementsAre(Call{3, 0, 0.5f}));
    // Bindings are matched with channel 1 only: the processor hands every message in so.
    EXPECT_THAT(apply({7, 5}), IsEmpty());

    // A parameter follows one controller: binding it again moves it.
    map.assign(cc(9), 5);
    EXPECT_THAT(apply(cc(7)), ElementsAre(Call{2, 0, 0.5f}));
    EXPECT_THAT(apply(cc(9)), ElementsAre(Call{3, 0, 0.5f}, Call{5, 0, 0.5f}));
    EXPECT_EQ(map.getControllerForParameter(5), cc(9));

    map.removeParameter(3);
    map.assign(kUnbound, 5);
    EXPECT_THAT(apply(cc(9)), IsEmpty());
    EXPECT_EQ(map.getControllerForParameter(5), kUnbound);
    EXPECT_EQ(map.getControllerForParameter(99), kUnbound);

    map.install({{0, cc(1)}, {4, cc(1)}});
    EXPECT_THAT(apply(cc(7)), IsEmpty());
    EXPECT_THAT(apply(cc(1)), ElementsAre(Call{0, 0, 0.5f}, Call{4, 0, 0.5f}));
}

TEST_F(MidiControllerMapTest, TheAudioSideTakesTheNewestCopyAndTheTargetTravelsWithIt)
{
    // Several publications between two messages: only the last one counts.
    for (int index = 0; index < 20; ++index)
        map.install({{index, cc(7)}});
    EXPECT_THAT(apply(cc(7)), ElementsAre(Call{19, 0, 0.5f}));

    std::vector<int> other;
    map.setTarget([&other](int index, int, float) { other.push_back(index); });
    EXPECT_THAT(apply(cc(7)), IsEmpty());
    EXPECT_THAT(other, ElementsAre(19));

    // No target: the message changes nothing.
    map.setTarget({});
    map.applyController(0, cc(7), 1.0f);
    EXPECT_THAT(other, ElementsAre(19));
}

TEST_F(MidiControllerMapTest, TargetBindingsAreKeptApartFromParameters)
{
    const ModulationTargetKey lfoDepth{1, 2, 3};
    map.assignTarget(cc(7), lfoDepth);
    EXPECT_EQ(map.getControllerForTarget(lfoDepth), cc(7));
    EXPECT_EQ(map.getControllerForTarget({1, 2, 4}), kUnbound);
    EXPECT_THAT(apply(cc(7)), IsEmpty());
    map.removeTarget(lfoDepth);
    EXPECT_EQ(map.getControllerForTarget(lfoDepth), kUnbound);
}

class ChangeCount final : public juce::ChangeListener
{
public:
    int changes = 0;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
};

TEST_F(MidiControllerMapTest, EditingTheBindingsSendsAChangeMessageSettingTheTargetDoesNot)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ChangeCount count;
    map.addChangeListener(&count);
    auto changesNow = [&]
    {
        map.dispatchPendingMessages();
        return std::exchange(count.changes, 0);
    };

    map.setTarget({});
    EXPECT_EQ(changesNow(), 0);
    map.assign(cc(7), 1);
    EXPECT_EQ(changesNow(), 1);
    map.republish();
    EXPECT_EQ(changesNow(), 1);
    map.removeTarget({0, 0, 0});
    EXPECT_EQ(changesNow(), 1);
    map.removeChangeListener(&count);
}

// The audio thread captures and applies without pause while the message thread keeps
// publishing and learning: every message sees one whole published table, and never an older one
// than the message before.
TEST(MidiControllerMapThreadTest, AnAudioThreadSeesWholeTablesInPublishingOrder)
{
    constexpr int kGenerations = 10000;
    constexpr int kLearned = 1000000; // learns controller 9, which the audio thread moves
    MidiControllerMap map;
    MidiModMatrixButler butler(map);
    butler.setLearning(true);
    butler.learnParameter(kLearned);
    std::vector<int> seen;
    seen.reserve(8);
    map.setTarget([&seen](int index, int, float) { seen.push_back(index); });

    std::atomic<bool> started{false};
    std::atomic<bool> publishing{true};
    std::atomic<bool> audioFailed{false};
    int newest = -1; // the audio thread's, read after it has joined
    std::thread audio(
        [&]
        {
            for (bool last = false; !last;)
            {
                // Once publishing is over, one more message must see the final table.
                last = !publishing.load();
                seen.clear();
                butler.captureController({9, 4});
                map.applyController(0, cc(7), 1.0f);
                started = true;
                if (seen.empty())
                    continue;
                // Generation g binds parameters 3g, 3g + 1 and 3g + 2.
                const int generation = seen.front() / 3;
                const bool whole = seen.size() == 3 && seen[0] == 3 * generation &&
                                   seen[1] == seen[0] + 1 && seen[2] == seen[0] + 2;
                if (!whole || generation < newest)
                    audioFailed = true;
                newest = generation;
            }
        });

    while (!started.load())
        std::this_thread::yield();
    for (int generation = 0; generation < kGenerations; ++generation)
    {
        MidiControllerMap::ParameterTable table;
        for (int i = 0; i < 3; ++i)
            table.emplace(3 * generation + i, cc(7));
        map.install(table);
        butler.dispatchIfChanged(); // the learn timer's turn
        if (generation % 3 == 0)
            map.republish();
    }
    publishing = false;
    audio.join();
    EXPECT_FALSE(audioFailed);
    EXPECT_EQ(newest, kGenerations - 1);
    butler.dispatchIfChanged();
    EXPECT_EQ(map.getControllerForParameter(kLearned), cc(9));
}

class ControllerSettingsTest : public MidiControllerMapTest
{
public:
    ControllerSettingsTest() { EXPECT_TRUE(folder.isDirectory()); }
    ~ControllerSettingsTest() override { folder.deleteRecursively(); }

protected:
    std::unique_ptr<juce::PropertiesFile> openSettings() const
    {
        juce::PropertiesFile::Options options;
        options.millisecondsBeforeSaving = -1; // saved when the test says so
        return std::make_unique<juce::PropertiesFile>(folder.getChildFile("Velmora.xml"), options);
    }

    const juce::File folder = test::TemporaryHome::makeUniqueFolder();
    const juce::StringArray names{"Highpass", "Lowpass", "Voices", "Detune", "Stereo", "Mix"};
};

TEST_F(ControllerSettingsTest, StoredValuesBindOnlyWhenTheyNameAController)
{
    struct Case
    {
        const char* stored;
        MidiControlId expected;
    };
    const Case cases[] = {{"7", cc(7)},
                          {"7.9", cc(7)},
                          {"127", cc(127)},
                          {"0", cc(0)},
                          {"1,5", cc(1)},
                          {"007", cc(7)},
                          {"-1", kUnbound},
                          {"x7", kUnbound},
                          {"", kUnbound},
                          {"+7", kUnbound},
                          {" 7", kUnbound},
                          {"128", kUnbound},
                          {"200", kUnbound},
                          {"4294967294", kUnbound},           // wraps to -2 as an int
                          {"18446744073709551623", kUnbound}, // 7 past 2^64
                          {"127.9", cc(127)},
                          {"1270", kUnbound}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        auto settings = openSettings();
        settings->setValue("Mix_CC", c.stored);
        const auto table = map.loadFromSettings(settings.get(), names);
        EXPECT_EQ(map.getControllerForParameter(5), c.expected);
        EXPECT_EQ(table.size(), c.expected == kUnbound ? 0u : 1u);
    }

    // The loaded table is installed: the audio side follows it.
    auto settings = openSettings();
    settings->setValue("Highpass_CC", "21");
    settings->setValue("Stereo_CC", "21");
    settings->setValue("Unknown_CC", "3");
    EXPECT_EQ(map.loadFromSettings(settings.get(), names),
              (MidiControllerMap::ParameterTable{{0, cc(21)}, {4, cc(21)}}));
    EXPECT_THAT(apply(cc(21)), ElementsAre(Call{0, 0, 0.5f}, Call{4, 0, 0.5f}));

    // No settings file: an empty table.
    EXPECT_THAT(map.loadFromSettings(nullptr, names), IsEmpty());
    EXPECT_THAT(apply(cc(21)), IsEmpty());
}

TEST_F(ControllerSettingsTest, SavingWritesTheChangedBindingsIntoTheFile)
{
    {
        auto settings = openSettings();
        settings->setValue("Highpass_CC", "10");
        settings->setValue("Voices_CC", "12");
        settings->setValue("Mix_CC", "14");
        ASSERT_TRUE(settings->save());
    }

    auto settings = openSettings();
    map.loadFromSettings(settings.get(), names);
    map.removeParameter(0); // removed: its key goes
    map.assign(cc(30), 2);  // changed
    map.assign(cc(31), 3);  // new
    // Another instance rebinds Mix meanwhile; this one never touched Mix, so the other's
    // value survives this one's save.
    settings->setValue("Mix_CC", "40");
    map.saveToSettings(names, settings.get());
    ASSERT_TRUE(settings->save());

    const auto reread = openSettings();
    EXPECT_FALSE(reread->containsKey("Highpass_CC"));
    EXPECT_EQ(reread->getValue("Voices_CC"), "30");
    EXPECT_EQ(reread->getValue("Detune_CC"), "31");
    EXPECT_EQ(reread->getValue("Mix_CC"), "40");
    EXPECT_FALSE(reread->containsKey("Lowpass_CC"));

    // Reloaded, the bindings come back as they were saved.
    MidiControllerMap next;
    EXPECT_EQ(next.loadFromSettings(reread.get(), names),
              (MidiControllerMap::ParameterTable{{2, cc(30)}, {3, cc(31)}, {5, cc(40)}}));

    // Without a settings file, saving does nothing (and fails nothing): the change stays
    // unsaved, so that the next save with a file writes it.
    map.assign(cc(50), 1);
    map.saveToSettings(names, nullptr);
    map.saveToSettings(names, settings.get());
    EXPECT_EQ(settings->getValue("Lowpass_CC"), "50");
}

} // namespace
} // namespace velmora::test
