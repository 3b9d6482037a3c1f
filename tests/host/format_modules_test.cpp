// The Audio Unit and RTAS modules, loaded as a host loads them: they render what the VST3
// renders, carry the state block both ways, and the Audio Unit shows its parameters in display
// units.
#include "tests/host/format_modules.h"
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"
#include "tests/host/vst3_host.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace velmora::host
{
namespace
{

// One case of the Modules suite: a module format together with the channel layout it is opened
// with.
struct ModuleTarget
{
    enum class Format
    {
        au,
        rtas
    };
    Format format;
    int inputs;
    int outputs;
};

// Builds names such as AU_1in_2out. GoogleTest wants them unique and made of letters, digits and
// underscores, so the format and both channel counts all go in.
std::string label(const testing::TestParamInfo<ModuleTarget>& info)
{
    const ModuleTarget& t = info.param;
    return std::string(t.format == ModuleTarget::Format::au ? "AU" : "RTAS") + "_" +
           std::to_string(t.inputs) + "in_" + std::to_string(t.outputs) + "out";
}

// Hands back the common base type, so the tests below read the same for both formats; midiCall
// casts back where it needs the entry table.
std::unique_ptr<HostedPlugin> openModule(const ModuleTarget& t, double rate, int maxBlock)
{
    if (t.format == ModuleTarget::Format::au)
        return std::make_unique<AuPlugin>(t.inputs, t.outputs, rate, maxBlock);
    return std::make_unique<RtasPlugin>(t.inputs, t.outputs, rate, maxBlock);
}

// Opens the VST3 with the layout of the module under test, as the reference to compare with.
std::unique_ptr<HostedPlugin> openVst3(const ModuleTarget& t, double rate, int maxBlock)
{
    return open({Target::Format::vst3, t.inputs, t.outputs}, rate, maxBlock);
}

/// The largest difference between two renderings of the same length.
float largestDifference(const Channels& a, const Channels& b)
{
    float largest = 0.0f;
    // The bounds come from `a` alone, so `b` needs at least as many channels and frames. Two empty
    // renderings give 0, so callers check separately that there is sound.
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = 0; i < a[c].size(); ++i)
            largest = std::max(largest, std::abs(a[c][i] - b[c][i]));
    return largest;
}

// None at its default, so that a restore that skips one shows.
const std::pair<const char*, float> kValues[] = {
    {"Highpass", 0.3f}, {"Lowpass", 0.6f}, {"Voices", 0.75f}, {"Detune", 0.4f},
    {"Stereo", 0.2f},   {"Mix", 0.9f},     {"Volume", 0.35f}};

class Modules : public testing::TestWithParam<ModuleTarget>
{
};

TEST_P(Modules, RenderWhatTheVst3RendersForTheSameInputAndParameters)
{
    const auto module = openModule(GetParam(), 48000.0, 512);
    const auto vst3 = openVst3(GetParam(), 48000.0, 512);
    // Compares the order as well as the names, which matters because later tests address
    // parameters by position, such as 5 for "Mix".
    EXPECT_EQ(module->parameterNames(),
              std::vector<std::string>(velmoraParameters.begin(), velmoraParameters.end()));
    const Channels input = noise(GetParam().inputs, 48000, 7);
    // Uneven blocks, so that sub-block cuts differ from block to block.
    const std::vector<int> blocks{512, 100, 37, 256, 1};
    const Channels fromModule = render(*module, input, blocks);
    const Channels fromVst3 = render(*vst3, input, blocks);
    ASSERT_EQ(fromModule.size(), static_cast<std::size_t>(GetParam().outputs));
    // Without this check two silent renderings would pass the comparison below.
    EXPECT_GT(rms(fromModule), 0.01) << "the ensemble is heard";
    // The tolerance leaves room for rounding only: the module and the VST3 have to agree sample by
    // sample, so a shift of even one frame in this noise would show.
    EXPECT_LE(largestDifference(fromModule, fromVst3), 1e-6f);

    // And again after the same parameter changes.
    for (const auto& [name, value] : kValues)
    {
        // For the Audio Unit this goes through display units and back, so the second comparison
        // also covers that conversion: 0.75 for "Voices" is sent as 3 and must act like the VST3's
        // 0.75.
        ASSERT_TRUE(module->setParameter(name, value)) << name;
        ASSERT_TRUE(vst3->setParameter(name, value)) << name;
    }
    const Channels input2 = noise(GetParam().inputs, 24000, 8);
    // The two render calls may run in either order, which is harmless as each drives its own
    // instance. Both instances carry on from the first rendering, so their histories match too.
    EXPECT_LE(largestDifference(render(*module, input2, blocks), render(*vst3, input2, blocks)),
              1e-6f);
}

// Passes one state along a chain: the first instance saves it, a second instance and a VST3
// restore it, and the VST3 then saves a changed one for a third instance.
TEST_P(Modules, CarryTheStateBlockToAnotherInstanceAndToAndFromTheVst3)
{
    const auto first = openModule(GetParam(), 48000.0, 512);
    for (const auto& [name, value] : kValues)
        ASSERT_TRUE(first->setParameter(name, value)) << name;
    const std::string state = first->saveState();
    ASSERT_FALSE(state.empty());

    const auto second = openModule(GetParam(), 48000.0, 512);
    const auto vst3 = openVst3(GetParam(), 48000.0, 512);
    ASSERT_TRUE(second->restoreState(state));
    // The VST3 does not take the bare block, so containerFor first wraps it in the form that a
    // VST3 state has.
    ASSERT_TRUE(vst3->restoreState(Vst3Plugin::containerFor(state)));
    for (const auto& [name, value] : kValues)
    {
        // A parameter that cannot be read becomes -1, which lies outside the normalised range and
        // so fails the comparison instead of passing unnoticed.
        EXPECT_NEAR(second->parameterValue(name).value_or(-1.0f), value, 1e-5) << name;
        EXPECT_NEAR(vst3->parameterValue(name).value_or(-1.0f), value, 1e-5) << name;
    }
    // Saving straight after a restore has to give the same bytes, which also catches a difference
    // in something that kValues does not list.
    EXPECT_EQ(second->saveState(), state);

    // The other way: a state the VST3 saved, with its wrapper's private data taken off.
    ASSERT_TRUE(vst3->setParameter("Mix", 0.25f));
    const auto third = openModule(GetParam(), 48000.0, 512);
    ASSERT_TRUE(third->restoreState(Vst3Plugin::pluginState(vst3->saveState())));
    EXPECT_NEAR(third->parameterValue("Mix").value_or(-1.0f), 0.25f, 1e-5);
    EXPECT_NEAR(third->parameterValue("Volume").value_or(-1.0f), 0.35f, 1e-5);
}

/// A MIDI call with values as the host passes them, which need not fit MIDI's bytes.
void midiCall(HostedPlugin& plugin, std::uint32_t status, std::uint32_t first, std::uint32_t second)
{
    // Goes to the entry table and not through sendMidi, which passes on the bytes of a MidiEvent,
    // so that a value such as 0x1B0 reaches the module whole. The module is expected to answer
    // kNoError even for a call it ignores.
    if (auto* au = dynamic_cast<AuPlugin*>(&plugin))
    {
        EXPECT_EQ(au->entry().midiEvent(au->instance(), status, first, second, 0), au::kNoError);
    }
    else if (auto* rtas = dynamic_cast<RtasPlugin*>(&plugin))
    {
        EXPECT_EQ(rtas->entry().midiEvent(rtas->instance(), status, first, second, 0),
                  rtas::kNoError);
    }
}

TEST_P(Modules, IgnoreMidiCallsWhoseValuesAreNoMidiBytes)
{
    // "Mix" bound to controller 20 in the settings file the module's processor reads.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The test writes a settings file, so it stops here unless the environment names a
    // configuration directory to put it in.
    ASSERT_NE(config, nullptr);
    const juce::File settings =
        juce::File(juce::CharPointer_UTF8(config)).getChildFile("Tavrin/Velmora.xml");
    ASSERT_TRUE(settings.getParentDirectory().createDirectory());
    // Written before the module is opened below, so that the binding is in place when the new
    // instance's processor looks for it.
    ASSERT_TRUE(
        settings.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<PROPERTIES><VALUE name=\"Mix_CC\" val=\"20\"/></PROPERTIES>\n"));
    const auto module = openModule(GetParam(), 48000.0, 512);
    ASSERT_TRUE(module->setParameter("Mix", 0.5f));
    const Channels input = noise(GetParam().inputs, 512, 9);
    render(*module, input, 512);

    // Each would be controller 20 at 0 with its high bits cut off.
    const struct
    {
        std::uint32_t status, first, second;
    } calls[] = {{0xB0, 20 + 0x80, 0}, {0xB0, 20 + 0x100, 0}, {0xB0, 20, 0x100}, {0x1B0, 20, 0}};
    for (const auto& call : calls)
    {
        midiCall(*module, call.status, call.first, call.second);
        // A block is rendered before the parameter is read, so that an event the module had
        // wrongly accepted would have taken effect by then.
        render(*module, input, 512);
        EXPECT_NEAR(module->parameterValue("Mix").value_or(-1.0f), 0.5f, 1e-5)
            << std::hex << call.status << " " << call.first << " " << call.second;
    }
    // The counterpart to the loop: the same controller and value in plain MIDI bytes do move
    // "Mix". Without it, a binding that was not loaded would make the checks above pass for the
    // wrong reason.
    midiCall(*module, 0xB0, 20, 0);
    render(*module, input, 512);
    EXPECT_NEAR(module->parameterValue("Mix").value_or(-1.0f), 0.0f, 1e-5)
        << "controller 20 at 0, as MIDI, moves it";
}

// Both formats run in the same three layouts. Two inputs with one output is not among them, since
// the modules refuse it, as expectRenderGuards checks.
INSTANTIATE_TEST_SUITE_P(Layouts, Modules,
                         testing::Values(ModuleTarget{ModuleTarget::Format::au, 2, 2},
                                         ModuleTarget{ModuleTarget::Format::au, 1, 1},
                                         ModuleTarget{ModuleTarget::Format::au, 1, 2},
                                         ModuleTarget{ModuleTarget::Format::rtas, 2, 2},
                                         ModuleTarget{ModuleTarget::Format::rtas, 1, 1},
                                         ModuleTarget{ModuleTarget::Format::rtas, 1, 2}),
                         label);

TEST(FormatModules, DifferInTheirBundleIdentifiersAndOnlyTheAudioUnitHasAUExtensions)
{
    const struct
    {
        std::string module;
        const char* bundle;
        const char* identifier;
        bool hasExtensions;
    } cases[] = {{auModulePath(), "Velmora.component", "com.tavrin.velmoraau", true},
                 {rtasModulePath(), "Velmora.dpm", "com.tavrin.velmorartas", false}};
    for (const auto& c : cases)
    {
        // The binary lies two directories below the bundle: from
        // Velmora.component/Contents/MacOS/file, the first parent is MacOS and the second is
        // Contents, which holds Resources and Info.plist. One more step up gives the bundle
        // itself.
        const juce::File contents = juce::File(c.module).getParentDirectory().getParentDirectory();
        EXPECT_EQ(contents.getParentDirectory().getFileName(), c.bundle);
        for (const char* package : {"framework.vrb", "plugin.vrb"})
            EXPECT_TRUE(contents.getChildFile("Resources").getChildFile(package).existsAsFile())
                << c.bundle << " " << package;
        const auto plist = juce::parseXML(contents.getChildFile("Info.plist"));
        ASSERT_NE(plist, nullptr) << c.bundle;
        const juce::XmlElement* dict = plist->getChildByName("dict");
        ASSERT_NE(dict, nullptr);
        const juce::XmlElement* key = dict->getChildByName("key");
        // A property list's dict holds keys and values as alternating siblings, so the search
        // steps from key to key. It ends at null when the identifier is absent, which the
        // assertion below catches.
        while (key != nullptr && key->getAllSubText() != "CFBundleIdentifier")
            key = key->getNextElementWithTagName("key");
        ASSERT_NE(key, nullptr) << c.bundle;
        // The value is the element right after its key, whatever its tag, hence getNextElement and
        // not the search by tag name.
        EXPECT_EQ(key->getNextElement()->getAllSubText(), c.identifier);

        // A processor that can be cast to AUExtensions needs the interface's run-time type,
        // whose name the module then holds: the RTAS module has no such type at all.
        juce::MemoryBlock binary;
        ASSERT_TRUE(juce::File(c.module).loadFileAsData(binary));
        // The size is given explicitly because a binary contains zero bytes, at which a view built
        // from the pointer alone would end.
        const std::string_view bytes(static_cast<const char*>(binary.getData()), binary.getSize());
        // This is the type name as the Itanium C++ ABI mangles it: velmora has 7 letters and
        // AUExtensions has 12. The comparison works both ways, so the name must be present in one
        // module and absent from the other.
        EXPECT_EQ(bytes.find("N7velmora12AUExtensionsE") != std::string_view::npos, c.hasExtensions)
            << c.bundle;

        // The identifier by which the module finds its bundle is the one the bundle declares,
        // and the module holds no other (neither the plain one nor the other format's).
        const auto holds = [&bytes](const std::string& identifier)
        {
            // The extra character is the string's closing zero byte. The plain identifier is a
            // prefix of both longer ones, so without that byte the last check of this test would
            // find it inside them.
            return bytes.find(std::string_view(identifier.c_str(), identifier.size() + 1)) !=
                   std::string_view::npos;
        };
        EXPECT_TRUE(holds(c.identifier)) << c.bundle;
        for (const auto& other : cases)
        {
            // Compared by address, so that a case skips only itself while looking for the other
            // format's identifier.
            if (&other != &c)
            {
                EXPECT_FALSE(holds(other.identifier)) << c.bundle;
            }
        }
        EXPECT_FALSE(holds("com.tavrin.velmora")) << c.bundle;
    }
}

TEST(RtasModule, HasOnlyTheJuceChunkAndNormalisedParameters)
{
    RtasPlugin plugin(2, 2, 48000.0, 512);
    const rtas::Interface& entry = plugin.entry();
    std::string chunk;
    // Reading and writing an unknown chunk must both be refused with the same code, so that a host
    // can tell it from a failed call on the module's own chunk.
    EXPECT_EQ(entry.getChunk(plugin.instance(), rtas::makeChunkId("Elem"), &chunk),
              rtas::kUnknownChunk);
    EXPECT_EQ(entry.setChunk(plugin.instance(), rtas::makeChunkId("Elem"), &chunk),
              rtas::kUnknownChunk);
    // The four bytes are the letters j, u, c and e, with the first letter in the highest byte.
    EXPECT_EQ(rtas::kPluginChunk, 0x6a756365u);

    EXPECT_EQ(entry.parameterCount(plugin.instance()), 7u);
    ASSERT_TRUE(plugin.setParameter("Mix", 0.5f));
    std::string text;
    // Index 5 is "Mix", counted from 0 in the order Highpass, Lowpass, Voices, Detune, Stereo,
    // Mix, Volume.
    ASSERT_EQ(entry.parameterText(plugin.instance(), 5, &text), rtas::kNoError);
    EXPECT_EQ(text, "50.00%");
    float value = 0.0f;
    // 7 is the first index past the end. The other two turn negative when taken as signed 32-bit
    // numbers, so a check of the upper bound alone on a signed index would let them through.
    for (const std::uint32_t index : {7u, 0x80000000u, 0xffffffffu})
    {
        EXPECT_EQ(entry.getParameter(plugin.instance(), index, &value), rtas::kInvalidParameter);
        EXPECT_EQ(entry.setParameter(plugin.instance(), index, 0.5f), rtas::kInvalidParameter);
    }
}

// The Audio Unit's parameter bridge ----------------------------------------------------------

TEST(AudioUnitModule, DescribesEveryParameterInDisplayUnits)
{
    AuPlugin plugin(2, 2, 48000.0, 512);
    constexpr std::uint32_t kFlags = au::flag::kIsReadable | au::flag::kIsWritable |
                                     au::flag::kHasCFNameString | au::flag::kCFNameRelease;
    // The rows stand in id order, since the loop below uses the id as the index into them.
    const struct
    {
        const char* name;
        au::Unit unit;
        float minimum;
        float maximum;
        float byDefault;
    } expected[] = {{"Highpass", au::Unit::percent, 0.0f, 100.0f, 0.0f},
                    {"Lowpass", au::Unit::percent, 0.0f, 100.0f, 100.0f},
                    {"Voices", au::Unit::indexed, 0.0f, 4.0f, 0.0f},
                    {"Detune", au::Unit::percent, 0.0f, 100.0f, 15.0f},
                    {"Stereo", au::Unit::percent, 0.0f, 100.0f, 50.0f},
                    {"Mix", au::Unit::percent, 0.0f, 100.0f, 50.0f},
                    {"Volume", au::Unit::decibels, -40.0f, 6.0f, -0.003f}};
    for (au::ParameterId id = 0; id < 7; ++id)
    {
        const auto& e = expected[id];
        au::ParameterInfo info;
        // Filled beforehand to show that the call clears the field and does not merely leave it
        // alone.
        info.unitName = "stale";
        ASSERT_EQ(plugin.entry().getParameterInfo(plugin.instance(), au::Scope::global, id, &info),
                  au::kNoError);
        EXPECT_STREQ(info.name.data(), e.name);
        EXPECT_EQ(info.cfName, e.name);
        EXPECT_EQ(info.unit, e.unit) << e.name;
        EXPECT_FALSE(info.unitName.has_value()) << e.name;
        EXPECT_EQ(info.minValue, e.minimum) << e.name;
        EXPECT_EQ(info.maxValue, e.maximum) << e.name;
        EXPECT_NEAR(info.defaultValue, e.byDefault, 1e-4) << e.name;
        // Compares the whole flag word, so an additional flag fails just as a lacking one does.
        EXPECT_EQ(info.flags, kFlags) << e.name << ": no display, non-real-time or meta flag";
    }
}

TEST(AudioUnitModule, ReadsAndWritesDisplayValues)
{
    // Works on the entry table with raw display values, since the wrapper's setParameter and
    // parameterValue convert them and could hide a matching error in both directions.
    AuPlugin plugin(2, 2, 48000.0, 512);
    const au::Interface& entry = plugin.entry();
    constexpr au::ParameterId kMix = 5;
    constexpr au::ParameterId kVolume = 6;

    // Display to normalised: the VST3 reads the state the Audio Unit saves.
    ASSERT_EQ(entry.setParameter(plugin.instance(), kMix, au::Scope::global, 0, 50.0f, 17),
              au::kNoError);
    // -17 is the middle of the range from -40 to 6: (-17 + 40) / 46 = 0.5, the value expected from
    // the VST3 below.
    ASSERT_EQ(entry.setParameter(plugin.instance(), kVolume, au::Scope::global, 0, -17.0f, 0),
              au::kNoError);
    float value = 0.0f;
    ASSERT_EQ(entry.getParameter(plugin.instance(), kMix, au::Scope::global, 0, &value),
              au::kNoError);
    EXPECT_FLOAT_EQ(value, 50.0f);
    // The VST3 serves as an independent reader: it reports normalised values, so the display value
    // the Audio Unit was given must have been converted before it was saved.
    const auto vst3 = open({Target::Format::vst3, 2, 2}, 48000.0, 512);
    ASSERT_TRUE(vst3->restoreState(Vst3Plugin::containerFor(plugin.saveState())));
    EXPECT_NEAR(vst3->parameterValue("Mix").value_or(-1.0f), 0.5f, 1e-6);
    EXPECT_NEAR(vst3->parameterValue("Volume").value_or(-1.0f), 0.5f, 1e-6);

    // Normalised to display: the VST3's default "Volume" is -0.003 dB.
    ASSERT_TRUE(vst3->setParameter("Volume", 0.8695f));
    // On the Audio Unit's scale from 0 to 4 this is 2, the third step, whose text is "12".
    ASSERT_TRUE(vst3->setParameter("Voices", 0.5f));
    ASSERT_TRUE(plugin.restoreState(Vst3Plugin::pluginState(vst3->saveState())));
    ASSERT_EQ(entry.getParameter(plugin.instance(), kVolume, au::Scope::global, 0, &value),
              au::kNoError);
    EXPECT_NEAR(value, -40.0f + 0.8695f * 46.0f, 1e-4);
    ASSERT_EQ(entry.getParameter(plugin.instance(), 2, au::Scope::global, 0, &value), au::kNoError);
    EXPECT_FLOAT_EQ(value, 2.0f) << "12 voices";

    // A class info without the plug-in's state leaves the program alone.
    const au::ClassInfo foreign{{"name", "someone else's"}};
    EXPECT_EQ(entry.restoreState(plugin.instance(), &foreign), au::kNoError);
    ASSERT_EQ(entry.getParameter(plugin.instance(), kVolume, au::Scope::global, 0, &value),
              au::kNoError);
    EXPECT_NEAR(value, -0.003f, 1e-4);
}

TEST(AudioUnitModule, GivesTheStepTextsOfTheWholeDisplayRange)
{
    AuPlugin plugin(2, 2, 48000.0, 512);
    const au::Interface& entry = plugin.entry();
    std::vector<std::string> strings;
    ASSERT_EQ(entry.getParameterValueStrings(plugin.instance(), au::Scope::global, 2, &strings),
              au::kNoError);
    // "Voices" has five texts for its display values 0 to 4, so a display value is also the index
    // of its text.
    EXPECT_EQ(strings, (std::vector<std::string>{"4", "8", "12", "16", "20"}));
    ASSERT_EQ(entry.getParameterValueStrings(plugin.instance(), au::Scope::global, 0, &strings),
              au::kNoError);
    // The vector still holds the five texts from the call before, so the call must replace its
    // content: appending would give 106 entries. A percent parameter has an empty text for each of
    // its steps.
    EXPECT_EQ(strings, std::vector<std::string>(101, "")) << "Highpass: steps 0 to 100";
    // A null destination is accepted, which lets a host ask whether there are texts without
    // fetching them.
    EXPECT_EQ(entry.getParameterValueStrings(plugin.instance(), au::Scope::global, 2, nullptr),
              au::kNoError);
}

TEST(AudioUnitModule, AnswersInvalidParameterForIdsBeyondTheSeven)
{
    AuPlugin plugin(2, 2, 48000.0, 512);
    const au::Interface& entry = plugin.entry();
    au::Instance* instance = plugin.instance();
    // The same boundary as for RTAS: the first id past the last parameter, and two large ids that
    // would be negative if they were treated as signed.
    for (const au::ParameterId id : {7u, 0xffffffffu, 0x80000000u})
    {
        au::ParameterInfo info;
        float value = 0.0f;
        std::vector<std::string> strings;
        EXPECT_EQ(entry.getParameterInfo(instance, au::Scope::global, id, &info),
                  au::kInvalidParameter)
            << id;
        EXPECT_EQ(entry.getParameter(instance, id, au::Scope::global, 0, &value),
                  au::kInvalidParameter)
            << id;
        EXPECT_EQ(entry.setParameter(instance, id, au::Scope::global, 0, 1.0f, 0),
                  au::kInvalidParameter)
            << id;
        EXPECT_EQ(entry.getParameterValueStrings(instance, au::Scope::global, id, &strings),
                  au::kInvalidParameter)
            << id;
    }
    au::ParameterInfo info;
    // Id 0 exists in the global scope alone, so the input and output scopes answer that the
    // parameter is invalid. A scope number the module does not know gets kInvalidScope instead.
    EXPECT_EQ(entry.getParameterInfo(instance, au::Scope::input, 0, &info), au::kInvalidParameter);
    float value = 0.0f;
    EXPECT_EQ(entry.getParameter(instance, 0, au::Scope::output, 0, &value), au::kInvalidParameter);
    EXPECT_EQ(entry.getParameter(instance, 0, static_cast<au::Scope>(9), 0, &value),
              au::kInvalidScope);
}

/// The statuses a module's shared calls answer, in its own codes.
template <typename Status> struct SharedStatuses
{
    Status done;
    Status formatNotSupported;
    Status uninitialized;
    Status tooManyFrames;
};

template <typename Interface>
void expectRenderGuards(const Interface& entry, const SharedStatuses<typename Interface::Status>& s)
{
    // Uses the table directly because ModulePlugin initialises in its constructor, so it cannot
    // show what an uninitialised instance answers.
    auto* instance = entry.open();
    ASSERT_NE(instance, nullptr);
    // The buffers hold 1024 frames, more than the 513 asked for below, so a module that wrongly
    // rendered an oversized block would still write within them.
    std::vector<float> left(1024, 0.25f);
    std::vector<float> right(1024, 0.25f);
    const float* inputs[] = {left.data(), right.data()};
    // The outputs are the same buffers as the inputs, so the accepted calls below render in place.
    float* outputs[] = {left.data(), right.data()};
    EXPECT_EQ(entry.render(instance, 64, inputs, outputs), s.uninitialized);
    EXPECT_EQ(entry.midiEvent(instance, 0x90, 60, 100, 0), s.uninitialized);
    // Each refused call breaks one thing: two inputs into one output, three channels, a sample
    // rate of 0, a block size of 0, and 1048577 frames, which is one more than 2 to the power of
    // 20.
    EXPECT_EQ(entry.initialize(instance, 48000.0, 512, 2, 1), s.formatNotSupported);
    EXPECT_EQ(entry.initialize(instance, 48000.0, 512, 3, 3), s.formatNotSupported);
    EXPECT_EQ(entry.initialize(instance, 0.0, 512, 2, 2), s.formatNotSupported);
    EXPECT_EQ(entry.initialize(instance, 48000.0, 0, 2, 2), s.formatNotSupported);
    EXPECT_EQ(entry.initialize(instance, 48000.0, (1u << 20) + 1, 2, 2), s.formatNotSupported);
    EXPECT_EQ(entry.render(instance, 64, inputs, outputs), s.uninitialized)
        << "a refused layout leaves the instance unprepared";
    // The refusals before it must not spoil the instance: the same one still accepts a valid
    // layout.
    ASSERT_EQ(entry.initialize(instance, 48000.0, 512, 2, 2), s.done);
    // 513 is one frame over the size just agreed and is refused, while exactly 512 is accepted
    // below.
    EXPECT_EQ(entry.render(instance, 513, inputs, outputs), s.tooManyFrames);
    // A frame far beyond the 512 of a block is no error, and the render after it must still
    // succeed.
    EXPECT_EQ(entry.midiEvent(instance, 0x90, 60, 100, 4096), s.done);
    EXPECT_EQ(entry.render(instance, 512, inputs, outputs), s.done);
    // An empty block is valid and counts as done.
    EXPECT_EQ(entry.render(instance, 0, inputs, outputs), s.done);
    entry.close(instance);
}

TEST(FormatModules, RenderOnlyInitialisedAndWithinTheirBlockSize)
{
    // Each format passes its own codes, in the order in which SharedStatuses declares them.
    expectRenderGuards(
        loadEntry<au::Interface>(auModulePath(), "VelmoraAUEntry"),
        {au::kNoError, au::kFormatNotSupported, au::kUninitialized, au::kTooManyFramesToProcess});
    expectRenderGuards(
        loadEntry<rtas::Interface>(rtasModulePath(), "VelmoraRTASEntry"),
        {rtas::kNoError, rtas::kFormatNotSupported, rtas::kUninitialized, rtas::kTooManyFrames});
}

} // namespace
} // namespace velmora::host
