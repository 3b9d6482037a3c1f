#pragma once

#include "base/resources/resource_holder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// SVG documents from the resource packages, each parsed once into a drawable tree. Message
/// thread (the drawables are components).
/// The largest number, in magnitude, that an SVG resource may hold (coordinates, sizes, view
/// boxes): the product's icons stay below 200.
inline constexpr double kMaxSvgNumber = 1000.0;

class SvgResourceHolder : public ResourceHolder<juce::DrawableComposite>,
                          public juce::DeletedAtShutdown
{
public:
    /// Reads through `SharedResources`.
    SvgResourceHolder();
    explicit SvgResourceHolder(ResourceLookup lookup);
    ~SvgResourceHolder() override;

    /// A new copy of the drawable at `path`, owned by the caller (components that draw an
    /// icon keep one); null when the resource is no SVG document. Throws like `get`.
    std::unique_ptr<juce::Drawable> createCopy(const juce::String& path);

    JUCE_DECLARE_SINGLETON(SvgResourceHolder, false)

protected:
    /// The SVG document's drawable; null for data that is not an SVG document, or not one that
    /// JUCE draws safely. The text is read through the project's safe XML reader; nested
    /// documents, "use" and "image" elements (pictures would reach JUCE's image readers, which
    /// crash on a damaged PNG), transforms other than translations, view boxes smaller than
    /// one unit, path data outside the SVG grammar and numbers beyond `kMaxSvgNumber` are
    /// refused: JUCE's drawables keep their
    /// bounds in integers and overflow them.
    std::unique_ptr<juce::DrawableComposite> create(const ResourceData& data) override;
};

} // namespace velmora
