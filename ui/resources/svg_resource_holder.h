#pragma once

#include "base/resources/resource_holder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// SVG documents from the resource packages, each parsed once into a drawable tree. Message
/// thread (the drawables are components).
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
    /// The SVG document's drawable; null for data that is not an SVG document. The text is
    /// read through the project's safe XML reader, and pictures are never handed to JUCE's
    /// image readers (which crash on a damaged PNG).
    std::unique_ptr<juce::DrawableComposite> create(const ResourceData& data) override;
};

} // namespace velmora
