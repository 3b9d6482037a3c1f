/*
 * Turns resource bytes into pictures through `decodePng`, answering bad data with an image object
 * that is null inside rather than with a null pointer.
 */
#include "ui/resources/image_resource_holder.h"

#include "ui/resources/png_decoder.h"

namespace velmora
{

JUCE_IMPLEMENT_SINGLETON(ImageResourceHolder)

ImageResourceHolder::ImageResourceHolder() : ImageResourceHolder(sharedResourceLookup()) {}

ImageResourceHolder::ImageResourceHolder(ResourceLookup lookup) : ResourceHolder(std::move(lookup))
{
}

ImageResourceHolder::~ImageResourceHolder()
{
    clearSingletonInstance();
}

std::unique_ptr<juce::Image> ImageResourceHolder::create(const ResourceData& data)
{
    // Such short data, an empty resource included, never reaches the decoder.
    if (data.size <= 4)
        return std::make_unique<juce::Image>();
    return std::make_unique<juce::Image>(decodePng(data.data, data.size));
}

} // namespace velmora
