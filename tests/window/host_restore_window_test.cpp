// A host that restores its state on a thread of its own, as fast as it can and alternating two
// programs whose names differ in length, while the user works in the open editor: the header's
// previous and next arrows and "A/B" clicked for real, the preset manager and the partset
// browser opened with real clicks, auditioned and cancelled while the host goes on restoring.
// Whenever the host pauses, the program is one whole program (its name and its values belong
// together) and processing runs; a sanitizer build sees any value read while another thread
// writes it.

#include "editor/partsets/partset_browser.h"
#include "editor/partsets/partset_popups.h"
#include "tests/window/preset_manager_window.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/widget_types.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace velmora::test
{
namespace
{

constexpr int kHighpass = 0;
constexpr int kMix = 5;
constexpr int kToneId = 3;
constexpr int kFactoryPrograms = 32;

/// The host's thread: restores two state blocks in turn, about 2,000 a second, until stopped,
/// and pauses between two restores when asked, so that the test can look at a program that no
/// one is changing. After each restore it leaves the processor alone for a moment at least, as
/// any host does between two calls: a thread that never let go would keep the program to itself.
class RestoringHost
{
public:
    RestoringHost(PluginCore& core, juce::MemoryBlock first, juce::MemoryBlock second)
        : core_(core), states_{std::move(first), std::move(second)}, thread_([this] { run(); })
    {
    }

    ~RestoringHost()
    {
        {
            const std::lock_guard hold(lock_);
            stopping_ = true;
            paused_ = false;
        }
        changed_.notify_all();
        thread_.join();
    }

    RestoringHost(const RestoringHost&) = delete;
    RestoringHost& operator=(const RestoringHost&) = delete;

    /// Returns once the thread waits between two restores. The thread waits for nothing of the
    /// message thread's, so the message loop need not run meanwhile.
    void pause()
    {
        std::unique_lock hold(lock_);
        paused_ = true;
        changed_.wait(hold, [this] { return waiting_; });
    }

    void resume()
    {
        {
            const std::lock_guard hold(lock_);
            paused_ = false;
        }
        changed_.notify_all();
    }

    int restores() const { return restores_.load(); }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto period = std::chrono::microseconds(500);
        constexpr auto breath = std::chrono::microseconds(100);
        auto next = Clock::now();
        for (int n = 0;; ++n)
        {
            {
                std::unique_lock hold(lock_);
                waiting_ = true;
                changed_.notify_all();
                changed_.wait(hold, [this] { return !paused_ || stopping_; });
                waiting_ = false;
                if (stopping_)
                    return;
            }
            const auto& state = states_[static_cast<std::size_t>(n % 2)];
            core_.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            ++restores_;
            next = std::max(next + period, Clock::now() + breath);
            std::this_thread::sleep_until(next);
        }
    }

    PluginCore& core_;
    const std::array<juce::MemoryBlock, 2> states_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool paused_ = false;
    bool waiting_ = false;
    bool stopping_ = false;
    std::atomic<int> restores_{0};
    std::thread thread_;
};

class HostRestore : public PresetManagerWindow
{
protected:
    void SetUp() override
    {
        PresetManagerWindow::SetUp();
        if (core == nullptr)
            return;
        // A partset kind for the browser; the product registers none.
        PartsetInfo tone;
        tone.name = "Tone";
        tone.groupName = "Filters";
        tone.parameters = {{kHighpass, "Highpass"}};
        tone.browserX = 20;
        tone.browserY = 0;
        core->getPartsetRegistry()->addPartset(kToneId, tone);
        core->getPartsetRegistry()->setFactoryPartsetsXml(
            "Tone", "<Partsets><Partset Name=\"Bright\"><Parameters Highpass=\"0.1\"/></Partset>"
                    "<Partset Name=\"Dark\"><Parameters Highpass=\"0.3\"/></Partset></Partsets>");

        // What every program the journey can reach sounds like, by name. "Highpass" is left
        // out: an audition of a partset that the host's restore left in place changes it.
        for (int k = 1; k <= kFactoryPrograms; ++k)
        {
            ASSERT_TRUE(core->loadPreset("[Fact]/" + juce::String(k), false)) << k;
            known[model().getPresetAttributes().getName()].insert(sound());
        }
        shortState = stateNamed("a", 0.1f);
        longState = stateNamed(juce::String::repeatedString("m", 200), 0.9f);
        core->setStateInformation(shortState.getData(), static_cast<int>(shortState.getSize()));
    }

    /// The values of every parameter but "Highpass".
    std::vector<float> sound() const
    {
        std::vector<float> values;
        for (int i = 0; i < core->getNumParameters(); ++i)
            if (i != kHighpass)
                values.push_back(value(i));
        return values;
    }

    /// The state of the current program named `name`, with "Mix" at `mix`.
    juce::MemoryBlock stateNamed(const juce::String& name, float mix)
    {
        core->getParameters()[kMix]->setValueNotifyingHost(mix);
        model().getPresetAttributes().setName(name);
        known[name].insert(sound());
        juce::MemoryBlock state;
        core->getStateInformation(state);
        return state;
    }

    /// The program's name and its values belong to the same program.
    void expectWholeProgram(const char* when)
    {
        const juce::String name = model().getPresetAttributes().getName();
        const auto found = known.find(name);
        ASSERT_NE(found, known.end()) << when << ": a program named \"" << name << '"';
        EXPECT_TRUE(found->second.count(sound()) == 1)
            << when << ": \"" << name << "\" with the values of another program";
        EXPECT_FALSE(core->isSuspended()) << when;
    }

    /// The kind's button on the product panel that opens the partset browser.
    CommandButton& partsetButton()
    {
        if (openButton == nullptr)
        {
            openButton = dynamic_cast<CommandButton*>(editor->createWidget(
                UIEditor::kPanelId, widgettype::kPartsetOpen, 30001, {}, 300, 130, 24, 18, true));
            EXPECT_NE(openButton, nullptr);
            openButton->setCommandArgument(kToneId);
            loopFor(50);
        }
        return *openButton;
    }

    PartsetBrowserComponent* browser() { return editor->getPartsetPopups().getBrowser(); }

    /// Runs the message loop until everything posted to it so far has run: the host's restores
    /// post the closing of the popups, and it must not close a popup opened after them.
    static void drainPosted()
    {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        juce::MessageManager::callAsync([ran] { *ran = true; });
        EXPECT_TRUE(loopUntil([&] { return ran->load(); }));
    }

    /// The ids the open browser lists.
    juce::StringArray partsetIds()
    {
        juce::StringArray ids;
        auto& root = browser()->getRoot();
        for (int i = 0; i < root.getNumSubItems(); ++i)
            if (auto* node = dynamic_cast<NodePartsetTreeViewItem*>(root.getSubItem(i)))
                ids.add(node->getId());
        return ids;
    }

    std::map<juce::String, std::set<std::vector<float>>> known;
    juce::MemoryBlock shortState, longState;
    juce::Component::SafePointer<CommandButton> openButton;
};

TEST_F(HostRestore, TheUserWorksInTheEditorWhileTheHostRestoresItsStateOnItsOwnThread)
{
    openEditor();
    auto& header = editor->getHeader();
    RestoringHost host(*core, shortState, longState);

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        // The header under the host's restores: each click loads a program or switches A/B
        // while the name the header shows changes underneath.
        clickOn(*header.nextButton);
        clickOn(*header.abButton);
        clickOn(*header.previousButton);
        editor->repaint();
        loopFor(30);

        // The preset manager, opened with a click on the program's name while the host waits
        // (each of its restores closes the popups), then auditioned and cancelled while the
        // host restores again: from the first audition on, or only from the cancel on.
        const bool early = round % 2 == 0;
        host.pause();
        drainPosted();
        clickOn(*header.programName);
        auto* m = waitForManager();
        ASSERT_NE(m, nullptr);
        if (early)
            host.resume();
        core->loadPreset("[Fact]/" + juce::String(1 + round * 5 % kFactoryPrograms), false);
        core->loadPreset("[Fact]/" + juce::String(3 + round * 7 % kFactoryPrograms), false);
        if (!early)
            host.resume();
        editor->closePopups(1, false); // what its "Cancel" does
        loopFor(30);

        // The partset browser the same way.
        host.pause();
        drainPosted();
        clickOn(partsetButton());
        ASSERT_TRUE(loopUntil([this] { return browser() != nullptr && browser()->isShowing(); }));
        const juce::StringArray ids = partsetIds();
        ASSERT_EQ(ids.size(), 2);
        if (early)
            host.resume();
        browser()->apply(ids[round % 2]);
        browser()->apply(ids[(round + 1) % 2]);
        if (!early)
            host.resume();
        editor->closePopups(2, false); // what its "Cancel" does
        loopFor(30);

        // Nobody changes the program now: it is whole, and it plays.
        host.pause();
        drainPosted();
        expectWholeProgram("paused");
        host.resume();
    }
    host.pause();
    EXPECT_GT(host.restores(), 100);
    drainPosted();
    expectWholeProgram("at the end");
}

} // namespace
} // namespace velmora::test
