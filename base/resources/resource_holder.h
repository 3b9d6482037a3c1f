#pragma once

#include "base/resources/shared_resources.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <utility>

namespace velmora
{

/// A cache of objects of type T made from resources, one per path, each made on the first
/// request and kept until the holder is deleted. Any thread: requests are serialised by the
/// holder's lock.
template <typename T> class ResourceHolder
{
public:
    explicit ResourceHolder(ResourceLookup lookup) : lookup_(std::move(lookup)) {}
    virtual ~ResourceHolder() = default;

    /// The object made from the resource at `path`, owned by the holder. A resource that
    /// `create` turns into null stays null without being tried again. Throws the lookup's
    /// std::runtime_error ("Could not find file …") and then caches nothing.
    const T* get(const juce::String& path)
    {
        const juce::ScopedLock lock(lock_);
        if (const auto cached = cache_.find(path); cached != cache_.end())
            return cached->second.get();
        std::unique_ptr<T> made = create(lookup_(path));
        return cache_.emplace(path, std::move(made)).first->second.get();
    }

protected:
    /// A new object decoded from `data`, or null when the data holds none.
    virtual std::unique_ptr<T> create(const ResourceData& data) = 0;

private:
    ResourceLookup lookup_;
    juce::CriticalSection lock_;
    std::map<juce::String, std::unique_ptr<T>> cache_;

    JUCE_DECLARE_NON_COPYABLE(ResourceHolder)
};

} // namespace velmora
