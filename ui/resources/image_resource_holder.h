#pragma once

#include "base/resources/resource_holder.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora
{

/// Pictures (PNG) from the resource packages, each decoded once by `decodePng`. A resource
/// that is no undamaged PNG, or of 4 bytes or fewer, gives a null image. Any thread.
class ImageResourceHolder : public ResourceHolder<juce::Image>, public juce::DeletedAtShutdown
{
public:
    /// Reads through `SharedResources`.
    ImageResourceHolder();
    explicit ImageResourceHolder(ResourceLookup lookup);
    ~ImageResourceHolder() override;

    JUCE_DECLARE_SINGLETON(ImageResourceHolder, false)

protected:
    std::unique_ptr<juce::Image> create(const ResourceData& data) override;
};

} // namespace velmora
