#pragma once

#include "plugin/au/au_entry.h"
#include "plugin/rtas/rtas_entry.h"
#include "tests/host/hosted_plugin.h"

#include <memory>
#include <string>

namespace velmora::host
{

/// The built Audio Unit and RTAS modules and their bundles, as the build passes them in.
std::string auModulePath();
std::string rtasModulePath();

/// The entry table that a module exports under `symbol`; the module stays loaded for the rest
/// of the process. Throws std::runtime_error when it cannot be loaded or lacks the symbol.
template <typename Interface>
const Interface& loadEntry(const std::string& module, const char* symbol);

/// An instance of a format module whose entry table is `Interface` (au::Interface or
/// rtas::Interface), opened and initialised at construction and driven as an offline host
/// would, from one thread.
template <typename Interface> class ModulePlugin final : public HostedPlugin
{
public:
    using Instance = typename Interface::Instance;

    /// Loads the module, opens an instance and initialises it; throws std::runtime_error when
    /// the module cannot be loaded, opens no instance or refuses the layout.
    ModulePlugin(int inputs, int outputs, double sampleRate, int maxBlockSize);
    ~ModulePlugin() override;
    ModulePlugin(const ModulePlugin&) = delete;
    ModulePlugin& operator=(const ModulePlugin&) = delete;

    const Interface& entry() const { return entry_; }
    Instance* instance() const { return instance_; }

    std::string formatName() const override;
    int numInputs() const override { return inputs_; }
    int numOutputs() const override { return outputs_; }
    int maxBlockSize() const override { return maxBlockSize_; }
    double sampleRate() const override { return sampleRate_; }

    std::vector<std::string> parameterNames() const override;
    bool setParameter(std::string_view name, float normalised) override;
    std::optional<float> parameterValue(std::string_view name) const override;
    void sendMidi(MidiEvent event) override;
    std::vector<MidiEvent> takeMidiOutput() override { return {}; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;
    std::string saveState() override;
    bool restoreState(const std::string& state) override;

private:
    const Interface& entry_;
    int inputs_;
    int outputs_;
    double sampleRate_;
    int maxBlockSize_;
    Instance* instance_ = nullptr;
};

/// The Audio Unit module. Its parameters are in display units; the HostedPlugin calls take
/// normalised values and map them onto the display range, which is linear (or indexed) for
/// every parameter of this plug-in. Its state is the plug-in's block under kPluginStateKey of
/// the instance's class info.
using AuPlugin = ModulePlugin<au::Interface>;
/// The RTAS module. Its parameters are JUCE's normalised ones; its state is the 'juce' chunk.
using RtasPlugin = ModulePlugin<rtas::Interface>;

extern template class ModulePlugin<au::Interface>;
extern template class ModulePlugin<rtas::Interface>;

} // namespace velmora::host
