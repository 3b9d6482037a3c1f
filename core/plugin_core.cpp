#include "core/plugin_core.h"

namespace velmora
{

PluginCore::PluginCore()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
}

PluginCore::~PluginCore() = default;

void PluginCore::prepareToPlay(double, int) {}

bool PluginCore::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const int in = layouts.getMainInputChannels();
    const int out = layouts.getMainOutputChannels();
    return (in == 1 && out == 1) || (in == 1 && out == 2) || (in == 2 && out == 2);
}

void PluginCore::processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
{
    midi.clear();
}

} // namespace velmora
