/*
 * Loads the Audio Unit and RTAS modules with dlopen and drives each through its exported table of
 * functions, behind the common HostedPlugin calls. ModulePlugin is one template for both formats:
 * its constructor picks the module by type, loads the table, opens an instance and initialises it.
 * Calls that differ between the formats pass that table and instance to free functions overloaded
 * on the table's type. Those overloads hold the differences, namely display units by id for the
 * Audio Unit and normalised values by index for RTAS.
 */
#include "tests/host/format_modules.h"

#include <dlfcn.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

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
    // Tested before the call below, since dlsym gives null for a missing symbol.
    if (entry == nullptr)
        throw std::runtime_error(module + " exports no " + symbol);
    const Interface* table = entry();
    // The version is compared before any function in the table is called, because a module built
    // against another layout of Interface could hold its pointers elsewhere. A null table gets the
    // same message.
    if (table == nullptr || table->version != Interface::kVersion)
        throw std::runtime_error(module + " has another interface version");
    return *table;
}

// The template's body stands in this source file, so other files can link loadEntry only for the
// interfaces instantiated on these two lines.
template const au::Interface& loadEntry<au::Interface>(const std::string&, const char*);
template const rtas::Interface& loadEntry<rtas::Interface>(const std::string&, const char*);

namespace
{

// What the two formats' hosts do in their own ways: one overload for each format's entry.

struct ModuleFile
{
    std::string path;
    const char* symbol;
    const char* formatName;
};

// The empty type_identity argument picks the overload by interface type alone, so the constructor
// can ask for the path and symbol before it has a table.
ModuleFile moduleFile(std::type_identity<au::Interface>)
{
    return {auModulePath(), "VelmoraAUEntry", "AU"};
}

ModuleFile moduleFile(std::type_identity<rtas::Interface>)
{
    return {rtasModulePath(), "VelmoraRTASEntry", "RTAS"};
}

// The Audio Unit: parameters by id in display units, found by their info's name.

std::optional<au::ParameterInfo> info(const au::Interface& entry, au::Instance* instance,
                                      std::string_view name, au::ParameterId& id)
{
    au::ParameterInfo info;
    // Ids are walked from 0 until the module answers an error, so they must have no gaps. On a
    // match `id` is left at the parameter found, which the callers then use; on a miss it holds
    // the first refused id.
    for (id = 0; entry.getParameterInfo(instance, au::Scope::global, id, &info) == au::kNoError;
         ++id)
        if (info.cfName == name)
            return info;
    return std::nullopt;
}

std::vector<std::string> parameterNames(const au::Interface& entry, au::Instance* instance)
{
    // A parameter without a cfName still takes a place, as an empty string, so positions in the
    // list equal ids.
    std::vector<std::string> names;
    au::ParameterInfo info;
    for (au::ParameterId id = 0;
         entry.getParameterInfo(instance, au::Scope::global, id, &info) == au::kNoError; ++id)
        names.push_back(info.cfName.value_or(""));
    return names;
}

bool setParameter(const au::Interface& entry, au::Instance* instance, std::string_view name,
                  float normalised)
{
    au::ParameterId id = 0;
    const auto found = info(entry, instance, name, id);
    if (!found)
        return false;
    // "Volume" runs from -40 to 6, so 0.35 becomes -40 + 0.35 * 46 = -23.9.
    float display = found->minValue + normalised * (found->maxValue - found->minValue);
    // An indexed parameter has only whole steps: "Voices" spans 0 to 4, so 0.6 gives 2.4 and is
    // sent as 2.
    if (found->unit == au::Unit::indexed)
        display = std::round(display);
    return entry.setParameter(instance, id, au::Scope::global, 0, display, 0) == au::kNoError;
}

std::optional<float> parameterValue(const au::Interface& entry, au::Instance* instance,
                                    std::string_view name)
{
    au::ParameterId id = 0;
    const auto found = info(entry, instance, name, id);
    float display = 0.0f;
    // The lookup is tested first, as `id` names no parameter when it failed.
    if (!found || entry.getParameter(instance, id, au::Scope::global, 0, &display) != 0)
        return std::nullopt;
    // Undoes the mapping in setParameter: -17 in the range -40 to 6 gives 23 / 46 = 0.5.
    return (display - found->minValue) / (found->maxValue - found->minValue);
}

std::string saveState(const au::Interface& entry, au::Instance* instance)
{
    au::ClassInfo classInfo;
    if (entry.saveState(instance, &classInfo) != au::kNoError)
        throw std::runtime_error("the Audio Unit saves no state");
    return classInfo[au::kPluginStateKey];
}

bool restoreState(const au::Interface& entry, au::Instance* instance, const std::string& state)
{
    const au::ClassInfo classInfo{{au::kPluginStateKey, state}};
    return entry.restoreState(instance, &classInfo) == au::kNoError;
}

// RTAS: normalised parameters by index, found by their names.

std::vector<std::string> parameterNames(const rtas::Interface& entry, rtas::Instance* instance)
{
    // Sized up front so that each name is written in place at its own index.
    std::vector<std::string> names(entry.parameterCount(instance));
    for (std::uint32_t i = 0; i < names.size(); ++i)
        entry.parameterName(instance, i, &names[i]);
    return names;
}

// Reads the whole name list at each call and returns the first match, so callers depend on names
// and not on the module's order.
std::optional<std::uint32_t> indexOf(const rtas::Interface& entry, rtas::Instance* instance,
                                     std::string_view name)
{
    const auto names = parameterNames(entry, instance);
    for (std::uint32_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return std::nullopt;
}

bool setParameter(const rtas::Interface& entry, rtas::Instance* instance, std::string_view name,
                  float normalised)
{
    const auto index = indexOf(entry, instance, name);
    // An unknown name stops at the first operand, so an empty index is not dereferenced.
    return index && entry.setParameter(instance, *index, normalised) == rtas::kNoError;
}

std::optional<float> parameterValue(const rtas::Interface& entry, rtas::Instance* instance,
                                    std::string_view name)
{
    const auto index = indexOf(entry, instance, name);
    float value = 0.0f;
    if (!index || entry.getParameter(instance, *index, &value) != rtas::kNoError)
        return std::nullopt;
    return value;
}

std::string saveState(const rtas::Interface& entry, rtas::Instance* instance)
{
    std::string chunk;
    if (entry.getChunk(instance, rtas::kPluginChunk, &chunk) != rtas::kNoError)
        throw std::runtime_error("the RTAS module gives no chunk");
    return chunk;
}

bool restoreState(const rtas::Interface& entry, rtas::Instance* instance, const std::string& state)
{
    return entry.setChunk(instance, rtas::kPluginChunk, &state) == rtas::kNoError;
}

} // namespace

// ModulePlugin --------------------------------------------------------------------------------

template <typename Interface>
ModulePlugin<Interface>::ModulePlugin(int inputs, int outputs, double sampleRate, int maxBlockSize)
    : entry_(loadEntry<Interface>(moduleFile(std::type_identity<Interface>{}).path,
                                  moduleFile(std::type_identity<Interface>{}).symbol)),
      inputs_(inputs), outputs_(outputs), sampleRate_(sampleRate), maxBlockSize_(maxBlockSize)
{
    instance_ = entry_.open();
    if (instance_ == nullptr)
        throw std::runtime_error(formatName() + " opens no instance");
    // Success is compared with 0 here because the template serves two formats, each with its own
    // status codes.
    if (entry_.initialize(instance_, sampleRate, static_cast<std::uint32_t>(maxBlockSize),
                          static_cast<std::uint32_t>(inputs),
                          static_cast<std::uint32_t>(outputs)) != 0)
    {
        // A constructor that throws does not have its destructor run, so the opened instance has
        // to be closed here.
        entry_.close(instance_);
        throw std::runtime_error(formatName() + " refuses the layout");
    }
}

template <typename Interface> ModulePlugin<Interface>::~ModulePlugin()
{
    // The constructor throws unless it ends with an initialised instance, and copying is deleted,
    // so each instance is closed once.
    entry_.close(instance_);
}

template <typename Interface> std::string ModulePlugin<Interface>::formatName() const
{
    return moduleFile(std::type_identity<Interface>{}).formatName;
}

template <typename Interface>
std::vector<std::string> ModulePlugin<Interface>::parameterNames() const
{
    // The host:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free functions. The type of entry_ then picks the Audio Unit or RTAS overload.
    return host::parameterNames(entry_, instance_);
}

template <typename Interface>
bool ModulePlugin<Interface>::setParameter(std::string_view name, float normalised)
{
    return host::setParameter(entry_, instance_, name, normalised);
}

template <typename Interface>
std::optional<float> ModulePlugin<Interface>::parameterValue(std::string_view name) const
{
    return host::parameterValue(entry_, instance_, name);
}

template <typename Interface> void ModulePlugin<Interface>::sendMidi(MidiEvent event)
{
    // midiEvent takes three byte values, so a shorter message is padded with zeros: {0xC0, 0x02}
    // is sent as 0xC0, 0x02, 0. The event is a copy, so the caller's bytes stay as they were.
    event.bytes.resize(3);
    entry_.midiEvent(instance_, event.bytes[0], event.bytes[1], event.bytes[2],
                     static_cast<std::uint32_t>(event.frame));
}

template <typename Interface>
void ModulePlugin<Interface>::process(const float* const* inputs, float* const* outputs, int frames)
{
    if (entry_.render(instance_, static_cast<std::uint32_t>(frames), inputs, outputs) != 0)
        throw std::runtime_error("the " + formatName() + " module refuses to render");
}

template <typename Interface> std::string ModulePlugin<Interface>::saveState()
{
    return host::saveState(entry_, instance_);
}

template <typename Interface> bool ModulePlugin<Interface>::restoreState(const std::string& state)
{
    return host::restoreState(entry_, instance_, state);
}

// These match the extern template lines in the header. They stand after the member definitions
// because an instantiation covers only the members defined by then.
template class ModulePlugin<au::Interface>;
template class ModulePlugin<rtas::Interface>;

} // namespace velmora::host
