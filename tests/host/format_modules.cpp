#include "tests/host/format_modules.h"

#include <dlfcn.h>

#include <cmath>
#include <stdexcept>

namespace velmora::host
{

std::string auModulePath()
{
    return VELMORA_AU_MODULE;
}

std::string rtasModulePath()
{
    return VELMORA_RTAS_MODULE;
}

template <typename Interface>
const Interface& loadEntry(const std::string& module, const char* symbol)
{
    // Never closed: the module's own JUCE keeps threads and singletons until the process ends.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("cannot load " + module + ": " + ::dlerror());
    using Entry = const Interface* (*)();
    auto* entry = reinterpret_cast<Entry>(::dlsym(handle, symbol));
    if (entry == nullptr)
        throw std::runtime_error(module + " exports no " + symbol);
    const Interface* table = entry();
    if (table == nullptr || table->version != Interface::kVersion)
        throw std::runtime_error(module + " has another interface version");
    return *table;
}

template const au::Interface& loadEntry<au::Interface>(const std::string&, const char*);
template const rtas::Interface& loadEntry<rtas::Interface>(const std::string&, const char*);

namespace
{

template <typename Instance, typename Interface>
Instance* openInstance(const Interface& entry, int inputs, int outputs, double sampleRate,
                       int maxBlockSize)
{
    Instance* instance = entry.open();
    if (instance == nullptr)
        throw std::runtime_error("the module opens no instance");
    if (entry.initialize(instance, sampleRate, static_cast<std::uint32_t>(maxBlockSize),
                         static_cast<std::uint32_t>(inputs),
                         static_cast<std::uint32_t>(outputs)) != 0)
    {
        entry.close(instance);
        throw std::runtime_error("the module refuses the layout");
    }
    return instance;
}

} // namespace

// AuPlugin ------------------------------------------------------------------------------------

AuPlugin::AuPlugin(int inputs, int outputs, double sampleRate, int maxBlockSize)
    : entry_(loadEntry<au::Interface>(auModulePath(), "VelmoraAUEntry")),
      instance_(openInstance<au::Instance>(entry_, inputs, outputs, sampleRate, maxBlockSize)),
      inputs_(inputs), outputs_(outputs), sampleRate_(sampleRate), maxBlockSize_(maxBlockSize)
{
}

AuPlugin::~AuPlugin()
{
    entry_.close(instance_);
}

std::vector<std::string> AuPlugin::parameterNames() const
{
    std::vector<std::string> names;
    au::ParameterInfo info;
    for (au::ParameterId id = 0;
         entry_.getParameterInfo(instance_, au::Scope::global, id, &info) == au::kNoError; ++id)
        names.push_back(info.cfName.value_or(""));
    return names;
}

std::optional<au::ParameterInfo> AuPlugin::info(std::string_view name, au::ParameterId& id) const
{
    au::ParameterInfo info;
    for (id = 0; entry_.getParameterInfo(instance_, au::Scope::global, id, &info) == au::kNoError;
         ++id)
        if (info.cfName == name)
            return info;
    return std::nullopt;
}

bool AuPlugin::setParameter(std::string_view name, float normalised)
{
    au::ParameterId id = 0;
    const auto found = info(name, id);
    if (!found)
        return false;
    float display = found->minValue + normalised * (found->maxValue - found->minValue);
    if (found->unit == au::Unit::indexed)
        display = std::round(display);
    return entry_.setParameter(instance_, id, au::Scope::global, 0, display, 0) == au::kNoError;
}

std::optional<float> AuPlugin::parameterValue(std::string_view name) const
{
    au::ParameterId id = 0;
    const auto found = info(name, id);
    float display = 0.0f;
    if (!found || entry_.getParameter(instance_, id, au::Scope::global, 0, &display) != 0)
        return std::nullopt;
    return (display - found->minValue) / (found->maxValue - found->minValue);
}

void AuPlugin::sendMidi(MidiEvent event)
{
    event.bytes.resize(3);
    entry_.midiEvent(instance_, event.bytes[0], event.bytes[1], event.bytes[2],
                     static_cast<std::uint32_t>(event.frame));
}

void AuPlugin::process(const float* const* inputs, float* const* outputs, int frames)
{
    if (entry_.render(instance_, static_cast<std::uint32_t>(frames), inputs, outputs) != 0)
        throw std::runtime_error("the Audio Unit refuses to render");
}

std::string AuPlugin::saveState()
{
    au::ClassInfo classInfo;
    if (entry_.saveState(instance_, &classInfo) != au::kNoError)
        throw std::runtime_error("the Audio Unit saves no state");
    return classInfo[au::kPluginStateKey];
}

bool AuPlugin::restoreState(const std::string& state)
{
    const au::ClassInfo classInfo{{au::kPluginStateKey, state}};
    return entry_.restoreState(instance_, &classInfo) == au::kNoError;
}

// RtasPlugin ----------------------------------------------------------------------------------

RtasPlugin::RtasPlugin(int inputs, int outputs, double sampleRate, int maxBlockSize)
    : entry_(loadEntry<rtas::Interface>(rtasModulePath(), "VelmoraRTASEntry")),
      instance_(openInstance<rtas::Instance>(entry_, inputs, outputs, sampleRate, maxBlockSize)),
      inputs_(inputs), outputs_(outputs), sampleRate_(sampleRate), maxBlockSize_(maxBlockSize)
{
}

RtasPlugin::~RtasPlugin()
{
    entry_.close(instance_);
}

std::vector<std::string> RtasPlugin::parameterNames() const
{
    std::vector<std::string> names(entry_.parameterCount(instance_));
    for (std::uint32_t i = 0; i < names.size(); ++i)
        entry_.parameterName(instance_, i, &names[i]);
    return names;
}

std::optional<std::uint32_t> RtasPlugin::indexOf(std::string_view name) const
{
    const auto names = parameterNames();
    for (std::uint32_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return std::nullopt;
}

bool RtasPlugin::setParameter(std::string_view name, float normalised)
{
    const auto index = indexOf(name);
    return index && entry_.setParameter(instance_, *index, normalised) == rtas::kNoError;
}

std::optional<float> RtasPlugin::parameterValue(std::string_view name) const
{
    const auto index = indexOf(name);
    float value = 0.0f;
    if (!index || entry_.getParameter(instance_, *index, &value) != rtas::kNoError)
        return std::nullopt;
    return value;
}

void RtasPlugin::sendMidi(MidiEvent event)
{
    event.bytes.resize(3);
    entry_.midiEvent(instance_, event.bytes[0], event.bytes[1], event.bytes[2],
                     static_cast<std::uint32_t>(event.frame));
}

void RtasPlugin::process(const float* const* inputs, float* const* outputs, int frames)
{
    if (entry_.render(instance_, static_cast<std::uint32_t>(frames), inputs, outputs) != 0)
        throw std::runtime_error("the RTAS module refuses to render");
}

std::string RtasPlugin::saveState()
{
    std::string chunk;
    if (entry_.getChunk(instance_, rtas::kPluginChunk, &chunk) != rtas::kNoError)
        throw std::runtime_error("the RTAS module gives no chunk");
    return chunk;
}

bool RtasPlugin::restoreState(const std::string& state)
{
    return entry_.setChunk(instance_, rtas::kPluginChunk, &state) == rtas::kNoError;
}

} // namespace velmora::host
