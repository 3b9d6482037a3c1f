/*
 * Loads one LV2 bundle through lilv and runs its plug-in block by block. The bundle's ports and
 * parameters are read once into a world that the bundle and its instances share, together with one
 * URID map, so that host, plug-in and saved states agree on the numbers. An instance connects its
 * ports to buffers that stay in place for its whole life. For each block, audio is copied in,
 * queued parameter values and MIDI are written as one atom sequence, the plug-in runs, and its
 * events and audio are read back. Parameters travel as patch:Set messages in both directions, not
 * through control ports.
 */
#include "tests/host/lv2_host.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace velmora::host
{
namespace
{

// Atom buffers hold at least this many bytes, more if a port asks for it.
constexpr std::size_t minimumAtomCapacity = 65536;
// The name under which saved states are serialised; any URI would do.
constexpr const char* stateUri = "urn:velmora:host-test-state";

// For nodes that lilv hands to the caller, such as those from lilv_new_uri() or lilv_world_get().
// Nodes that belong to a plug-in or a collection must not be wrapped in it.
struct NodeDeleter
{
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// Freeing a collection frees the nodes in it too, so nodes taken from one are used as plain
// pointers and only while it lives.
struct NodesDeleter
{
    void operator()(LilvNodes* nodes) const { lilv_nodes_free(nodes); }
};
using Nodes = std::unique_ptr<LilvNodes, NodesDeleter>;

// Plug-in and port pointers obtained from the world are invalid once this has run.
struct WorldDeleter
{
    void operator()(LilvWorld* world) const { lilv_world_free(world); }
};

// Frees the states built while saving and restoring, also when those calls leave early.
struct StateDeleter
{
    void operator()(LilvState* state) const { lilv_state_free(state); }
};
using State = std::unique_ptr<LilvState, StateDeleter>;

// Copies the text, so the node may be freed afterwards. A null node, as lilv returns for a missing
// property, becomes an empty string.
std::string text(const LilvNode* node)
{
    return node != nullptr ? lilv_node_as_string(node) : "";
}

} // namespace

/// The URID map, thread-safe as the extension demands: a plug-in may map
/// from any thread.
class UridMap
{
public:
    LV2_URID map(const char* uri)
    {
        const std::lock_guard lock(mutex_);
        // URIDs count up from 1, because 0 means "no URID" in LV2: the first URI gets 1, the
        // second 2. A URI seen before keeps its number, and the new one offered here is dropped.
        const auto [it, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
        // ids_ and uris_ grow together under the lock, which keeps uris_[n - 1] the URI of URID n.
        if (added)
            uris_.push_back(&it->first);
        return it->second;
    }

    const char* unmap(LV2_URID urid)
    {
        const std::lock_guard lock(mutex_);
        // With three URIs mapped, 3 gives uris_[2], while 0 and 4 give null. The pointer stays
        // valid after the lock is gone, since no key is ever erased.
        return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1]->c_str() : nullptr;
    }

    // The C callbacks get this object back through the handle, so it must stay at its address
    // while a plug-in may use the features.
    LV2_URID_Map mapFeature{this, [](LV2_URID_Map_Handle self, const char* uri)
                            { return static_cast<UridMap*>(self)->map(uri); }};
    LV2_URID_Unmap unmapFeature{this, [](LV2_URID_Unmap_Handle self, LV2_URID urid)
                                { return static_cast<UridMap*>(self)->unmap(urid); }};

private:
    std::mutex mutex_;
    std::unordered_map<std::string, LV2_URID> ids_;
    std::vector<const std::string*> uris_; // by URID - 1, the keys of ids_, which never move
};

/// A lilv world with one bundle's plug-in, shared by the bundle and its
/// instances so that it outlives them all.
class Lv2World
{
public:
    // Throws when the folder is missing, does not hold exactly one plug-in, or has a port this
    // host cannot handle; the world already made is then freed by `owner`.
    explicit Lv2World(const std::string& path)
    {
        namespace fs = std::filesystem;
        // The file URI made below needs an absolute path.
        const auto folder = fs::absolute(path).lexically_normal();
        if (!fs::is_directory(folder))
            throw std::runtime_error("no LV2 bundle at " + folder.string());

        owner.reset(lilv_world_new());
        world = owner.get();
        std::string folderText = folder.string();
        // LV2 bundle URIs end in a slash, since the names in a bundle's manifest are resolved
        // relative to it.
        if (folderText.back() != '/')
            folderText += '/';
        const Node bundle(lilv_new_file_uri(world, nullptr, folderText.c_str()));
        // Only this bundle is loaded, not the installed ones, so the count below concerns nothing
        // but its contents.
        lilv_world_load_bundle(world, bundle.get());

        const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
        if (lilv_plugins_size(plugins) != 1)
            throw std::runtime_error("the bundle " + folderText +
                                     " does not hold exactly one plug-in");
        plugin = lilv_plugins_get(plugins, lilv_plugins_begin(plugins));
        // Checks that the data describes a usable plug-in before ports and parameters are read
        // from it.
        if (!lilv_plugin_verify(plugin))
            throw std::runtime_error("the plug-in of " + folderText + " does not verify");

        readPorts();
        readParameters();
    }

    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    Node uriNode(const char* uri) const { return Node(lilv_new_uri(world, uri)); }

    /// The object of (subject, predicate, ?), as text.
    std::string property(const LilvNode* subject, const char* predicate) const
    {
        // The null object is the wildcard. lilv returns a new node, or null when there is no such
        // statement, which ends up as an empty string.
        const Node object(lilv_world_get(world, subject, uriNode(predicate).get(), nullptr));
        return text(object.get());
    }

    std::string pluginUri() const { return text(lilv_plugin_get_uri(plugin)); }

    // Declared first, so that it is freed after everything read from it.
    std::unique_ptr<LilvWorld, WorldDeleter> owner;
    // A plain pointer to what `owner` holds, for the calls into lilv.
    LilvWorld* world = nullptr;
    // Belongs to the world and is never freed on its own.
    const LilvPlugin* plugin = nullptr;
    // Shared by the instances made from this world, so a URI has the same number in each of them
    // and in the states they exchange.
    UridMap urids;
    std::vector<Lv2Port> ports;
    // Zero for ports that are not atom ports.
    std::vector<std::size_t> atomCapacities; // by port index, bytes
    std::vector<Lv2Parameter> parameters;

private:
    // Fills `ports` in index order, so that a position in it is also the LV2 port index. The
    // instance's buffers rely on this.
    void readPorts()
    {
        const Node input = uriNode(LV2_CORE__InputPort);
        const Node output = uriNode(LV2_CORE__OutputPort);
        const Node audio = uriNode(LV2_CORE__AudioPort);
        const Node atom = uriNode(LV2_ATOM__AtomPort);
        const Node control = uriNode(LV2_CORE__ControlPort);
        const Node minimumSize = uriNode(LV2_RESIZE_PORT__minimumSize);

        const std::uint32_t count = lilv_plugin_get_num_ports(plugin);
        atomCapacities.assign(count, 0);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            Lv2Port description;
            description.index = i;
            description.symbol = text(lilv_port_get_symbol(plugin, port));
            description.isInput = lilv_port_is_a(plugin, port, input.get());
            // A port needs a direction, because the instance sorts its buffers into inputs and
            // outputs.
            if (!description.isInput && !lilv_port_is_a(plugin, port, output.get()))
                throw std::runtime_error("port " + description.symbol +
                                         " is neither input nor output");

            if (lilv_port_is_a(plugin, port, audio.get()))
                description.kind = Lv2Port::Kind::audio;
            else if (lilv_port_is_a(plugin, port, atom.get()))
            {
                description.kind = Lv2Port::Kind::atom;
                atomCapacities[i] = minimumAtomCapacity;
                // A port can only raise its capacity: a minimum size of 100000 gives 100000 bytes,
                // while one of 4096 leaves 65536. A missing or non-integer size leaves it alone
                // too.
                if (const Nodes sizes{lilv_port_get_value(plugin, port, minimumSize.get())})
                    if (const LilvNode* size = lilv_nodes_get_first(sizes.get());
                        lilv_node_is_int(size))
                        atomCapacities[i] = std::max(
                            atomCapacities[i], static_cast<std::size_t>(lilv_node_as_int(size)));
            }
            else if (lilv_port_is_a(plugin, port, control.get()))
            {
                description.kind = Lv2Port::Kind::control;
                LilvNode* defaultValue = nullptr;
                LilvNode* minimum = nullptr;
                LilvNode* maximum = nullptr;
                lilv_port_get_range(plugin, port, &defaultValue, &minimum, &maximum);
                // lilv passes ownership of the three range nodes, so they are wrapped to be freed
                // although only the default is used. A port without a default starts at 0.
                const Node owned[] = {Node(defaultValue), Node(minimum), Node(maximum)};
                description.defaultValue = owned[0] ? lilv_node_as_float(owned[0].get()) : 0.0f;
            }
            else
                throw std::runtime_error("port " + description.symbol +
                                         " is of a kind this host cannot connect");
            ports.push_back(description);
        }
    }

    // The parameters are the properties the plug-in lists as patch:writable.
    void readParameters()
    {
        const std::string prefix = pluginUri() + ":";
        const Nodes writable{lilv_plugin_get_value(plugin, uriNode(LV2_PATCH__writable).get())};
        LILV_FOREACH(nodes, it, writable.get())
        {
            const LilvNode* node = lilv_nodes_get(writable.get(), it);
            Lv2Parameter parameter;
            parameter.uri = text(node);
            // rfind() from position 0 tests for a prefix only. For a plug-in urn:x the parameter
            // urn:x:gain gets the id "gain"; a URI outside that scheme is its own id.
            parameter.id = parameter.uri.rfind(prefix, 0) == 0 ? parameter.uri.substr(prefix.size())
                                                               : parameter.uri;
            // The label is the name that callers use to address the parameter; without one the
            // name is empty.
            parameter.name = property(node, "http://www.w3.org/2000/01/rdf-schema#label");
            parameters.push_back(parameter);
        }
    }
};

//==============================================================================
Lv2Bundle::Lv2Bundle(const std::string& path) : world_(std::make_shared<Lv2World>(path)) {}

Lv2Bundle::~Lv2Bundle() = default;

std::string Lv2Bundle::uri() const
{
    return world_->pluginUri();
}

std::string Lv2Bundle::name() const
{
    const Node name(lilv_plugin_get_name(world_->plugin));
    return text(name.get());
}

std::string Lv2Bundle::maker() const
{
    const Node maker(lilv_plugin_get_author_name(world_->plugin));
    return text(maker.get());
}

// Follows two statements, from the plug-in to its release and from there to the revision. The
// result is empty when either is missing.
std::string Lv2Bundle::version() const
{
    const Node release(lilv_world_get(world_->world, lilv_plugin_get_uri(world_->plugin),
                                      world_->uriNode("http://usefulinc.com/ns/doap#release").get(),
                                      nullptr));
    return release ? world_->property(release.get(), "http://usefulinc.com/ns/doap#revision") : "";
}

const std::vector<Lv2Port>& Lv2Bundle::ports() const
{
    return world_->ports;
}

// An LV2 audio port carries a single channel, so counting ports counts channels.
int Lv2Bundle::audioInputs() const
{
    return static_cast<int>(std::count_if(
        world_->ports.begin(), world_->ports.end(),
        [](const Lv2Port& port) { return port.kind == Lv2Port::Kind::audio && port.isInput; }));
}

int Lv2Bundle::audioOutputs() const
{
    return static_cast<int>(std::count_if(
        world_->ports.begin(), world_->ports.end(),
        [](const Lv2Port& port) { return port.kind == Lv2Port::Kind::audio && !port.isInput; }));
}

const std::vector<Lv2Parameter>& Lv2Bundle::parameters() const
{
    return world_->parameters;
}

std::vector<std::string> Lv2Bundle::requiredFeatures() const
{
    std::vector<std::string> result;
    const Nodes features{lilv_plugin_get_required_features(world_->plugin)};
    LILV_FOREACH(nodes, it, features.get())
    result.push_back(text(lilv_nodes_get(features.get(), it)));
    return result;
}

// The same four features that Instance passes to the plug-in; a change to one list has to be made
// in the other as well.
std::vector<std::string> Lv2Bundle::hostFeatures()
{
    return {LV2_URID__map, LV2_URID__unmap, LV2_OPTIONS__options, LV2_BUF_SIZE__boundedBlockLength};
}

// The new plug-in shares ownership of the world and may therefore outlive this bundle.
std::unique_ptr<Lv2Plugin> Lv2Bundle::instantiate(double sampleRate, int maxBlockSize) const
{
    return std::make_unique<Lv2Plugin>(world_, sampleRate, maxBlockSize);
}

//==============================================================================
/// The instance with its features and the buffers its ports are connected to.
struct Lv2Plugin::Instance
{
    // The order matters: the options need the URIDs, the plug-in needs the options when it is
    // instantiated, and its ports are connected before it is activated.
    Instance(Lv2World& w, double sampleRate, int maxBlockSize)
        : world(w), maxBlock(maxBlockSize), rate(static_cast<float>(sampleRate))
    {
        UridMap& urids = world.urids;
        atomInt = urids.map(LV2_ATOM__Int);
        atomFloat = urids.map(LV2_ATOM__Float);
        atomChunk = urids.map(LV2_ATOM__Chunk);
        atomObject = urids.map(LV2_ATOM__Object);
        midiEvent = urids.map(LV2_MIDI__MidiEvent);
        patchSet = urids.map(LV2_PATCH__Set);
        patchProperty = urids.map(LV2_PATCH__property);
        patchValue = urids.map(LV2_PATCH__value);

        // The plug-in is told one sequence size for its atom ports, the largest capacity among
        // them and never below the minimum.
        for (std::size_t i = 0; i < world.ports.size(); ++i)
            if (world.ports[i].kind == Lv2Port::Kind::atom)
                sequenceSize = std::max(sequenceSize, static_cast<int>(world.atomCapacities[i]));

        // The entries point at members of this object, and the features below point at the
        // entries. Neither the object nor these vectors may move while the plug-in lives, which is
        // one reason why copying is deleted. The zeroed entry ends the list.
        options = {
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__minBlockLength), sizeof(int), atomInt,
             &minBlock},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int), atomInt,
             &maxBlock},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__sequenceSize), sizeof(int), atomInt,
             &sequenceSize},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_PARAMETERS__sampleRate), sizeof(float),
             atomFloat, &rate},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        mapFeature = {LV2_URID__map, &urids.mapFeature};
        unmapFeature = {LV2_URID__unmap, &urids.unmapFeature};
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        // This feature carries no data; its presence promises that blocks stay within the limits
        // given in the options.
        boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
        // LV2 finds the end of the feature array by its null pointer.
        features = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr};

        handle = lilv_plugin_instantiate(world.plugin, sampleRate, features.data());
        if (handle == nullptr)
            throw std::runtime_error("the plug-in refused to instantiate at " +
                                     std::to_string(sampleRate) + " Hz");

        // Sized once, before any port is connected, since the plug-in keeps the addresses of the
        // buffers.
        buffers.resize(world.ports.size());
        for (std::size_t i = 0; i < world.ports.size(); ++i)
        {
            const Lv2Port& port = world.ports[i];
            switch (port.kind)
            {
            case Lv2Port::Kind::audio:
                // Room for the longest block; a shorter one uses only the front.
                buffers[i].assign(static_cast<std::size_t>(maxBlock), 0.0f);
                (port.isInput ? audioInputs : audioOutputs).push_back(i);
                break;
            // The capacity is rounded up to whole 8-byte units of two floats each: 65536 bytes
            // make 16384 floats, and 100001 bytes make 25002 floats, or 100008 bytes.
            case Lv2Port::Kind::atom:
                // Floats keep the atoms 8-byte aligned as long as the size is even.
                buffers[i].assign((world.atomCapacities[i] + 7) / 8 * 2, 0.0f);
                (port.isInput ? atomInput : atomOutput) = i;
                break;
            case Lv2Port::Kind::control:
                // A control port is one float. An input holds its default until a restored state
                // writes another value.
                buffers[i].assign(1, port.defaultValue);
                break;
            }
            lilv_instance_connect_port(handle, port.index, buffers[i].data());
        }
        // The event code dereferences both optionals without checking, so an instance without
        // either port must not come into being.
        if (!atomInput || !atomOutput)
            throw std::runtime_error("the plug-in has no atom input or output");

        lilv_instance_activate(handle);
    }

    // Deactivation answers the activation in the constructor and has to come before the instance
    // is freed. The buffers are members and still exist during both calls.
    ~Instance()
    {
        lilv_instance_deactivate(handle);
        lilv_instance_free(handle);
    }

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The real size of the buffer in bytes, after the rounding in the constructor.
    std::size_t atomBytes(std::size_t port) const { return buffers[port].size() * sizeof(float); }

    /// The value of a control input, for lilv's state snapshots.
    static const void* portValue(const char* symbol, void* self, std::uint32_t* size,
                                 std::uint32_t* type)
    {
        auto& instance = *static_cast<Instance*>(self);
        for (std::size_t i = 0; i < instance.world.ports.size(); ++i)
        {
            const Lv2Port& port = instance.world.ports[i];
            if (port.kind == Lv2Port::Kind::control && port.isInput && port.symbol == symbol)
            {
                *size = sizeof(float);
                *type = instance.atomFloat;
                return instance.buffers[i].data();
            }
        }
        *size = 0;
        *type = 0;
        // Size and type 0 with a null pointer tell lilv that there is no control input of that
        // symbol.
        return nullptr;
    }

    // The counterpart of portValue() for restoring. It writes straight into the connected buffer,
    // so the plug-in finds the value there at its next run.
    static void setPortValue(const char* symbol, void* self, const void* value, std::uint32_t size,
                             std::uint32_t type)
    {
        auto& instance = *static_cast<Instance*>(self);
        // The port buffers hold plain floats; a value of another type or size is ignored.
        if (type != instance.atomFloat || size != sizeof(float))
            return;
        for (std::size_t i = 0; i < instance.world.ports.size(); ++i)
        {
            const Lv2Port& port = instance.world.ports[i];
            if (port.kind == Lv2Port::Kind::control && port.isInput && port.symbol == symbol)
                std::copy_n(static_cast<const float*>(value), 1, instance.buffers[i].data());
        }
    }

    // Only a reference: the shared pointer in Lv2Plugin is what keeps the world alive.
    Lv2World& world;
    // Matches the shortest block that process() accepts.
    int minBlock = 1;
    int maxBlock;
    int sequenceSize = static_cast<int>(minimumAtomCapacity);
    float rate;
    LV2_URID atomInt = 0, atomFloat = 0, atomChunk = 0, atomObject = 0, midiEvent = 0;
    LV2_URID patchSet = 0, patchProperty = 0, patchValue = 0;

    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, unmapFeature{}, optionsFeature{}, boundedFeature{};
    std::vector<const LV2_Feature*> features;

    LilvInstance* handle = nullptr;
    std::vector<std::vector<float>> buffers; // by port index
    // Positions in `buffers`, in port order: channel c of a block belongs to entry c.
    std::vector<std::size_t> audioInputs, audioOutputs;
    std::optional<std::size_t> atomInput, atomOutput;
};

Lv2Plugin::Lv2Plugin(std::shared_ptr<Lv2World> world, double sampleRate, int maxBlockSize)
    : world_(std::move(world)), sampleRate_(sampleRate), maxBlockSize_(maxBlockSize)
{
    // Checked before the Instance is made, which sizes its audio buffers by this number.
    if (maxBlockSize < 1)
        throw std::invalid_argument("the maximum block size must be positive");
    instance_ = std::make_unique<Instance>(*world_, sampleRate, maxBlockSize);
}

// Defined here because destroying the instance needs the complete Instance type.
Lv2Plugin::~Lv2Plugin() = default;

int Lv2Plugin::numInputs() const
{
    return static_cast<int>(instance_->audioInputs.size());
}

int Lv2Plugin::numOutputs() const
{
    return static_cast<int>(instance_->audioOutputs.size());
}

std::vector<std::string> Lv2Plugin::parameterNames() const
{
    std::vector<std::string> names;
    for (const Lv2Parameter& parameter : world_->parameters)
        names.push_back(parameter.name);
    return names;
}

// The pointer leads into the world's parameter list, which does not change after loading. Of
// several parameters with the same label the first is found.
const Lv2Parameter* Lv2Plugin::findByName(std::string_view name) const
{
    const auto it =
        std::find_if(world_->parameters.begin(), world_->parameters.end(),
                     [name](const Lv2Parameter& parameter) { return parameter.name == name; });
    return it != world_->parameters.end() ? &*it : nullptr;
}

const Lv2Parameter* Lv2Plugin::findById(std::string_view id) const
{
    const auto it =
        std::find_if(world_->parameters.begin(), world_->parameters.end(),
                     [id](const Lv2Parameter& parameter) { return parameter.id == id; });
    return it != world_->parameters.end() ? &*it : nullptr;
}

// Turns the name into the id and leaves the queueing to setParameterById().
bool Lv2Plugin::setParameter(std::string_view name, float normalised)
{
    const Lv2Parameter* parameter = findByName(name);
    return parameter != nullptr && setParameterById(parameter->id, normalised);
}

bool Lv2Plugin::setParameterById(std::string_view id, float normalised)
{
    const Lv2Parameter* parameter = findById(id);
    if (parameter == nullptr)
        return false;
    // Keyed by URI, so one value per parameter goes out with a block: setting 0.2 and then 0.7
    // before it sends only 0.7.
    pendingValues_[parameter->uri] = normalised;
    // Recorded at once, so parameterValue() reports the host's value even before a block has run.
    // An announcement from the plug-in may replace it later.
    knownValues_[parameter->uri] = normalised;
    return true;
}

std::optional<float> Lv2Plugin::parameterValue(std::string_view name) const
{
    const Lv2Parameter* parameter = findByName(name);
    if (parameter == nullptr)
        return std::nullopt;
    const auto it = knownValues_.find(parameter->uri);
    // Empty until the host has set the parameter or the plug-in has announced it.
    return it != knownValues_.end() ? std::optional(it->second) : std::nullopt;
}

std::string Lv2Plugin::parameterId(std::string_view name) const
{
    const Lv2Parameter* parameter = findByName(name);
    return parameter != nullptr ? parameter->id : "";
}

// The frame is not checked here, since the length of the block is known only in process().
void Lv2Plugin::sendMidi(MidiEvent event)
{
    pendingMidi_.push_back(std::move(event));
}

std::vector<MidiEvent> Lv2Plugin::takeMidiOutput()
{
    return std::exchange(midiOutput_, {});
}

// Inputs and outputs are copied to and from the connected buffers, so the caller's arrays may
// differ from block to block without reconnecting ports.
void Lv2Plugin::process(const float* const* inputs, float* const* outputs, int frames)
{
    if (frames < 1 || frames > maxBlockSize_)
        throw std::invalid_argument("block of " + std::to_string(frames) +
                                    " frames, the maximum is " + std::to_string(maxBlockSize_));
    const auto count = static_cast<std::size_t>(frames);
    for (std::size_t c = 0; c < instance_->audioInputs.size(); ++c)
        std::copy_n(inputs[c], count, instance_->buffers[instance_->audioInputs[c]].data());

    // Has to come before each run: besides the events it also resets the output port, which the
    // previous run has overwritten.
    writeInputEvents(frames);
    lilv_instance_run(instance_->handle, static_cast<std::uint32_t>(frames));
    readOutputEvents();

    for (std::size_t c = 0; c < instance_->audioOutputs.size(); ++c)
        std::copy_n(instance_->buffers[instance_->audioOutputs[c]].data(), count, outputs[c]);
}

// Turns the queued values and MIDI into one atom sequence in the control input's buffer, then
// empties the queues.
void Lv2Plugin::writeInputEvents(int frames)
{
    Instance& in = *instance_;
    // Events in a sequence must be in ascending time order. The stable sort keeps messages of the
    // same frame as they were sent: frames 5, 0, 5 become 0, then the first 5, then the second.
    std::stable_sort(pendingMidi_.begin(), pendingMidi_.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });

    LV2_Atom_Forge forge;
    // The forge maps its atom types through the same map the plug-in was given.
    lv2_atom_forge_init(&forge, &world_->urids.mapFeature);
    const std::size_t port = *in.atomInput;
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(in.buffers[port].data()),
                              in.atomBytes(port));

    LV2_Atom_Forge_Frame sequence;
    // Forge calls return 0 when the buffer is full. `written` remembers the first failure, and its
    // short circuits keep later writes from following a gap. The last argument 0 makes the time
    // unit frames.
    bool written = lv2_atom_forge_sequence_head(&forge, &sequence, 0) != 0;
    // Parameter changes are stamped with frame 0 and written ahead of the MIDI, so a note at frame
    // 0 already meets the new values and the times still ascend.
    for (const auto& [uri, value] : pendingValues_)
    {
        // While this frame is open, whatever is written counts towards the object's size. It is
        // popped before the next event, which would otherwise end up inside the object.
        LV2_Atom_Forge_Frame object;
        written = written && lv2_atom_forge_frame_time(&forge, 0) != 0 &&
                  lv2_atom_forge_object(&forge, &object, 0, in.patchSet) != 0 &&
                  lv2_atom_forge_key(&forge, in.patchProperty) != 0 &&
                  lv2_atom_forge_urid(&forge, world_->urids.map(uri.c_str())) != 0 &&
                  lv2_atom_forge_key(&forge, in.patchValue) != 0 &&
                  lv2_atom_forge_float(&forge, value) != 0;
        if (written)
            lv2_atom_forge_pop(&forge, &object);
    }
    for (const MidiEvent& event : pendingMidi_)
    {
        // In a block of 512 the last valid frame is 511.
        if (event.frame < 0 || event.frame >= frames)
            throw std::invalid_argument("MIDI event at frame " + std::to_string(event.frame) +
                                        " of a block of " + std::to_string(frames));
        const auto size = static_cast<std::uint32_t>(event.bytes.size());
        // Time stamp, atom header and bytes are written in turn, and the forge pads the body to 8
        // bytes. A 3-byte note takes 8 + 8 + 8 = 24 bytes, while its atom still states a size of
        // 3.
        written = written && lv2_atom_forge_frame_time(&forge, event.frame) != 0 &&
                  lv2_atom_forge_atom(&forge, size, in.midiEvent) != 0 &&
                  lv2_atom_forge_write(&forge, event.bytes.data(), size) != 0;
    }
    // Reached before the plug-in runs, so it never sees a truncated sequence.
    if (!written)
        throw std::length_error("the events of one block overflow the control input");
    lv2_atom_forge_pop(&forge, &sequence);

    // The events now lie in the port's buffer; emptying the queues makes sure they are sent with
    // this block only.
    pendingValues_.clear();
    pendingMidi_.clear();

    // The control output offers its whole buffer as an empty chunk.
    auto* output = reinterpret_cast<LV2_Atom*>(in.buffers[*in.atomOutput].data());
    // The type also serves as a marker: readOutputEvents() takes the buffer for output only if the
    // plug-in has turned it into a sequence.
    output->type = in.atomChunk;
    // An atom's size leaves out its own 8-byte header, so a buffer of 65536 bytes offers 65528. It
    // is set anew for each block because the plug-in replaces it with the size of what it wrote.
    output->size = static_cast<std::uint32_t>(in.atomBytes(*in.atomOutput) - sizeof(LV2_Atom));
}

// Sorts the plug-in's events: MIDI goes to the queue for takeMidiOutput(), announced parameter
// values go to knownValues_, and anything else is skipped.
void Lv2Plugin::readOutputEvents()
{
    Instance& in = *instance_;
    const auto* sequence =
        reinterpret_cast<const LV2_Atom_Sequence*>(in.buffers[*in.atomOutput].data());
    // Still the chunk from writeInputEvents() when the plug-in wrote no sequence, so there is
    // nothing to walk through.
    if (sequence->atom.type != world_->urids.map(LV2_ATOM__Sequence))
        return;

    LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
    {
        if (event->body.type == in.midiEvent)
        {
            // The message bytes follow directly after the event's header.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(event + 1);
            // The bytes are copied, because the next block reuses the buffer. Frames stay relative
            // to the block that emitted them.
            midiOutput_.push_back(
                {static_cast<int>(event->time.frames), {bytes, bytes + event->body.size}});
        }
        else if (event->body.type == in.atomObject)
        {
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
            // Of the patch messages only a Set announces a value.
            if (object->body.otype != in.patchSet)
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            LV2_Atom_Object_Query query[] = {
                {in.patchProperty, &property}, {in.patchValue, &value}, LV2_ATOM_OBJECT_QUERY_END};
            // Leaves a pointer null when the object lacks that key.
            lv2_atom_object_query(object, query);
            // The bodies are read as a float and a URID below, so the types must be confirmed
            // first.
            if (property == nullptr || value == nullptr || value->type != in.atomFloat ||
                property->type != world_->urids.map(LV2_ATOM__URID))
                continue;
            const char* uri =
                world_->urids.unmap(reinterpret_cast<const LV2_Atom_URID*>(property)->body);
            // Stored under the URI, the same key that setParameterById() uses, so the latest of
            // the two sources wins.
            if (uri != nullptr)
                knownValues_[uri] = reinterpret_cast<const LV2_Atom_Float*>(value)->body;
        }
    }
}

// Returns the state as Turtle text: the control inputs, read through portValue(), and whatever the
// plug-in itself saves. Values still waiting in pendingValues_ have not reached the plug-in and
// are therefore not part of what it saves.
std::string Lv2Plugin::saveState()
{
    Instance& in = *instance_;
    // The four null folders mean that no directories are provided for files belonging to the
    // state.
    const State state(lilv_state_new_from_instance(
        world_->plugin, in.handle, &world_->urids.mapFeature, nullptr, nullptr, nullptr, nullptr,
        &Instance::portValue, &in, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, in.features.data()));
    if (!state)
        throw std::runtime_error("lilv could not take the plug-in's state");
    char* turtle =
        lilv_state_to_string(world_->world, &world_->urids.mapFeature, &world_->urids.unmapFeature,
                             state.get(), stateUri, nullptr);
    if (turtle == nullptr)
        throw std::runtime_error("lilv could not write the plug-in's state");
    // The text belongs to the caller and must go back through lilv_free(), so it is copied first.
    std::string result(turtle);
    lilv_free(turtle);
    return result;
}

bool Lv2Plugin::restoreState(const std::string& saved)
{
    Instance& in = *instance_;
    const State state(
        lilv_state_new_from_string(world_->world, &world_->urids.mapFeature, saved.c_str()));
    // Refuses text that lilv cannot read as a state, and a state whose plug-in URI is not this
    // plug-in's. The instance is untouched in both cases.
    if (!state || text(lilv_state_get_plugin_uri(state.get())) != world_->pluginUri())
        return false;
    // Port values arrive through setPortValue(), the rest goes to the plug-in's own state
    // interface. knownValues_ is not updated here; parameterValue() follows once a later block
    // brings the plug-in's announcements.
    lilv_state_restore(state.get(), in.handle, &Instance::setPortValue, &in, 0, in.features.data());
    return true;
}

} // namespace velmora::host
