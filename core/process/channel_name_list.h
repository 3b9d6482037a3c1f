#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora
{

/// The names the host shows for a side's channels, in channel order, each marked when it is
/// one half of a stereo pair. Filled once by the process object while the processor is being
/// constructed; read on the message thread afterwards.
class ChannelNameList
{
public:
    void add(const juce::String& name, bool stereoPair) { entries_.push_back({name, stereoPair}); }

    int size() const noexcept { return static_cast<int>(entries_.size()); }
    /// Empty at or beyond the count.
    juce::String getName(int index) const
    {
        return contains(index) ? entries_[static_cast<std::size_t>(index)].name : juce::String();
    }
    /// False at or beyond the count.
    bool isStereoPair(int index) const noexcept
    {
        return contains(index) && entries_[static_cast<std::size_t>(index)].stereoPair;
    }

private:
    struct Entry
    {
        juce::String name;
        bool stereoPair;
    };

    bool contains(int index) const noexcept { return index >= 0 && index < size(); }

    std::vector<Entry> entries_;
};

} // namespace velmora
