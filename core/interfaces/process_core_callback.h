#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

class ModifiedFlag;

/// The processor's services for widgets and the editor. Message thread; the engine's figures
/// are read without a lock and may be a block old.
class ProcessCoreCallback
{
public:
    virtual ~ProcessCoreCallback() = default;

    virtual juce::String getEngineVersion() const = 0;
    /// The share of the block's time that the engine used, 0..1 and more when it overran.
    virtual float getCpuLoad() const = 0;
    virtual int getActiveVoiceCount() const = 0;
    virtual ModifiedFlag* getModifiedFlag() = 0;
};

} // namespace velmora
