#pragma once

#include "base/resources/resource_holder.h"

#include <juce_events/juce_events.h>

namespace velmora
{

/// Text resources, decoded from exactly the resource's bytes by `textFromBytes` (the factory
/// bank "plugin/default.xml"). A text beyond 2 GiB, more than a juce::String holds, is kept as
/// null.
class StringResourceHolder : public ResourceHolder<juce::String>, public juce::DeletedAtShutdown
{
public:
    /// Reads through `SharedResources`.
    StringResourceHolder();
    explicit StringResourceHolder(ResourceLookup lookup);
    ~StringResourceHolder() override;

    /// Like `get`, but null where `get` throws: for callers that carry on without the text,
    /// such as the factory bank when the packages are missing.
    const juce::String* tryGet(const juce::String& path);

    JUCE_DECLARE_SINGLETON(StringResourceHolder, false)

protected:
    std::unique_ptr<juce::String> create(const ResourceData& data) override;
};

} // namespace velmora
