#pragma once

#include "base/broadcasters/broadcaster.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora
{

/// Program data beyond the parameters, carried in the program document as one child element
/// named by the provider. Its broadcaster announces that the data changed.
///
/// Message thread.
class PresetExtension
{
public:
    /// `name` is the element name of the provider's child; `broadcasterId` tells its listeners
    /// which broadcaster fired.
    explicit PresetExtension(juce::String name, int broadcasterId = 0)
        : name_(std::move(name)), changed_(broadcasterId)
    {
    }
    virtual ~PresetExtension() = default;

    PresetExtension(const PresetExtension&) = delete;
    PresetExtension& operator=(const PresetExtension&) = delete;

    const juce::String& getName() const noexcept { return name_; }
    Broadcaster& getBroadcaster() noexcept { return changed_; }

    /// Fills the (empty) child; false when there is nothing to store.
    virtual bool write(juce::XmlElement& child) = 0;
    virtual void read(const juce::XmlElement& child) = 0;
    /// Back to the default data.
    virtual void reset() = 0;

private:
    juce::String name_;
    Broadcaster changed_;
};

/// The processor's ordered list of preset extensions. The providers are not owned and must
/// outlive the list. The product registers none.
///
/// Message thread.
class PresetExtensionList
{
public:
    void add(PresetExtension& extension) { extensions_.push_back(&extension); }
    int size() const noexcept { return static_cast<int>(extensions_.size()); }

    /// Adds to `program`, in order, the child of every provider that writes something.
    void writeAll(juce::XmlElement& program) const;
    /// Resets every provider, lets each whose child exists in `program` read it, then has every
    /// provider announce the change.
    void readAll(const juce::XmlElement& program) const;
    /// Resets every provider, then has every provider announce the change.
    void resetAll() const;

private:
    std::vector<PresetExtension*> extensions_;
};

} // namespace velmora
