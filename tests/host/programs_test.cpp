// Whole programs through the built LV2 and real files in the test's scratch home: a bank in the
// host's state, a controller binding stored in the settings, and MIDI program changes that load
// factory, XML, bank, FXP and FXB presets from the library.
#include "tests/host/plugin_targets.h"
#include "tests/host/signals.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>
#include <thread>

namespace velmora::host
{
namespace
{

const Target lv2{Target::Format::lv2, 2, 2};

/// The folder the plug-in keeps its settings and library in, below the scratch home.
juce::File makerFolder()
{
    return juce::File(juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {}))
        .getChildFile("Tavrin");
}

juce::File presetsFolder()
{
    return makerFolder().getChildFile("Velmora").getChildFile("Presets");
}

juce::String program(const juce::String& name, float mix)
{
    return "<Program Version=\"1\" Application=\"Velmora\" Name=\"" + name +
           "\"><Parameters Mix=\"" + juce::String(mix) + "\"/></Program>";
}

/// The plug-in's state block around a document: "VC2!", its length, the text and a zero.
juce::MemoryBlock stateBlock(const juce::String& document)
{
    juce::MemoryBlock block;
    const auto text = document.toStdString();
    const auto n = static_cast<std::uint32_t>(text.size());
    const char length[4] = {static_cast<char>(n), static_cast<char>(n >> 8),
                            static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
    block.append("VC2!", 4);
    block.append(length, 4);
    block.append(text.data(), text.size());
    block.append("", 1);
    return block;
}

/// FXP and FXB files: big-endian headers of 60 and 160 bytes around a chunk.
juce::MemoryBlock fxFile(bool bank, const juce::MemoryBlock& chunk)
{
    juce::MemoryOutputStream out;
    out.write("CcnK", 4);
    const int size = (bank ? 152 : 52) + static_cast<int>(chunk.getSize());
    out.writeIntBigEndian(size);
    out.write(bank ? "FBCh" : "FPCh", 4);
    out.writeIntBigEndian(bank ? 2 : 1);
    out.write("Tvzq", 4);
    out.writeIntBigEndian(1);
    out.writeIntBigEndian(bank ? 2 : 7);
    if (bank)
        out.writeIntBigEndian(0);
    out.writeRepeatedByte(0, bank ? 124 : 28);
    out.writeIntBigEndian(static_cast<int>(chunk.getSize()));
    out.write(chunk.getData(), chunk.getSize());
    return out.getMemoryBlock();
}

/// Where the base64 text of the state string lies in a saved LV2 state: the first character
/// after its opening quote and its length; none when the state has no state string.
std::optional<std::pair<std::size_t, std::size_t>> stateStringText(const std::string& saved)
{
    const std::string key = ":StateString>";
    const auto at = saved.find(key);
    const auto open = at == std::string::npos ? at : saved.find('"', at + key.size());
    const auto close = open == std::string::npos ? open : saved.find('"', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    return std::pair{open + 1, close - open - 1};
}

/// The saved LV2 state with its state string replaced by `block`, as JUCE encodes it.
std::string withStateBlock(std::string saved, const juce::MemoryBlock& block)
{
    const auto text = stateStringText(saved);
    if (!text)
        return {};
    return saved.replace(text->first, text->second, block.toBase64Encoding().toStdString());
}

/// The "Mix" of the program in the plug-in's saved state.
std::optional<float> savedMix(HostedPlugin& plugin)
{
    const std::string saved = plugin.saveState();
    const auto text = stateStringText(saved);
    juce::MemoryBlock block;
    if (!text || !block.fromBase64Encoding(saved.substr(text->first, text->second)) ||
        block.getSize() < 9)
        return std::nullopt;
    const auto document = juce::XmlDocument::parse(juce::String::fromUTF8(
        static_cast<const char*>(block.getData()) + 8, static_cast<int>(block.getSize()) - 9));
    const auto* parameters = document != nullptr ? document->getChildByName("Parameters") : nullptr;
    if (parameters == nullptr)
        return std::nullopt;
    return static_cast<float>(parameters->getDoubleAttribute("Mix"));
}

/// Renders silent blocks until the plug-in reports `value` for "Mix", for a few seconds at most
/// (a program change is loaded on the plug-in's message thread).
bool mixBecomes(HostedPlugin& plugin, float value)
{
    for (int tries = 0; tries < 300; ++tries)
    {
        render(plugin, silence(2, 256), 256);
        const auto mix = plugin.parameterValue("Mix");
        if (mix && std::abs(*mix - value) < 1e-4f)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Lv2Programs, ABankInTheStateLoadsItsCurrentProgram)
{
    const auto plugin = open(lv2, 48000.0, 512);
    const std::string saved = plugin->saveState();
    const juce::String bank = "<Bank CurrentProgram=\"1\">" + program("first", 0.2f) +
                              program("second", 0.7f) + "</Bank>";
    ASSERT_TRUE(plugin->restoreState(withStateBlock(saved, stateBlock(bank))));
    EXPECT_TRUE(mixBecomes(*plugin, 0.7f));
}

TEST(Lv2Programs, AControllerBoundInTheSettingsMovesItsParameter)
{
    const juce::File settings = makerFolder().getChildFile("Velmora.xml");
    ASSERT_TRUE(settings.getParentDirectory().createDirectory());
    ASSERT_TRUE(
        settings.replaceWithText("<PROPERTIES><VALUE name=\"Mix_CC\" val=\"20\"/></PROPERTIES>"));

    const auto plugin = open(lv2, 48000.0, 512);
    plugin->sendMidi({0, {0xB4, 20, 127}}); // on channel 5: bindings ignore channels
    render(*plugin, silence(2, 256), 256);
    // A mapped controller does not tell the host; the program says where it went.
    EXPECT_EQ(savedMix(*plugin), 1.0f);
}

TEST(Lv2Programs, ProgramChangesLoadFactoryXmlBankFxpAndFxbPresets)
{
    const juce::File presets = presetsFolder();
    ASSERT_TRUE(presets.createDirectory());
    ASSERT_TRUE(presets.getChildFile("single.xml").replaceWithText(program("single", 0.11f)));
    ASSERT_TRUE(presets.getChildFile("set.xml").replaceWithText("<Bank>" + program("one", 0.21f) +
                                                                program("two", 0.22f) + "</Bank>"));
    const auto fxp = fxFile(false, stateBlock(program("fxp", 0.31f)));
    ASSERT_TRUE(presets.getChildFile("p.fxp").replaceWithData(fxp.getData(), fxp.getSize()));
    const auto fxb = fxFile(
        true, stateBlock("<Bank>" + program("b1", 0.41f) + program("b2", 0.42f) + "</Bank>"));
    ASSERT_TRUE(presets.getChildFile("b.fxb").replaceWithData(fxb.getData(), fxb.getSize()));

    // The program change list travels in the program the host restores.
    const std::pair<const char*, float> links[] = {{"[Fact]/3", -1.0f},
                                                   {"[User]/single.xml", 0.11f},
                                                   {"[UsBk]/set.xml/2", 0.22f},
                                                   {"[UsFp]/p.fxp", 0.31f},
                                                   {"[UsFb]/b.fxb/2", 0.42f}};
    juce::String list = "<MIDIProgramChangeList Application=\"Velmora\" Version=\"1\"><Links>";
    for (int p = 0; p < 128; ++p)
        list << "<Link Name=\"\" Url=\""
             << (p < 5 ? juce::String(links[static_cast<std::size_t>(p)].first) : "") << "\"/>";
    list << "</Links></MIDIProgramChangeList>";
    const juce::String state = "<Program Version=\"1\" Application=\"Velmora\" Name=\"list\">"
                               "<Parameters Mix=\"0.5\"/>" +
                               list + "</Program>";

    const auto plugin = open(lv2, 48000.0, 512);
    ASSERT_TRUE(plugin->restoreState(withStateBlock(plugin->saveState(), stateBlock(state))));
    ASSERT_TRUE(mixBecomes(*plugin, 0.5f));

    // The factory's third program, read from the bundle's own bank.
    const auto factoryMix = [&]
    {
        const auto bank = juce::XmlDocument::parse(juce::File(VELMORA_FACTORY_BANK));
        return static_cast<float>(
            bank->getChildElement(2)->getChildByName("Parameters")->getDoubleAttribute("Mix"));
    }();
    for (int p = 0; p < 5; ++p)
    {
        const auto& [id, mix] = links[static_cast<std::size_t>(p)];
        SCOPED_TRACE(id);
        plugin->sendMidi({0, {0xC0, static_cast<std::uint8_t>(p)}});
        EXPECT_TRUE(mixBecomes(*plugin, mix < 0.0f ? factoryMix : mix));
    }
}

} // namespace
} // namespace velmora::host
