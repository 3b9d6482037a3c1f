#pragma once

#include "core/plugin_core.h"
#include "plugin/au/au_extensions.h"
#include "plugin/format_instance.h"

#include <memory>

namespace velmora::au
{

/// The Audio Unit module's processor: PluginCore with AUExtensions, answered from the parameter
/// store in display units. No other bundle's processor has the interface.
class AUPluginCore final : public PluginCore, public AUExtensionsDisplayDefault
{
public:
    /// As PluginCore.
    explicit AUPluginCore(std::unique_ptr<AlertSink> alerts = nullptr,
                          EditorMaker makeEditor = nullptr);

    float getMinimum(int index) const override;
    float getMaximum(int index) const override;
    juce::String getUnitLabel(int index) const override;
    juce::String getScalingName(int index) const override;
    /// Serves both interfaces: AUExtensions' step text is GetParameterValue's.
    juce::String getStepText(int index, int step) const override;
    float getDisplayValue(int index) const override;
    void setDisplayValue(int index, float displayValue) override;

private:
    float getDisplayDefault(int index) const override;

    ParameterManager& store_;
};

/// Makes the Audio Unit module's processor, with the alerts and editor of every bundle.
std::unique_ptr<juce::AudioProcessor> createAudioUnitFilter();

/// The Audio Unit module's instances: JUCE's Audio Unit wrapper type, "Audio Unit" in the
/// About box, and the processor with AUExtensions.
inline constexpr ModuleFormat kAudioUnitFormat{juce::AudioProcessor::wrapperType_AudioUnit,
                                               "Audio Unit", &createAudioUnitFilter};

} // namespace velmora::au
