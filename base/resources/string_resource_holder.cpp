/*
 * Serves text resources as strings: the lookup passed in supplies the bytes, and `create` decodes
 * them.
 */
#include "base/resources/string_resource_holder.h"

#include "base/xml/xml_text.h"

#include <limits>
#include <stdexcept>

namespace velmora
{

JUCE_IMPLEMENT_SINGLETON(StringResourceHolder)

StringResourceHolder::StringResourceHolder() : StringResourceHolder(sharedResourceLookup()) {}

StringResourceHolder::StringResourceHolder(ResourceLookup lookup)
    : ResourceHolder(std::move(lookup))
{
}

StringResourceHolder::~StringResourceHolder()
{
    // JUCE's shutdown may delete this object directly, so the singleton pointer must be reset here
    // or it would dangle.
    clearSingletonInstance();
}

const juce::String* StringResourceHolder::tryGet(const juce::String& path)
{
    try
    {
        return get(path);
    }
    catch (const std::runtime_error&)
    {
        // Other exceptions, such as std::bad_alloc, still reach the caller.
        return nullptr;
    }
}

std::unique_ptr<juce::String> StringResourceHolder::create(const ResourceData& data)
{
    // `textFromBytes` can answer oversized input with an empty string; null keeps that apart from
    // an empty resource.
    if (data.size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr; // beyond what a juce::String can take
    return std::make_unique<juce::String>(textFromBytes(data.data, data.size));
}

} // namespace velmora
