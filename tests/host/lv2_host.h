#pragma once

#include "tests/host/hosted_plugin.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::host
{

class Lv2World;

/// A port as the bundle declares it.
struct Lv2Port
{
    enum class Kind
    {
        audio,
        atom,
        control
    };

    std::uint32_t index = 0;
    std::string symbol;
    Kind kind = Kind::audio;
    bool isInput = true;
    float defaultValue = 0.0f; // control ports only
};

/// A host parameter: a writable property `<plug-in URI>:<id>` of the plug-in.
struct Lv2Parameter
{
    std::string id;
    std::string name; // its label
    std::string uri;
};

class Lv2Plugin;

/// An LV2 bundle read into a world of its own, in which it must hold exactly
/// one plug-in. Nothing else is loaded from the system's LV2 folders.
class Lv2Bundle
{
public:
    /// `path` is the bundle folder, relative or absolute; throws
    /// std::runtime_error when it cannot be read or holds no plug-in.
    explicit Lv2Bundle(const std::string& path);
    ~Lv2Bundle();

    std::string uri() const;
    std::string name() const;
    std::string maker() const;
    /// The release's revision, e.g. "1.2.3".
    std::string version() const;
    const std::vector<Lv2Port>& ports() const;
    int audioInputs() const;
    int audioOutputs() const;
    const std::vector<Lv2Parameter>& parameters() const;
    std::vector<std::string> requiredFeatures() const;

    /// The features every instance is given.
    static std::vector<std::string> hostFeatures();

    /// A running instance with every port connected; throws
    /// std::runtime_error when the plug-in refuses to instantiate.
    std::unique_ptr<Lv2Plugin> instantiate(double sampleRate, int maxBlockSize) const;

private:
    std::shared_ptr<Lv2World> world_;
};

/// One instance of a bundle's plug-in. Parameters travel as patch:Set
/// messages on the control input at frame 0 of the next block, MIDI as MIDI
/// events on the same port; the plug-in's own patch:Set announcements and
/// MIDI are read back from its control output after every block. The state
/// travels as the Turtle text of a lilv state.
class Lv2Plugin final : public HostedPlugin
{
public:
    Lv2Plugin(std::shared_ptr<Lv2World> world, double sampleRate, int maxBlockSize);
    ~Lv2Plugin() override;

    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    std::string formatName() const override { return "LV2"; }
    int numInputs() const override;
    int numOutputs() const override;
    int maxBlockSize() const override { return maxBlockSize_; }
    double sampleRate() const override { return sampleRate_; }

    std::vector<std::string> parameterNames() const override;
    bool setParameter(std::string_view name, float normalised) override;
    std::optional<float> parameterValue(std::string_view name) const override;
    /// As setParameter, by the parameter's id.
    bool setParameterById(std::string_view id, float normalised);
    /// The id of the parameter with that name, empty when there is none.
    std::string parameterId(std::string_view name) const;

    void sendMidi(MidiEvent event) override;
    std::vector<MidiEvent> takeMidiOutput() override;

    void process(const float* const* inputs, float* const* outputs, int frames) override;

    std::string saveState() override;
    bool restoreState(const std::string& state) override;

private:
    struct Instance;

    const Lv2Parameter* findByName(std::string_view name) const;
    const Lv2Parameter* findById(std::string_view id) const;
    void writeInputEvents(int frames);
    void readOutputEvents();

    std::shared_ptr<Lv2World> world_;
    double sampleRate_;
    int maxBlockSize_;
    std::unique_ptr<Instance> instance_;

    std::map<std::string, float> pendingValues_; // by parameter URI
    std::map<std::string, float> knownValues_;   // by parameter URI
    std::vector<MidiEvent> pendingMidi_;
    std::vector<MidiEvent> midiOutput_;
};

} // namespace velmora::host
