#pragma once

#include "base/resources/shared_resources.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora
{

/// The product's three typefaces, Light, Regular and Semibold, from "plugin/Font-Light.ttf",
/// "plugin/Font-Regular.ttf" and "plugin/Font-Semibold.ttf", each made once on first use. Any
/// thread.
class FontHolder : public juce::DeletedAtShutdown
{
public:
    /// The height of every font handed out; callers set another where they need one.
    static constexpr float kHeight = 11.5f;

    /// Reads through `SharedResources`.
    FontHolder();
    explicit FontHolder(ResourceLookup lookup);
    ~FontHolder() override;

    /// A font on the face at height `kHeight`. Throws std::runtime_error ("Could not find file
    /// …") when the font file is missing, and "Could not read font " with the path when it
    /// holds no face that FreeType opens; the next call tries again.
    juce::Font getLight();
    juce::Font getRegular();
    juce::Font getSemibold();

    JUCE_DECLARE_SINGLETON(FontHolder, false)

private:
    juce::Font fontOn(juce::Typeface::Ptr& face, const char* path);

    ResourceLookup lookup_;
    juce::CriticalSection lock_;
    juce::Typeface::Ptr light_;
    juce::Typeface::Ptr regular_;
    juce::Typeface::Ptr semibold_;

    JUCE_DECLARE_NON_COPYABLE(FontHolder)
};

/// `face` (`&FontHolder::getRegular`, …) of the shared holder, or JUCE's default font at
/// `FontHolder::kHeight` when the face's file is missing: for components, which draw with some
/// font rather than throw. Message thread.
juce::Font sharedFontOrDefault(juce::Font (FontHolder::*face)());

} // namespace velmora
