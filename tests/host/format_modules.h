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

/// An instance of the Audio Unit module, driven as an offline host would, from one thread.
/// Its parameters are in display units; the HostedPlugin calls take normalised values and
/// map them onto the display range, which is linear (or indexed) for every parameter of this
/// plug-in.
class AuPlugin final : public HostedPlugin
{
public:
    /// Opens and initialises an instance; throws std::runtime_error when the module refuses.
    AuPlugin(int inputs, int outputs, double sampleRate, int maxBlockSize);
    ~AuPlugin() override;

    const au::Interface& entry() const { return entry_; }
    au::Instance* instance() const { return instance_; }

    std::string formatName() const override { return "AU"; }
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
    /// The plug-in's state block from the instance's class info.
    std::string saveState() override;
    /// Restores a class info that holds `state` as the plug-in's state block.
    bool restoreState(const std::string& state) override;

private:
    std::optional<au::ParameterInfo> info(std::string_view name, au::ParameterId& id) const;

    const au::Interface& entry_;
    au::Instance* instance_ = nullptr;
    int inputs_;
    int outputs_;
    double sampleRate_;
    int maxBlockSize_;
};

/// An instance of the RTAS module, driven as an offline host would, from one thread. Its
/// parameters are JUCE's normalised ones.
class RtasPlugin final : public HostedPlugin
{
public:
    /// Opens and initialises an instance; throws std::runtime_error when the module refuses.
    RtasPlugin(int inputs, int outputs, double sampleRate, int maxBlockSize);
    ~RtasPlugin() override;

    const rtas::Interface& entry() const { return entry_; }
    rtas::Instance* instance() const { return instance_; }

    std::string formatName() const override { return "RTAS"; }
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
    /// The 'juce' chunk.
    std::string saveState() override;
    bool restoreState(const std::string& state) override;

private:
    std::optional<std::uint32_t> indexOf(std::string_view name) const;

    const rtas::Interface& entry_;
    rtas::Instance* instance_ = nullptr;
    int inputs_;
    int outputs_;
    double sampleRate_;
    int maxBlockSize_;
};

} // namespace velmora::host
