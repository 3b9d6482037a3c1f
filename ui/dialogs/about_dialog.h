#pragma once

#include "ui/views/svg.h"
#include "ui/views/text_entry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// The About box: the logo in the top-right corner and, below it, a read-only text with the
/// product's version, the versions of the interface framework and of the audio engine, the
/// processor architecture and plug-in format of this build, the maker's contact lines and the
/// acknowledgements. A click on its background (not on the logo or the text) closes the dialog
/// window holding it with result 1. Message thread.
class AboutDialogComponent final : public juce::Component
{
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    static constexpr int kLogoWidth = 250;
    static constexpr juce::uint32 kBackground = 0xff3e403d;
    static constexpr juce::uint32 kTextColour = 0xfff0f0f0;

    /// The box with the logo "plugin/logo.svg" of the SVG cache. `engineVersion` is the
    /// engine's own version text; `format` names the plug-in format this build runs in (see
    /// formatName), empty outside one. Throws
    /// std::runtime_error ("Could not find file …") when the logo is missing.
    static std::unique_ptr<AboutDialogComponent> create(const juce::String& engineVersion,
                                                        const juce::String& format);

    /// `logo` may be null (nothing is drawn and the logo has no height).
    AboutDialogComponent(const juce::String& engineVersion, const juce::String& format,
                         std::unique_ptr<juce::Drawable> logo);
    ~AboutDialogComponent() override;

    /// The box's text for that engine version and format.
    static juce::String makeText(const juce::String& engineVersion, const juce::String& format);
    /// What the box calls a JUCE wrapper's format: "Audio Unit" for JUCE's "AU", an empty text
    /// outside a wrapper, and JUCE's own description ("LV2", "VST3", "Standalone") otherwise.
    static juce::String formatName(juce::AudioProcessor::WrapperType wrapper);
    /// What the box calls the processor this build runs on: "x86 64-bit", "x86 32-bit",
    /// "ARM 64-bit" or "unknown".
    static juce::String getArchitectureText();

    Svg& getLogo() noexcept { return logo_; }
    TextEntry& getTextEntry() noexcept { return text_; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    Svg logo_;
    TextEntry text_;
};

/// Shows the About box as a modal dialog titled "About Velmora" (the kit's grey background,
/// Escape and the close button close it) at the editor's zoom `uiScale`, and returns at once.
/// A missing logo is reported in a warning alert instead. Message thread.
void showAboutBox(const juce::String& engineVersion, double uiScale,
                  const juce::String& format =
                      AboutDialogComponent::formatName(juce::PluginHostType::getPluginLoadedAs()));

} // namespace velmora
