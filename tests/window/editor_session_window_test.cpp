// The editor beside the audio: MIDI learn from the menu, the meters, the zoom that the next
// editor remembers, a quiet editor that paints nothing, and opening and closing it while the
// audio runs, the host automates and moves the state, and popups are open.

#include "tests/window/editor_window.h"
#include "ui/dialogs/alerts.h"
#include "ui/widgets/meters.h"

#include <cmath>
#include <thread>

namespace velmora::test
{
namespace
{

constexpr int kMix = 5;

/// A block through the processor as the host renders it: under the callback lock.
void renderBlock(PluginCore& core, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock lock(core.getCallbackLock());
    core.processBlock(buffer, midi);
}

void fillSine(juce::AudioBuffer<float>& buffer, float amplitude, int& phase)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++phase)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample(c, i, amplitude * std::sin(0.0654f * static_cast<float>(phase)));
}

/// Covers the whole editor without taking clicks and counts how often any part of the
/// editor below it is painted.
class PaintCounter final : public juce::Component
{
public:
    PaintCounter()
    {
        setInterceptsMouseClicks(false, false);
        setOpaque(false);
    }
    void paint(juce::Graphics&) override { ++paints; }
    std::atomic<int> paints{0};
};

class EditorSession : public EditorWindow
{
protected:
    juce::TextButton& headerButton(const juce::String& text)
    {
        const auto& header = editor->getHeader();
        for (auto* button : {header.newButton.get(), header.abButton.get(), header.saveButton.get(),
                             header.midiButton.get(), header.optionsButton.get()})
            if (button->getButtonText() == text)
                return *button;
        ADD_FAILURE() << text;
        return *header.newButton;
    }

    /// Clicks a header button and walks its menu with the keys, then Return.
    void chooseFromMenu(const juce::String& button, const juce::StringArray& keys)
    {
        click(centreOf(headerButton(button)));
        EXPECT_TRUE(loopUntil(
            []
            { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        loopFor(100); // the menu window is mapped and takes keys
        for (const auto& name : keys)
            key(name);
        key("Return");
        loopUntil(
            []
            { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        loopFor(50);
    }
};

TEST_F(EditorSession, MidiLearnFromTheMenuBindsTheControllerThatMovesNext)
{
    openEditor();
    chooseFromMenu("MIDI", {"Down"}); // "Start MIDI Learn"
    ASSERT_TRUE(loopUntil([this] { return core->getMidiLearnState().isLearning(); }));

    // The learn target. The click reaches the editor in its own time, so the controller is
    // sent again until the binding shows.
    click(knobCentre(kMix));
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 21, 100), 0);
    EXPECT_TRUE(loopUntil(
        [&]
        {
            renderBlock(*core, buffer, midi);
            return core->getMidiLearnState().getControllerForParameter(kMix).id == 21;
        }));

    chooseFromMenu("MIDI", {"Down"}); // "Stop MIDI Learn": the first entry is disabled now
    EXPECT_TRUE(loopUntil([this] { return !core->getMidiLearnState().isLearning(); }));

    midi.clear();
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 21, 0), 0);
    renderBlock(*core, buffer, midi);
    EXPECT_TRUE(loopUntil([this] { return value(kMix) < 0.01f; }));
    EXPECT_TRUE(loopUntil([this] { return rotary(kMix).getValue() < 0.01f; }));
}

TEST_F(EditorSession, TheMetersFollowTheAudio)
{
    openEditor();
    auto* left = editor->getMeter(0);
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(left->hasLevelSource());
    const juce::Image quiet = left->createComponentSnapshot(left->getLocalBounds());

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    int phase = 0;
    auto changedFrom = [left](const juce::Image& image)
    {
        const juce::Image now = left->createComponentSnapshot(left->getLocalBounds());
        for (int y = 0; y < now.getHeight(); ++y)
            for (int x = 0; x < now.getWidth(); ++x)
                if (now.getPixelAt(x, y) != image.getPixelAt(x, y))
                    return true;
        return false;
    };
    bool lit = false;
    for (int i = 0; i < 200 && !lit; ++i)
    {
        fillSine(buffer, 0.5f, phase);
        renderBlock(*core, buffer, midi);
        loopFor(10);
        lit = changedFrom(quiet);
    }
    EXPECT_TRUE(lit) << "the meter did not rise with a sine at -6 dB";

    const juce::Image loud = left->createComponentSnapshot(left->getLocalBounds());
    bool fell = false;
    for (int i = 0; i < 300 && !fell; ++i)
    {
        buffer.clear();
        renderBlock(*core, buffer, midi);
        loopFor(10);
        fell = changedFrom(loud);
    }
    EXPECT_TRUE(fell) << "the meter did not fall in silence";
}

TEST_F(EditorSession, TheZoomSetByTheCornerIsRememberedByTheNextEditor)
{
    openEditor();
    ASSERT_EQ(editor->getWidth(), 600);
    const auto corner = onScreen(*editor, {editor->getWidth() - 5, editor->getHeight() - 5});
    drag(corner, {300, 150}, 15);
    EXPECT_TRUE(loopUntil([this] { return editor->getWidth() == 900; })) << editor->getWidth();
    EXPECT_EQ(editor->getHeight(), 450);
    EXPECT_NEAR(editor->getUiScale(), 1.5, 1e-9);

    closeEditor();
    openEditor();
    EXPECT_EQ(editor->getWidth(), 900);
    EXPECT_EQ(editor->getHeight(), 450);

    chooseFromMenu("Options", {"Down", "Right"}); // "Zoom", then its first item: "Default size"
    EXPECT_EQ(editor->getWidth(), 600);
}

TEST_F(EditorSession, AQuietEditorPaintsNothing)
{
    openEditor();
    PaintCounter counter;
    editor->addAndMakeVisible(counter);
    counter.setBounds(editor->getLocalBounds());
    counter.repaint();
    EXPECT_TRUE(loopUntil([&counter] { return counter.paints > 0; })); // it does see paints
    loopFor(500); // the resize's deferred repaint and the first ticks settle
    counter.paints = 0;
    loopFor(1500);
    EXPECT_EQ(counter.paints, 0);
    editor->removeChildComponent(&counter);
}

TEST_F(EditorSession, AClosingEditorEndsWhatItOpenedAndNothingOfAnotherInstance)
{
    PluginCore other(nullptr,
                     [](PluginCore& c) -> juce::AudioProcessorEditor* { return new UIEditor(&c); });
    std::unique_ptr<juce::AudioProcessorEditor> otherEditor(other.createEditorIfNeeded());
    otherEditor->addToDesktop(0);
    otherEditor->setVisible(true);
    ASSERT_TRUE(dynamic_cast<UIEditor&>(*otherEditor).handleCommand(1014, 0)); // its About box
    auto& modals = *juce::ModalComponentManager::getInstance();
    ASSERT_TRUE(loopUntil([&modals] { return modals.getNumModalComponents() == 1; }));
    juce::Component* othersBox = modals.getModalComponent(0);

    openEditor();
    closeEditor();
    EXPECT_EQ(modals.getNumModalComponents(), 1);
    EXPECT_EQ(modals.getModalComponent(0), othersBox);

    otherEditor.reset(); // takes its box with it, and calls nobody back
    loopFor(50);
    EXPECT_EQ(modals.getNumModalComponents(), 0);
}

// Meanwhile the host renders, automates every parameter and saves and restores the state, each
// on a thread of its own.
TEST_F(EditorSession, OpensAndClosesAHundredTimesBesideTheAudioWithPopupsOpen)
{
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::atomic<int> automated{0};
    std::atomic<int> restored{0};
    std::thread automation(
        [&]
        {
            const auto& parameters = core->getParameters();
            for (int n = 0; running; ++n)
            {
                auto* parameter = parameters[n % parameters.size()];
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost(static_cast<float>(n % 21) / 20.0f);
                parameter->endChangeGesture();
                ++automated;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    std::thread state(
        [&]
        {
            while (running)
            {
                juce::MemoryBlock saved;
                core->getStateInformation(saved);
                core->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
                ++restored;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 128);
            juce::MidiBuffer midi;
            int phase = 0;
            while (running)
            {
                fillSine(buffer, 0.3f, phase);
                renderBlock(*core, buffer, midi);
                ++blocks;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });

    for (int round = 0; round < 100; ++round)
    {
        openEditor();
        switch (round % 5)
        {
        case 1: // a menu
            click(centreOf(headerButton("Options")));
            break;
        case 2: // an alert of the processor's, which outlives the editor
            showOkAlert(kWarningIcon, "A warning");
            break;
        case 3: // the About box
            editor->handleCommand(1014, 0);
            break;
        case 4: // typed entry
            click(valueText(kMix));
            break;
        default:
            break;
        }
        loopFor(30);
        closeEditor();
        if (round % 5 == 2)
            while (auto* modal = juce::Component::getCurrentlyModalComponent())
            {
                modal->exitModalState(0);
                loopFor(10);
            }
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << round;
        loopFor(20);
    }
    running = false;
    audio.join();
    automation.join();
    state.join();
    EXPECT_GT(blocks.load(), 100);
    EXPECT_GT(automated.load(), 0);
    EXPECT_GT(restored.load(), 0);
}

} // namespace
} // namespace velmora::test
