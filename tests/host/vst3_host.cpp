/*
 * Loads a VST3 bundle through JUCE's hosting classes and converts between the host's XML container
 * and the plug-in's own state block inside it. Loading first asks for the bundle's description and
 * wraps the instance made from it. What containerFor() builds is what restoreState() accepts, and
 * pluginState() goes the other way. A bundle that cannot be used throws, while a state that cannot
 * be read gives false or an empty string.
 */
#include "tests/host/vst3_host.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace velmora::host
{
namespace
{

juce::String absolute(const std::string& path)
{
    // JUCE's file class expects absolute paths, so a relative one is resolved against the working
    // directory.
    return std::filesystem::absolute(path).lexically_normal().string();
}

} // namespace

juce::PluginDescription Vst3Plugin::describe(const std::string& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, absolute(bundle));
    if (found.isEmpty())
        throw std::runtime_error("no VST3 plug-in in " + bundle);
    // Returned as a copy, because found owns the descriptions and deletes them when this function
    // ends.
    return *found.getFirst();
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::load(const std::string& bundle)
{
    juce::VST3PluginFormat format;
    juce::String error;
    // The rate and block size are placeholders until prepare().
    auto instance = format.createInstanceFromDescription(describe(bundle), 44100.0, 512, error);
    if (instance == nullptr)
        throw std::runtime_error("cannot load " + bundle + ": " + error.toStdString());
    return std::make_unique<Vst3Plugin>(std::move(instance));
}

bool Vst3Plugin::restoreState(const std::string& state)
{
    const auto size = static_cast<int>(state.size());
    // JUCE's host wraps the plug-in's own state in an XML container.
    const auto container = juce::AudioProcessor::getXmlFromBinary(state.data(), size);
    if (container == nullptr || !container->hasTagName("VST3PluginState"))
        return false;
    return JuceHostedPlugin::restoreState(state);
}

std::string Vst3Plugin::pluginState(const std::string& container)
{
    const auto head = juce::AudioProcessor::getXmlFromBinary(container.data(),
                                                             static_cast<int>(container.size()));
    const juce::XmlElement* component =
        head == nullptr ? nullptr : head->getChildByName("IComponent");
    juce::MemoryBlock block;
    if (component == nullptr || !block.fromBase64Encoding(component->getAllSubText()))
        return {};
    std::string state(static_cast<const char*>(block.getData()), block.getSize());

    // The wrapper's trailer: 8 zero bytes, its data, the data's size in 8 bytes, the marker.
    const std::string marker = "JUCEPrivateData";
    // A block without the marker has no trailer and is returned whole. The 16 bytes are the zeros
    // and the size field, the least a trailer holds besides its marker.
    if (state.size() < marker.size() + 16 || !state.ends_with(marker))
        return state;
    // The size stands just before the 15-character marker and is copied out because it need not be
    // aligned. Private data of 10 bytes makes a trailer of 8 + 10 + 8 + 15 = 41 bytes.
    std::uint64_t privateSize = 0;
    std::memcpy(&privateSize, state.data() + state.size() - marker.size() - 8, 8);
    const std::uint64_t trailer = 8 + privateSize + 8 + marker.size();
    if (trailer > state.size())
        return {};
    state.resize(state.size() - trailer);
    return state;
}

std::string Vst3Plugin::containerFor(const std::string& state)
{
    // The tag has to be the one restoreState() checks, and the child's name the one pluginState()
    // looks up.
    juce::XmlElement head("VST3PluginState");
    head.createNewChildElement("IComponent")
        ->addTextElement(juce::MemoryBlock(state.data(), state.size()).toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(head, block);
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

} // namespace velmora::host
