/*
 * Builds the product's information box and shows it as a modal dialog. showAboutBox has create
 * fetch and recolour the logo, then hands the finished component to showModalDialog; a failure in
 * create ends in a warning alert instead. The text is put together once, in the constructor, from
 * fixed strings, the engine version and the format name. After that the box holds no changing
 * state: resized places the logo and the text, and a click on the background ends the dialog.
 */
#include "ui/dialogs/about_dialog.h"

#include "ui/dialogs/alerts.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/resources/drawable_finder.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/svg_resource_holder.h"

#include <algorithm>
#include <exception>

#ifndef VELMORA_MAKER_URL
// A build may define this macro itself, and this default then gives way; the value has to be
// something that can be appended to a juce::String.
#define VELMORA_MAKER_URL "https://tavrin.example"
#endif

namespace velmora
{
namespace
{

constexpr const char* kProductVersion = "1.7.3";
constexpr const char* kSupportAddress = "support@tavrin.example";
constexpr const char* kLogoPath = "plugin/logo.svg";
constexpr int kMargin = 10;

// The notices the three faces of the resource package carry in their own name tables.
constexpr const char* kFaceNotice =
    "Copyright (c) 2010-2014 by tyPoland Lukasz Dziedzic with Reserved Font Name \"Lato\". "
    "Licensed under the SIL Open Font License, Version 1.1.";

// The leading space belongs to the format, so the line reads "Architecture x86 64-bit VST3" with
// one and ends cleanly at "64-bit" without.
juce::String formatText(const juce::String& format)
{
    // Outside a wrapper (a test, a tool) there is no format to name.
    return format.isEmpty() ? juce::String() : " " + format;
}

} // namespace

std::unique_ptr<AboutDialogComponent>
AboutDialogComponent::create(const juce::String& engineVersion, const juce::String& format)
{
    // The name is drawn for the light panel; on the box's dark ground it takes the text's
    // colour.
    auto logo = SvgResourceHolder::getInstance()->createCopy(kLogoPath);
    drawablefinder::FillGroupAction light{juce::Colour(kTextColour)};
    drawablefinder::applyToNamed(logo.get(), "name", light);
    return std::make_unique<AboutDialogComponent>(engineVersion, format, std::move(logo));
}

AboutDialogComponent::AboutDialogComponent(const juce::String& engineVersion,
                                           const juce::String& format,
                                           std::unique_ptr<juce::Drawable> logo)
    : logo_(std::move(logo))
{
    text_.setReadOnly(true);
    text_.setMultiLine(true);
    text_.setText(makeText(engineVersion, format), false);
    text_.setFont(sharedFontOrDefault(&FontHolder::getRegular));
    text_.setJustification(juce::Justification::centredLeft);
    text_.setTextColour(juce::Colour(kTextColour));
    addAndMakeVisible(text_);
    // The height follows from the fixed width: a ratio of 0.2 gives 250 * 0.2 = 50 pixels. This
    // must come before setSize below, which calls resized at once, and resized reads the logo's
    // height to place the text.
    logo_.setSize(kLogoWidth, static_cast<int>(kLogoWidth * logo_.getAspectRatio()));
    addAndMakeVisible(logo_);
    setSize(kWidth, kHeight);
}

AboutDialogComponent::~AboutDialogComponent() = default;

// Chosen when compiling, not when running: an x86-64 build run through translation on an ARM
// machine still says "x86 64-bit".
juce::String AboutDialogComponent::getArchitectureText()
{
#if defined(__x86_64__)
    return "x86 64-bit";
#elif defined(__i386__)
    return "x86 32-bit";
#elif defined(__aarch64__)
    return "ARM 64-bit";
#else
    return "unknown";
#endif
}

juce::String AboutDialogComponent::formatName(juce::AudioProcessor::WrapperType wrapper)
{
    // Tested first because JUCE's own description of this value is not empty, and formatText
    // relies on an empty text to leave the format out.
    if (wrapper == juce::AudioProcessor::wrapperType_Undefined)
        return {};
    if (wrapper == juce::AudioProcessor::wrapperType_AudioUnit)
        return "Audio Unit";
    return juce::AudioProcessor::getWrapperTypeDescription(wrapper);
}

juce::String AboutDialogComponent::makeText(const juce::String& engineVersion,
                                            const juce::String& format)
{
    juce::String text;
    text << "Version " << kProductVersion << "\n";
    // The interface engine's version is part of the literal; only the audio engine's varies with
    // the caller.
    text << "Interface engine 1.29.7 \nAudio engine " << engineVersion;
    text << "\nArchitecture " << getArchitectureText() << formatText(format) << "\n\n";

    text << "Website: " << VELMORA_MAKER_URL << "\n";
    text << "Support: " << kSupportAddress << "\n\n";

    // The sign is given as UTF-8 bytes through CharPointer_UTF8, since a juce::String made from a
    // plain char pointer expects ASCII.
    text << juce::String(juce::CharPointer_UTF8("\xc2\xa9"))
         << " 2026 Tavrin. Velmora is free software under the GNU General Public License, "
            "version 3, and comes with no warranty.\n\n";
    // An exact match with JUCE's description of the wrapper, which formatName passes on unchanged.
    if (format == "VST3")
        text << "VST is a registered trademark of Steinberg Media Technologies GmbH.\n";
    text << "This software is based in part on the work of the libpng, zlib and FreeType "
            "projects, and it is built with the JUCE framework.\n\n";

    // The names are a fixed list, not read from FontHolder, so a change of faces there has to be
    // repeated here.
    for (const char* face : {"Lato Light", "Lato Regular", "Lato Semibold"})
        text << face << ": " << kFaceNotice << "\n\n";
    return text;
}

void AboutDialogComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kBackground));
}

void AboutDialogComponent::resized()
{
    const juce::Rectangle<int> r = getLocalBounds();
    logo_.setTopRightPosition(r.getRight() - kMargin, r.getY() + kMargin);
    // With a logo 50 high in the 300 high box, top is 50 + 20 = 70, so the text starts at 74 and
    // is 300 - 70 - 8 = 222 high, leaving 4 pixels below it. The limits here and below keep the
    // sizes from going negative in a very small box.
    const int top = std::min(r.getHeight(), logo_.getHeight() + 2 * kMargin);
    text_.setBounds(r.getX() + kMargin, r.getY() + top + 4, std::max(r.getWidth() - 2 * kMargin, 0),
                    std::max(r.getHeight() - top - 8, 0));
}

void AboutDialogComponent::mouseUp(const juce::MouseEvent&)
{
    if (juce::DialogWindow* window = findAncestorDialogWindow(this))
        window->exitModalState(1);
}

void showAboutBox(const juce::String& engineVersion, double uiScale, const juce::String& format)
{
    // Declared outside the try block so that the box outlives it; only the creation is guarded,
    // not the showing.
    std::unique_ptr<AboutDialogComponent> box;
    try
    {
        box = AboutDialogComponent::create(engineVersion, format);
    }
    catch (const std::exception& error)
    {
        showOkAlert(kWarningIcon, error.what());
        return;
    }
    showModalDialog("About Velmora", std::move(box), nullptr, juce::Colour(kDialogBackground), true,
                    kCloseButtonOnly, uiScale);
}

} // namespace velmora
