// The processor's whole-program changes: host states, saved and loaded presets, A/B, undo,
// previous and next, MIDI learn and MIDI program changes, on real files in a scratch home.
#include "core/library/state_block.h"
#include "core/plugin_core.h"
#include "core/process/plugin_process.h"
#include "tests/core/recorded_alerts.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace velmora
{
namespace
{

using test::RecordedAlerts;

using enum PluginProcess::Parameter;

// Gives each test a prepared processor on a scratch home, with the alerts it raises kept in a
// list. Tests act through the processor's own calls and run the message loop themselves, so work
// posted to the message thread waits until a test dispatches it.
class PluginCoreProgramsTest : public testing::Test
{
protected:
    // Instances made here all record into the fixture's one list of alerts, so a check of that
    // list also covers a second instance made within a test.
    std::unique_ptr<PluginCore> makeCore()
    {
        auto made = std::make_unique<PluginCore>(std::make_unique<RecordedAlerts>(alerts));
        made->setPlayConfigDetails(2, 2, 48000.0, 256);
        made->prepareToPlay(48000.0, 256);
        return made;
    }

    float value(int index) const { return core->getValue(index); }
    void set(int index, float v) { core->setParameterNotifyingHost(index, v); }
    juce::String presetId() const
    {
        return core->getPresetManagerModel()->getPresetAttributes().getPresetId();
    }

    void block(juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer(2, 256);
        buffer.clear();
        core->processBlock(buffer, midi);
    }

    /// Blocks of noise, then one of silence: returns the energy of that block, the wet tail.
    double noiseThenTail(int noiseBlocks = 20)
    {
        // The fixed seed gives the same noise in each run. Twenty blocks of 256 frames are 5120
        // samples, about 107 ms at 48 kHz.
        juce::Random random(7);
        juce::AudioBuffer<float> buffer(2, 256);
        for (int b = 0; b < noiseBlocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample(c, i, random.nextFloat() - 0.5f);
            juce::MidiBuffer none;
            core->processBlock(buffer, none);
        }
        // With silence as input, what this block holds can only be sound left over from the noise.
        return silentBlock();
    }

    /// The energy of one block rendered from silence.
    double silentBlock(juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer(2, 256);
        buffer.clear();
        core->processBlock(buffer, midi);
        // A sum of squares, so it is exactly 0.0 only when no sample differs from zero. The MIDI
        // program change test relies on that to tell a block that was not rendered from a quiet
        // tail.
        double energy = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                energy += buffer.getSample(c, i) * buffer.getSample(c, i);
        return energy;
    }

    /// A user preset, fully wet, saved from the current values and loaded.
    juce::String loadWetPreset()
    {
        set(kMix, 1.0f);
        // The id is given without an extension, and the preset is then found as "[User]/Wet.xml".
        // Mix is set before the program's text is taken, so the file holds the fully wet value.
        core->savePreset("[User]/Wet", core->getPresetManagerModel()->getProgramXmlText(false),
                         "Wet", "", "", "");
        EXPECT_TRUE(core->loadPreset("[User]/Wet.xml", true));
        EXPECT_EQ(presetId(), "[User]/Wet.xml");
        return "[User]/Wet.xml";
    }

    /// Counts what the host learns of every parameter's value.
    struct HostView final : juce::AudioProcessorParameter::Listener
    {
        // Listens from its construction on: what the host was told before that is not counted, so
        // tests create it right before the action they measure.
        explicit HostView(PluginCore& c) : core(c)
        {
            for (auto* parameter : core.getParameters())
                parameter->addListener(this);
        }
        // The processor must still exist here, since its parameters are visited to take the
        // listener off. A view therefore has to be destroyed before the processor it refers to.
        ~HostView() override
        {
            for (auto* parameter : core.getParameters())
                parameter->removeListener(this);
        }
        void parameterValueChanged(int index, float newValue) override
        {
            // The index is used unchecked: both arrays have seven entries, one for each of the
            // processor's parameters.
            ++told[static_cast<std::size_t>(index)];
            values[static_cast<std::size_t>(index)] = newValue;
        }
        void parameterGestureChanged(int, bool) override {}
        int total() const { return std::accumulate(told.begin(), told.end(), 0); }

        PluginCore& core;
        std::array<int, 7> told{};
        std::array<float, 7> values{};
    };

    // Members are built in this order and destroyed in reverse. The scratch home and JUCE
    // therefore exist before the processor is made and outlast it, and the alert list is there
    // when makeCore() passes it on.
    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray alerts;
    std::unique_ptr<PluginCore> core = makeCore();
};

TEST_F(PluginCoreProgramsTest, TheHostsStateMovesEveryValueIntoASecondInstance)
{
    // Seven different values, so that two parameters swapped on the way would show up.
    const float values[] = {0.3f, 0.6f, 0.75f, 0.4f, 0.2f, 0.9f, 0.35f};
    for (int i = 0; i < 7; ++i)
        set(i, values[i]);
    juce::MemoryBlock state;
    core->getStateInformation(state);
    ASSERT_GT(state.getSize(), 9u);
    // The state begins with the mark of JUCE's binary form of XML, the one that its
    // copyXmlToBinary() writes.
    EXPECT_EQ(std::memcmp(state.getData(), "VC2!", 4), 0);

    auto second = makeCore();
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(second->getValue(i), values[i]) << i;
    // A program that came from the host has this id in place of one from the library, and it
    // counts as unmodified although its values are not the defaults.
    EXPECT_EQ(second->getPresetManagerModel()->getPresetAttributes().getPresetId(), "[Host]");
    EXPECT_FALSE(second->getModifiedFlag()->isSet());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PluginCoreProgramsTest, ABankStateLoadsItsCurrentProgramAndAMissingOneResets)
{
    // Builds a bank state whose program k is called "Pk" and has "Mix" at 0.1 * (k + 1), so that
    // both the name and the value tell which program was loaded.
    auto bankWith = [](int current, int children)
    {
        juce::XmlElement bank("Bank");
        bank.setAttribute("CurrentProgram", current);
        for (int k = 0; k < children; ++k)
        {
            auto* program = bank.createNewChildElement("Program");
            program->setAttribute("Version", 1);
            program->setAttribute("Application", "Velmora");
            program->setAttribute("Name", "P" + juce::String(k));
            program->createNewChildElement("Parameters")
                ->setAttribute("Mix", juce::String(0.1 * (k + 1)));
        }
        juce::MemoryBlock block;
        writeXmlToBinary(bank, block);
        return block;
    };
    // "CurrentProgram" counts from zero: 2 is the third program, with "Mix" at 0.1 * 3 = 0.3.
    const auto three = bankWith(2, 3);
    core->setStateInformation(three.getData(), static_cast<int>(three.getSize()));
    EXPECT_NEAR(value(kMix), 0.3f, 1e-6f);
    EXPECT_EQ(core->getProgramName(0), "P2");
    EXPECT_TRUE(alerts.isEmpty());

    // Index 5 lies past the three programs. The processor does not keep the bank's program loaded
    // above: it falls back to a new one, with "Mix" at 0.5 again, and raises one alert.
    const auto missing = bankWith(5, 3);
    core->setStateInformation(missing.getData(), static_cast<int>(missing.getSize()));
    EXPECT_EQ(core->getProgramName(0), "untitled preset");
    EXPECT_FLOAT_EQ(value(kMix), 0.5f);
    EXPECT_EQ(alerts, juce::StringArray("Velmora preset could not be loaded."));
}

TEST_F(PluginCoreProgramsTest, AnUnreadableStateIsIgnored)
{
    set(kMix, 0.8f);
    // Starts with the same mark as a good state, so the refusal has to come from what follows the
    // mark.
    const char junk[] = "VC2!\xff\xff\xff\x7f<Program/>";
    core->setStateInformation(junk, sizeof junk);
    // No data at all is the other input to ignore; like the junk it must raise no alert.
    core->setStateInformation(nullptr, 0);
    EXPECT_FLOAT_EQ(value(kMix), 0.8f);
    // The edit of "Mix" set this flag, and loading a state clears it, so it would be clear if
    // either call had loaded something.
    EXPECT_TRUE(core->getModifiedFlag()->isSet());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PluginCoreProgramsTest, APresetSavedInTheLibraryLoadsAgainAndADottedNameKeepsItsDot)
{
    set(kDetune, 0.7f);
    const juce::String text = core->getPresetManagerModel()->getProgramXmlText(false);
    core->savePreset("[User]/Mine.xml", text, "Mine", "Me", "test", "notes");
    // The part after the dot must not be taken for a file extension: the file becomes "A.B.xml",
    // and no "A.xml" appears.
    core->savePreset("[User]/A.B", text, "A.B", "Me", "", "");
    const juce::File presets = juce::File(core->getFileSystem()->getLibraryFolder("Presets"));
    EXPECT_TRUE(presets.getChildFile("Mine.xml").existsAsFile());
    EXPECT_TRUE(presets.getChildFile("A.B.xml").existsAsFile());
    EXPECT_FALSE(presets.getChildFile("A.xml").exists());
    // The saved text holds the values that are playing, so after the save there is nothing left
    // unsaved.
    EXPECT_FALSE(core->getModifiedFlag()->isSet());

    // A document of an earlier moment: the value moved since keeps the program modified.
    set(kDetune, 0.3f);
    // The text still has "Detune" at 0.7 while 0.3 is playing. Saving it must not clear the flag,
    // or the newer value would pass for saved.
    core->savePreset("[User]/Earlier.xml", text, "Earlier", "Me", "", "");
    EXPECT_TRUE(core->getModifiedFlag()->isSet());

    set(kDetune, 0.1f);
    EXPECT_TRUE(core->loadPreset("[User]/Mine.xml", true));
    EXPECT_NEAR(value(kDetune), 0.7f, 1e-6f);
    EXPECT_EQ(core->getProgramName(0), "Mine");

    // An id that climbs out of the presets folder is refused with an exception.
    EXPECT_THROW(core->savePreset("[User]/../x.xml", text, "x", "", "", ""), std::runtime_error);
    EXPECT_FALSE(core->loadPreset("[User]/Nowhere.xml", true));
    // Exactly one alert: the missing preset raises it, while the refused save reports only through
    // its exception.
    EXPECT_EQ(alerts, juce::StringArray("Velmora preset could not be loaded."));
    // A failed load leaves the program that was playing, here "Mine", with its values.
    EXPECT_NEAR(value(kDetune), 0.7f, 1e-6f);
}

TEST_F(PluginCoreProgramsTest, ABComparesTheEditWithTheLoadedProgram)
{
    ASSERT_TRUE(core->loadPreset("[Fact]/23", true));
    // Read from the program and not written as a number, so the test does not depend on what the
    // factory preset holds.
    const float loaded = value(kMix);
    set(kMix, 0.95f);
    // Command 1020 swaps the edited values with the loaded ones. The first call brings back the
    // loaded program, unmodified; the second returns to 0.95 and to the modified flag, so nothing
    // of the edit is lost by comparing.
    EXPECT_TRUE(core->handleCommand(1020, 0));
    EXPECT_FLOAT_EQ(value(kMix), loaded);
    EXPECT_FALSE(core->getModifiedFlag()->isSet());
    EXPECT_TRUE(core->handleCommand(1020, 0));
    EXPECT_FLOAT_EQ(value(kMix), 0.95f);
    EXPECT_TRUE(core->getModifiedFlag()->isSet());
}

TEST_F(PluginCoreProgramsTest, UndoTakesAStepBackAndALoadClearsTheHistory)
{
    const float before = value(kStereo);
    UndoStep step;
    // The step carries both ends of the change: undo() goes back to the first value and redo()
    // forward to the second.
    step.addExposedChange(kStereo, before, 0.9f);
    set(kStereo, 0.9f);
    core->addStep(step, false);
    ASSERT_TRUE(core->canUndo());
    core->undo();
    EXPECT_FLOAT_EQ(value(kStereo), before);
    core->redo();
    EXPECT_FLOAT_EQ(value(kStereo), 0.9f);
    ASSERT_TRUE(core->loadPreset("[Fact]/2", true));
    // Steps recorded for the former program would put its values into the new one, so a load drops
    // both directions. The redo above has left a step to undo, which makes this check count.
    EXPECT_FALSE(core->canUndo());
    EXPECT_FALSE(core->canRedo());
}

TEST_F(PluginCoreProgramsTest, NextAndPreviousWalkTheFactoryBankAndWrap)
{
    ASSERT_TRUE(core->loadPreset("[Fact]/32", true));
    // Command 1002 goes to the next preset and 1001 to the previous. Starting from 32, the last of
    // the bank, one step forward wraps to 1 and one step back wraps to 32 again; the further step
    // to 31 shows the plain move without a wrap.
    core->handleCommand(1002, 0);
    EXPECT_EQ(presetId(), "[Fact]/1");
    core->handleCommand(1001, 0);
    EXPECT_EQ(presetId(), "[Fact]/32");
    core->handleCommand(1001, 0);
    EXPECT_EQ(presetId(), "[Fact]/31");
}

TEST_F(PluginCoreProgramsTest, MidiLearnBindsTheControllerMovedNext)
{
    core->handleCommand(1006, 0);
    // Learning waits for a controller from here on; the one that arrives in the next block is tied
    // to "Mix".
    core->getMidiLearnState().learnParameter(kMix);
    juce::MidiBuffer midi;
    // Controller 20 on channel 3, with the value 64.
    midi.addEvent(juce::MidiMessage::controllerEvent(3, 20, 64), 0);
    block(midi);
    // The learning timer's work, now.
    dynamic_cast<ChangeDetector&>(core->getMidiLearnState()).dispatchIfChanged();
    core->handleCommand(1007, 0);
    EXPECT_EQ(core->getMidiControllerMap()->getControllerForParameter(kMix).id, 20);

    juce::MidiBuffer move;
    // This comes on channel 9 although the controller was learned on channel 3: the binding goes
    // by the controller's number alone. The top value 127 becomes 1.0.
    move.addEvent(juce::MidiMessage::controllerEvent(9, 20, 127), 0);
    block(move);
    EXPECT_FLOAT_EQ(value(kMix), 1.0f);
}

TEST_F(PluginCoreProgramsTest, AMidiProgramChangeLoadsTheAssignedPresetAndRendersNothingMeanwhile)
{
    MidiProgramTable table;
    table.set(5, {"Warm Chorus", "[Fact]/7"});
    core->getPresetManagerModel()->setMidiProgramTable(table);
    // The assignment has to be in place before the block below brings the program change.
    core->notifyLoaderThread();

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::programChange(1, 5), 0);
    juce::AudioBuffer<float> buffer(2, 256);
    // A constant input makes it plain whether the processor touched the buffer: a sample still at
    // exactly 0.25 was left as it came.
    juce::FloatVectorOperations::fill(buffer.getWritePointer(0), 0.25f, 256);
    core->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 100), 0.25f) << "the block that carries the change renders";

    // The load ends on the message thread, which is this one, so it can't finish unless the loop
    // below dispatches messages. After five seconds the loop gives up, and the checks fail instead
    // of the test hanging.
    const auto until = juce::Time::getMillisecondCounter() + 5000;
    while (core->getProgramName(0) != "Warm Chorus" && juce::Time::getMillisecondCounter() < until)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_EQ(core->getProgramName(0), "Warm Chorus");
    EXPECT_EQ(presetId(), "[Fact]/7");
}

TEST_F(PluginCoreProgramsTest, NextMovesOnPastAnIdenticalProgramAndOneThatDoesNotLoad)
{
    const juce::File presets(core->getFileSystem()->getLibraryFolder("Presets"));
    const juce::String program = core->getPresetManagerModel()->getProgramXmlText(false);
    // Two files with the very same text: only their ids tell them apart, so a step that compared
    // contents would seem to go nowhere.
    for (const char* name : {"A.xml", "B.xml"})
        ASSERT_TRUE(presets.getChildFile(name).replaceWithText(program));
    // Its version is higher than the processor accepts, so this file is listed but does not load.
    ASSERT_TRUE(presets.getChildFile("C.xml").replaceWithText(
        "<Program Version=\"9\" Application=\"Velmora\" Name=\"newer\"><Parameters/></Program>"));

    ASSERT_TRUE(core->loadPreset("[User]/A.xml", true));
    core->handleCommand(1002, 0);
    EXPECT_EQ(presetId(), "[User]/B.xml");
    // From B the walk tries C, goes on past it and wraps round to A.
    core->handleCommand(1002, 0); // C is of a newer version: it is passed
    EXPECT_EQ(presetId(), "[User]/A.xml");
}

TEST_F(PluginCoreProgramsTest, APartsetChangesOnlyItsParametersAsOneUndoStep)
{
    PartsetInfo tone;
    tone.name = "Tone";
    tone.groupName = "Filters";
    // Partset 7 covers these two parameters and no others.
    tone.parameters = {{kHighpass, "Highpass"}, {kLowpass, "Lowpass"}};
    core->getPartsetRegistry()->addPartset(7, tone);
    const juce::File partsets(core->getFileSystem()->getLibraryFolder("Partsets"));
    // The file also has a value for "Mix", which is not one of the partset's parameters, so
    // loading must pass over it.
    ASSERT_TRUE(partsets.getChildFile("dark.xml")
                    .replaceWithText(
                        "<Partset Name=\"dark\" Version=\"1\" Application=\"Velmora\">"
                        "<Parameters Highpass=\"0.1\" Lowpass=\"0.4\" Mix=\"0.99\"/></Partset>"));
    const float mix = value(kMix);
    const float lowpass = value(kLowpass);

    ASSERT_TRUE(core->loadPartset(7, "[Part]/dark.xml"));
    EXPECT_NEAR(value(kHighpass), 0.1f, 1e-6f);
    EXPECT_NEAR(value(kLowpass), 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(value(kMix), mix);
    // One undo takes back the whole partset, and with nothing left to undo after it, both values
    // must have been in a single step.
    core->undo();
    EXPECT_FLOAT_EQ(value(kLowpass), lowpass);
    EXPECT_FALSE(core->canUndo());
    // The same file fails under number 8, which nobody registered.
    EXPECT_FALSE(core->loadPartset(8, "[Part]/dark.xml"));
}

TEST_F(PluginCoreProgramsTest, AProgramChangeToAnUnassignedNumberChangesNothing)
{
    MidiProgramTable table;
    // Number 1 is assigned but 9 is sent below, so the table is not empty and the lookup itself
    // has to miss.
    table.set(1, {"Subtle Doubler", "[Fact]/1"});
    core->getPresetManagerModel()->setMidiProgramTable(table);
    core->notifyLoaderThread();
    set(kMix, 0.77f);
    UndoStep step;
    // A load would clear the history and the modified flag, so this step and the edit of "Mix" are
    // there to betray one.
    step.addExposedChange(kMix, 0.5f, 0.77f);
    core->addStep(step, false);

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::programChange(1, 9), 0);
    block(midi);
    // There is no outcome to wait for here, so messages are dispatched for the full 300 ms, to
    // give a load that should not happen the time to show itself.
    const auto until = juce::Time::getMillisecondCounter() + 300;
    while (juce::Time::getMillisecondCounter() < until)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_FLOAT_EQ(value(kMix), 0.77f);
    EXPECT_TRUE(core->canUndo());
    EXPECT_TRUE(core->getModifiedFlag()->isSet());
}

TEST_F(PluginCoreProgramsTest, AProcessorDeletedInMidLoadLeavesNothingToRunAfterIt)
{
    MidiProgramTable table;
    table.set(2, {"Tight Double", "[Fact]/2"});
    core->getPresetManagerModel()->setMidiProgramTable(table);
    core->notifyLoaderThread();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::programChange(1, 2), 0);
    // Starts the load, but no message is dispatched between here and the deletion, so it can't
    // have ended when the processor goes.
    block(midi);
    // A state restore posts its closing of the popups too.
    juce::MemoryBlock state;
    core->getStateInformation(state);
    core->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    // Both the load and the work posted by the state restore may still be pending at this moment.
    core.reset();
    // Whatever was posted finds the processor gone (a sanitizer build sees any use after it).
    const auto until = juce::Time::getMillisecondCounter() + 100;
    while (juce::Time::getMillisecondCounter() < until)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

// The program that plays, asked for again in every way it can be: nothing starts afresh. The wet
// tail sounds on, the undone step can be redone, the modified flag stays clear, and a load
// does not tell the host of values that did not move.
TEST_F(PluginCoreProgramsTest, AskingForTheProgramThatPlaysCutsNoTailAndKeepsRedo)
{
    // One way to ask for the program that is playing. Where hostTold is true the host may hear the
    // values again, and the count of what it was told is not checked.
    struct Case
    {
        const char* name;
        std::function<void(PluginCore&, const juce::String& id)> ask;
        bool hostTold;
    };
    const Case cases[] = {
        {"an audition", [](PluginCore& c, const juce::String& id) { c.loadPreset(id, false); },
         false},
        {"a load with its list",
         [](PluginCore& c, const juce::String& id) { c.loadPreset(id, true); }, false},
        {"a host state of the same program",
         [](PluginCore& c, const juce::String&)
         {
             juce::MemoryBlock state;
             c.getStateInformation(state);
             c.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
         },
         true},
        {"a popup cancelled with nothing auditioned",
         [](PluginCore& c, const juce::String&)
         {
             // The history's copy is saved first, since the restore below is told to bring back
             // that saved copy; this is what keeps the redo step.
             c.getUndoHistory()->saveSnapshot();
             c.restoreProgram(c.takeProgramSnapshot(), PluginCore::UndoRestore::savedCopy);
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new processor for each case, so neither the tail nor the history of the case before
        // can help this one pass.
        core = makeCore();
        const juce::String id = loadWetPreset();
        UndoStep step;
        // Once undone, this step leaves "Mix" at 1.0 as in the preset, with a redo available and
        // the modified flag clear: the state that each request must preserve.
        step.addExposedChange(kMix, 1.0f, 0.9f);
        set(kMix, 0.9f);
        core->addStep(step, false);
        core->undo();
        ASSERT_TRUE(core->canRedo());
        ASSERT_FALSE(core->getModifiedFlag()->isSet());
        // Makes sure that there is a tail to lose, or the check after the request would prove
        // nothing.
        ASSERT_GT(noiseThenTail(), 1e-3);

        // Created after the edit and the undo, whose changes the host does hear, so that only the
        // request is counted.
        const HostView host(*core);
        c.ask(*core, id);
        // The limit is a thousandth of the one above: the tail may have faded since, but a tail
        // that was cut leaves no energy.
        EXPECT_GT(silentBlock(), 1e-6) << "the tail was cut";
        EXPECT_TRUE(core->canRedo());
        EXPECT_FALSE(core->getModifiedFlag()->isSet());
        EXPECT_FLOAT_EQ(value(kMix), 1.0f);
        if (!c.hostTold)
        {
            EXPECT_EQ(host.total(), 0);
        }
        EXPECT_TRUE(alerts.isEmpty());
    }
}

// A MIDI program change to the number whose preset plays: the block that carries it and those
// while it loads render nothing, and then the tail goes on where it was.
TEST_F(PluginCoreProgramsTest, AProgramChangeToThePresetThatPlaysCutsNoTail)
{
    // The preset is loaded first and its own id then assigned to number 4, so the program change
    // asks for what already plays.
    const juce::String id = loadWetPreset();
    MidiProgramTable table;
    table.set(4, {"Wet", id});
    core->getPresetManagerModel()->setMidiProgramTable(table);
    core->notifyLoaderThread();
    ASSERT_GT(noiseThenTail(), 1e-3);
    const HostView host(*core);

    juce::MidiBuffer change;
    change.addEvent(juce::MidiMessage::programChange(1, 4), 0);
    // The input is silent and carries only the program change, so this block gives 0.0 as long as
    // nothing is rendered.
    double energy = silentBlock(change);
    const auto until = juce::Time::getMillisecondCounter() + 5000;
    // Alternates between letting the message thread work and trying a block, until one has energy
    // again. The load can't end without the first, nor be noticed without the second.
    while (energy == 0.0 && juce::Time::getMillisecondCounter() < until)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        energy = silentBlock();
    }
    EXPECT_GT(energy, 1e-6) << "the tail was cut";
    EXPECT_EQ(host.total(), 0);
    EXPECT_EQ(presetId(), id);
}

// Putting back a program after auditions tells the host of every value, as every load does:
// an LV2 host learns values no other way.
TEST_F(PluginCoreProgramsTest, ACancelledAuditionTellsTheHostEveryValueItPutsBack)
{
    // Two edits on top of the preset make the program differ from its file, so going back to the
    // file would not be enough: the restore must bring back the edited values.
    const juce::String wet = loadWetPreset();
    set(kDetune, 0.6f);
    set(kStereo, 0.1f);
    // Taken before the auditions, in the same order as a popup that opens: first the history's
    // copy, then the program.
    core->getUndoHistory()->saveSnapshot();
    const auto opened = core->takeProgramSnapshot();
    std::array<float, 7> before{};
    for (int i = 0; i < 7; ++i)
        before[static_cast<std::size_t>(i)] = value(i);

    ASSERT_TRUE(core->loadPreset("[Fact]/5", false));
    ASSERT_TRUE(core->loadPreset("[Fact]/9", false));
    // Attached only after both auditions, so each count comes from the restore alone.
    HostView host(*core);
    ASSERT_TRUE(core->restoreProgram(opened, PluginCore::UndoRestore::savedCopy));
    for (std::size_t i = 0; i < 7; ++i)
    {
        // At least once for each parameter, even one whose value the auditions did not move.
        EXPECT_GE(host.told[i], 1) << i;
        EXPECT_FLOAT_EQ(host.values[i], before[i]) << i;
    }
    EXPECT_EQ(presetId(), wet);
}

// Text between a bank's programs (line breaks, indentation) is no program: "CurrentProgram"
// counts program elements only.
TEST_F(PluginCoreProgramsTest, ABankStateWithTextBetweenItsProgramsLoadsTheRightOne)
{
    // Builds four programs, P0 to P3, with "Mix" from 0.1 to 0.4 and text before each. If text
    // counted as a child, index 2 would be the text in front of P1; counting programs only, it is
    // P2 with 0.3.
    juce::String bank = "<Bank CurrentProgram=\"2\">";
    for (int k = 0; k < 4; ++k)
        bank << "\n  text " << k << " <Program Version=\"1\" Application=\"Velmora\" Name=\"P" << k
             << "\"><Parameters Mix=\"0." << (k + 1) << "\"/></Program>";
    bank << "\n</Bank>";
    juce::XmlDocument parser(bank);
    // Keeps text that is nothing but white space as well, such as the line break after the last
    // program, which the parser would otherwise drop.
    parser.setEmptyTextElementsIgnored(false);
    const auto root = parser.getDocumentElement();
    ASSERT_NE(root, nullptr);
    juce::MemoryBlock state;
    writeXmlToBinary(*root, state);

    core->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(core->getProgramName(0), "P2");
    EXPECT_NEAR(value(kMix), 0.3f, 1e-6f);
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace
} // namespace velmora
