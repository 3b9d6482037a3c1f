// The About box: its text and layout off-screen, and in a real window (scripts/with-display;
// skipped without a display) the clicks that close it or not.

#include "norl/norl_audiostream_handle.h"
#include "tests/ui/dialogs/dialog_test_support.h"
#include "ui/dialogs/about_dialog.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// A string_view need not end in a zero byte, so its length is passed on explicitly.
juce::String engineVersion()
{
    const std::string_view version = norl::AudioStreamHandle::getVersion();
    return juce::String(version.data(), version.size());
}

// A white 80 by 40 block stands in for the logo: its ratio of 2 makes the expected height easy to
// work out, and its colour is easy to find in a snapshot.
std::unique_ptr<juce::Drawable> twiceAsWideAsHigh()
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.addRectangle(0.0f, 0.0f, 80.0f, 40.0f);
    drawable->setPath(path);
    drawable->setFill(juce::Colours::white);
    return drawable;
}

TEST(AboutBox, TellsTheVersionsArchitectureAndFormatOfThisBuild)
{
    // The space before the second line break belongs to the expected text. The architecture comes
    // from the class itself, so this prefix tests where it stands; its wording is checked
    // separately below for x86-64.
    const juce::String start = "Version 1.7.3\nInterface engine 1.29.7 \nAudio engine " +
                               engineVersion() + "\nArchitecture " +
                               AboutDialogComponent::getArchitectureText();
#if defined(__x86_64__)
    EXPECT_EQ(AboutDialogComponent::getArchitectureText(), "x86 64-bit");
#endif
    // Pairs a format name with what must follow the architecture: for VST3 the line ends "x86
    // 64-bit VST3" on x86-64, then comes a blank line. An undefined format adds neither a name nor
    // a trailing space.
    const struct
    {
        juce::String format;
        const char* formatText;
    } cases[] = {
        {AboutDialogComponent::formatName(juce::AudioProcessor::wrapperType_LV2), " LV2\n\n"},
        {AboutDialogComponent::formatName(juce::AudioProcessor::wrapperType_VST3), " VST3\n\n"},
        {AboutDialogComponent::formatName(juce::AudioProcessor::wrapperType_Standalone),
         " Standalone\n\n"},
        {AboutDialogComponent::formatName(juce::AudioProcessor::wrapperType_AudioUnit),
         " Audio Unit\n\n"},
        {"RTAS", " RTAS\n\n"},
        {AboutDialogComponent::formatName(juce::AudioProcessor::wrapperType_Undefined), "\n\n"}};
    for (const auto& c : cases)
    {
        const juce::String text = AboutDialogComponent::makeText(engineVersion(), c.format);
        EXPECT_TRUE(text.startsWith(start + c.formatText)) << text;
        EXPECT_TRUE(text.contains("\n\nWebsite: " VELMORA_MAKER_URL "\nSupport: "
                                  "support@tavrin.example\n\n"))
            << c.formatText;
        // Comparing two booleans checks both directions: the trademark notice is there for VST3
        // and absent for the other formats.
        EXPECT_EQ(text.contains("VST is a registered trademark of Steinberg Media Technologies"),
                  c.format == "VST3")
            << c.formatText;
        for (const char* acknowledged : {"libpng", "zlib", "FreeType", "JUCE"})
            EXPECT_TRUE(text.contains(acknowledged)) << acknowledged;
        EXPECT_FALSE(text.contains("ASIO"));
        // The three faces, each with its notice and a blank line, close the text.
        const int light = text.indexOf("Lato Light: Copyright");
        const int regular = text.indexOf("Lato Regular: Copyright");
        const int semibold = text.indexOf("Lato Semibold: Copyright");
        // indexOf gives -1 for text that is not found, so the chain proves that the three notices
        // are present as well as in order.
        EXPECT_TRUE(0 < light && light < regular && regular < semibold) << text;
        // Cuts out what lies between the face's label and the next blank line; trim removes the
        // space after the colon.
        EXPECT_EQ(text.fromFirstOccurrenceOf("Lato Light:", false, false)
                      .upToFirstOccurrenceOf("\n\n", false, false)
                      .trim(),
                  "Copyright (c) 2010-2014 by tyPoland Lukasz Dziedzic with Reserved Font Name "
                  "\"Lato\". Licensed under the SIL Open Font License, Version 1.1.");
        EXPECT_TRUE(text.endsWith("Version 1.1.\n\n"));
    }
}

TEST(AboutBox, LaysTheLogoOutTopRightAndTheTextBelowIt)
{
    // Declared before the components, so that JUCE is shut down after they are destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    AboutDialogComponent box(engineVersion(), "VST3", twiceAsWideAsHigh());
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(0, 0, 400, 300));
    // A width of 250 at ratio 2 gives a height of 125, and 400 - 10 - 250 puts the left edge at
    // 140.
    EXPECT_EQ(box.getLogo().getBounds(), juce::Rectangle<int>(140, 10, 250, 125));
    TextEntry& text = box.getTextEntry();
    // The logo ends at 10 + 125 = 135 and the text starts 14 pixels below it. It ends at 149 + 147
    // = 296, 4 pixels above the bottom edge.
    EXPECT_EQ(text.getBounds(), juce::Rectangle<int>(10, 149, 380, 147));
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_TRUE(text.isMultiLine());
    EXPECT_EQ(text.getText(), AboutDialogComponent::makeText(engineVersion(), "VST3"));
    EXPECT_NE(text.getScrollBar(), nullptr) << "the acknowledgements scroll";

    const juce::Image image = box.createComponentSnapshot(box.getLocalBounds(), true, 1.0f);
    // This point lies in the margin, left of the logo and above the text, so it shows the box's
    // own background.
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(0xff3e403d));
    EXPECT_EQ(image.getPixelAt(200, 60), juce::Colours::white) << "the logo";

    // The product's own logo keeps its proportions at 250 pixels wide.
    const auto shipped = AboutDialogComponent::create(engineVersion(), "LV2");
    const Svg& logo = shipped->getLogo();
    EXPECT_EQ(logo.getWidth(), 250);
    // The cast drops the fraction, so a logo whose exact height is not a whole number is expected
    // rounded down.
    EXPECT_EQ(logo.getHeight(), static_cast<int>(250 * logo.getAspectRatio()));
    EXPECT_GT(logo.getHeight(), 0);
    EXPECT_EQ(logo.getRight(), 390);
}

// The window is held weakly: the pointer turns null when the window is deleted, and that is how
// the tests learn that it has closed.
class WindowedAboutBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().isHeadless())
            GTEST_SKIP() << "no display: run under scripts/with-display";
    }

    void TearDown() override
    {
        // Also runs after a failed assertion has ended a test early, and closes whatever dialog is
        // still modal. Pumping lets the work queued by the closing run while JUCE is still up.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState(0);
            test::pumpPending();
        }
    }

    /// Shows the box at zoom 1.5 and finds it in its window.
    AboutDialogComponent* show()
    {
        showAboutBox(engineVersion(), 1.5, "VST3");
        test::pumpUntil(
            [this]
            {
                // The cast of a null or unrelated modal component gives null, so the wait goes on
                // until the dialog window itself is modal.
                return (window = dynamic_cast<VEXModalDialogWindow*>(
                            juce::Component::getCurrentlyModalComponent())) != nullptr;
            });
        if (window == nullptr)
            return nullptr;
        // The window's content is a wrapper that carries the zoomed box as its first child. A null
        // result here fails the callers' assertions.
        return dynamic_cast<AboutDialogComponent*>(
            window->getContentComponent()->getChildComponent(0));
    }

    /// A press and release of the left button through the window's peer, as the system's mouse
    /// gives them, at `at` in `target`'s coordinates.
    void click(juce::Component& target, juce::Point<int> at)
    {
        juce::ComponentPeer* peer = window->getPeer();
        ASSERT_NE(peer, nullptr);
        // The peer takes positions relative to the window. The conversion includes the zoom: (20,
        // 40) in the box becomes (30, 60) in the wrapper, plus the wrapper's place in the window.
        const juce::Point<float> position = window->getLocalPoint(&target, at).toFloat();
        const juce::int64 time = juce::Time::currentTimeMillis();
        // Two events make the click: the first has the left button down, the second, 20 ms later,
        // has no button down.
        for (const auto& [mods, when] :
             {std::pair{juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), time},
              {juce::ModifierKeys(), time + 20}})
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, when);
        test::pumpPending();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component::SafePointer<VEXModalDialogWindow> window;
};

TEST_F(WindowedAboutBox, ClosesOnAClickOnItsBackgroundOnly)
{
    AboutDialogComponent* box = show();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(window->getName(), "About Velmora");
    EXPECT_EQ(window->getBackgroundColour(), juce::Colour(kDialogBackground));
    // The unscaled box is 400 by 300; at zoom 1.5 that makes 600 by 450.
    EXPECT_EQ(window->getContentComponent()->getWidth(), 600);
    EXPECT_EQ(window->getContentComponent()->getHeight(), 450);

    // The raw pointer would dangle if a click closed the window, so this weak one is checked
    // before the box is used again.
    const juce::Component::SafePointer<AboutDialogComponent> shown(box);
    click(box->getLogo(), box->getLogo().getLocalBounds().getCentre());
    ASSERT_NE(shown.getComponent(), nullptr) << "the logo takes its own clicks";
    click(box->getTextEntry(), {20, 20});
    ASSERT_NE(shown.getComponent(), nullptr) << "the text takes its own clicks";
    EXPECT_EQ(box->getTextEntry().getEditor(), nullptr) << "the text is read-only";

    // Left of the logo, which starts at x 140, and above the text, which starts at y 149: the
    // click reaches the box itself.
    click(*box, {20, 40});
    EXPECT_TRUE(test::pumpUntil([this] { return window == nullptr; }));
}

TEST_F(WindowedAboutBox, EscapeAndTheCloseButtonCloseIt)
{
    for (const bool escape : {true, false})
    {
        ASSERT_NE(show(), nullptr);
        // Called through the base type; the call is virtual, so the window's own key handling
        // still runs.
        if (escape)
            static_cast<juce::Component*>(window.getComponent())
                ->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        else
            window->closeButtonPressed();
        EXPECT_TRUE(test::pumpUntil([this] { return window == nullptr; })) << escape;
    }
}

} // namespace
} // namespace velmora
