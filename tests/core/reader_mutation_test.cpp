// Damaged input on every reader the processor has: host states, program, bank and partset
// documents in the library, FXP and FXB files, and the library scan over them. Each seed is made
// by the real writer; each round damages it with a fixed seed, hands it to the real reader on a
// real processor and then plays noise through it. Nothing may crash, hang or throw out, every
// value stays a normalised number, and every output sample is finite.
#include "base/xml/xml_text.h"
#include "core/library/preset_finder.h"
#include "core/library/preset_id.h"
#include "core/library/state_block.h"
#include "core/plugin_core.h"
#include "core/settings/locked_string_list.h"
#include "tests/core/library/library_files.h"
#include "tests/support/mutation.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

namespace velmora
{
namespace
{

/// Rounds per seed: enough for every kind of damage to meet every seed many times, and a few
/// seconds under the address sanitizer.
constexpr int kRounds = 150;
constexpr int kMix = 5;
constexpr int kToneId = 7;

class CountedAlerts final : public AlertSink
{
public:
    explicit CountedAlerts(std::atomic<int>& shown) : shown_(shown) {}
    // The loader thread may warn too.
    void showWarning(const juce::String&) override { ++shown_; }

private:
    std::atomic<int>& shown_;
};

std::string bytesOf(const juce::MemoryBlock& block)
{
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

juce::MemoryBlock blockOf(const std::string& bytes)
{
    return {bytes.data(), bytes.size()};
}

std::string textOf(const juce::String& text)
{
    return text.toStdString();
}

juce::MemoryBlock stateBlockOf(const std::string& text)
{
    // A damaged text need not parse: the block is built around the bytes as they are.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.write("VC2!", 4);
    out.writeInt(static_cast<int>(text.size()));
    out.write(text.data(), text.size());
    out.writeByte(0);
    out.flush();
    return block;
}

class ReaderMutationTest : public testing::Test
{
protected:
    ReaderMutationTest()
    {
        core->setPlayConfigDetails(2, 2, 48000.0, 256);
        core->prepareToPlay(48000.0, 256);
        tone.name = "Tone";
        tone.groupName = "Filters";
        tone.parameters = {{0, "Highpass"}, {1, "Lowpass"}, {kMix, "Mix"}};
        core->getPartsetRegistry()->addPartset(kToneId, tone);
    }

    juce::File presets() const
    {
        return juce::File(core->getFileSystem()->getLibraryFolder("Presets"));
    }

    /// The program document of a state away from the defaults, as the processor writes it.
    juce::String programText()
    {
        const float values[] = {0.2f, 0.7f, 0.5f, 0.6f, 0.3f, 0.8f, 0.4f};
        for (int i = 0; i < 7; ++i)
            core->setParameterNotifyingHost(i, values[i]);
        return core->getPresetManagerModel()->getProgramXmlText(false);
    }

    /// Three programs as the host's bank holds them, the second one current.
    juce::String bankText()
    {
        const auto program = parseXml(programText());
        juce::XmlElement bank("Bank");
        bank.setAttribute("CurrentProgram", 1);
        for (int k = 0; k < 3; ++k)
        {
            auto* member = new juce::XmlElement(*program);
            member->setAttribute("Name", "Member " + juce::String(k));
            bank.addChildElement(member);
        }
        return toDocumentText(bank);
    }

    /// The edited program leaves the current one modified, so that the next load of the same
    /// id is not skipped as a reload of it.
    void touch(float mix) { core->setParameterNotifyingHost(kMix, mix); }

    juce::String presetId() const
    {
        return core->getPresetManagerModel()->getPresetAttributes().getPresetId();
    }

    /// Two blocks of noise: every value a normalised number and every sample finite.
    testing::AssertionResult playsFinite()
    {
        for (int i = 0; i < core->getNumParameters(); ++i)
        {
            const float value = core->getValue(i);
            if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
                return testing::AssertionFailure() << "parameter " << i << " is " << value;
        }
        for (int round = 0; round < 2; ++round)
        {
            juce::AudioBuffer<float> buffer(2, 256);
            for (int channel = 0; channel < 2; ++channel)
                for (int frame = 0; frame < 256; ++frame)
                    buffer.setSample(channel, frame, noise.nextFloat() * 2.0f - 1.0f);
            juce::MidiBuffer midi;
            core->processBlock(buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int frame = 0; frame < 256; ++frame)
                    if (!std::isfinite(buffer.getSample(channel, frame)))
                        return testing::AssertionFailure()
                               << "sample " << frame << " of channel " << channel << " is "
                               << buffer.getSample(channel, frame);
        }
        return testing::AssertionSuccess();
    }

    /// The library scan, as the preset browser's search thread runs it, over the folder.
    void scanLibrary()
    {
        const LockedStringList favourites;
        std::vector<FoundPreset> found;
        presetfinder::scan(presetfinder::wordsMode, favourites, *core->getFileSystem(),
                           *core->getPresetFileWriter(), {}, "[User]", false, found, nullptr);
        for (const auto& preset : found)
            core->exportPreset(preset.id);
    }

    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::atomic<int> alerts{0};
    std::unique_ptr<PluginCore> core =
        std::make_unique<PluginCore>(std::make_unique<CountedAlerts>(alerts));
    PartsetInfo tone;
    juce::Random noise{20240611};
};

TEST_F(ReaderMutationTest, DamagedHostStatesLeaveAPlayingProcessor)
{
    // The program's MIDI list names library files, so that reading a state reads them too.
    MidiProgramTable table;
    table.set(0, {"Xml", "[User]/m.xml"});
    table.set(5, {"Fxp", "[UsFp]/m.fxp"});
    table.set(127, {"Member", "[UsBk]/bank.xml/2"});
    core->getPresetManagerModel()->setMidiProgramTable(table);
    test::writeText(presets().getChildFile("m.xml"), programText());
    juce::MemoryBlock saved;
    core->getStateInformation(saved);
    const std::string programState = bytesOf(saved);
    const std::string program = textOf(programText());
    const std::string bank = textOf(bankText());
    // The blocks built here around damaged text are the writer's blocks around intact text.
    juce::MemoryBlock written;
    writeXmlToBinary(*parseXml(juce::String(bank)), written);
    ASSERT_EQ(bytesOf(stateBlockOf(bank)), bytesOf(written));

    test::Mutator mutator(0x5eed0001);
    int applied = 0;
    int ignored = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        for (const auto* seed : {&programState, &program, &bank})
        {
            // Damage inside an intact block, or to the block itself.
            const juce::MemoryBlock block =
                seed == &programState ? blockOf(mutator.damageBytes(*seed))
                : mutator.chance(70)  ? stateBlockOf(mutator.damageText(*seed))
                                      : blockOf(mutator.damageBytes(bytesOf(stateBlockOf(*seed))));
            touch(0.5f);
            EXPECT_NO_THROW(
                core->setStateInformation(block.getData(), static_cast<int>(block.getSize())));
            // Read and applied, read and refused (the program resets), or not read at all.
            if (core->getModifiedFlag()->isSet())
                ++ignored;
            else if (presetId() == tags::hostId)
                ++applied;
            ASSERT_TRUE(playsFinite());
            // The host's bank, when the state held one, lends its members to ids.
            for (int k = 1; k <= 3; ++k)
            {
                touch(0.25f);
                EXPECT_NO_THROW(core->loadPreset("[BkCk]/" + juce::String(k), false));
            }
            ASSERT_TRUE(playsFinite());
            // What was read is written again as a block that reads back.
            core->getStateInformation(written);
            EXPECT_NE(readXmlFromBinary(written.getData(), static_cast<int>(written.getSize())),
                      nullptr);
        }
    }
    // The damage neither always breaks the block nor always leaves it readable.
    EXPECT_GT(applied, kRounds / 4);
    EXPECT_GT(ignored, kRounds / 4);
}

TEST_F(ReaderMutationTest, DamagedLibraryFilesLoadOrAreRefusedAndTheScanSurvivesThem)
{
    const std::string program = textOf(programText());
    const std::string bank = textOf(bankText());

    enum class Kind
    {
        xml,
        fxp,
        fxb
    };
    struct File
    {
        const char* name;
        Kind kind;
        /// The document; FXP and FXB files carry it as a state block behind their headers.
        const std::string& document;
        juce::StringArray ids;
    };
    const File files[] = {
        {"m.xml", Kind::xml, program, {"[User]/m.xml"}},
        {"bank.xml",
         Kind::xml,
         bank,
         {"[UsBk]/bank.xml/1", "[UsBk]/bank.xml/2", "[UsBk]/bank.xml/3"}},
        {"m.fxp", Kind::fxp, program, {"[UsFp]/m.fxp"}},
        {"b.fxb", Kind::fxb, bank, {"[UsFb]/b.fxb/0", "[UsFb]/b.fxb/2", "[UsFb]/b.fxb/3"}},
        {"s.fxb", Kind::fxb, program, {"[UsFb]/s.fxb/0"}},
    };
    const auto fileOf = [](Kind kind, const std::string& document)
    {
        if (kind == Kind::xml)
            return document;
        const auto chunk = stateBlockOf(document);
        return bytesOf(kind == Kind::fxp ? test::FxFile::fxp(chunk) : test::FxFile::fxb(chunk));
    };

    test::Mutator mutator(0x5eed0002);
    int applied = 0;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        for (const auto& file : files)
        {
            SCOPED_TRACE(file.name);
            // The document damaged inside intact headers, or the file's bytes damaged.
            const std::string bytes = mutator.chance(60)
                                          ? fileOf(file.kind, mutator.damageText(file.document))
                                          : mutator.damageBytes(fileOf(file.kind, file.document));
            test::writeBytes(presets().getChildFile(file.name), blockOf(bytes));
            for (const auto& id : file.ids)
            {
                touch(0.5f);
                bool loaded = false;
                EXPECT_NO_THROW(loaded = core->loadPreset(id, true));
                ++(loaded ? applied : refused);
            }
            ASSERT_TRUE(playsFinite());
        }
        EXPECT_NO_THROW(scanLibrary());
    }
    EXPECT_GT(applied, kRounds);
    EXPECT_GT(refused, kRounds);
}

TEST_F(ReaderMutationTest, DamagedPartsetsChangeOnlyTheirParametersOrNothing)
{
    juce::XmlElement factory("Partsets");
    for (const char* name : {"Bright", "Dark"})
    {
        const auto partset = parseXml(core->getPresetManagerModel()->writePartset(tone, name));
        factory.addChildElement(new juce::XmlElement(*partset));
    }
    const std::string factoryText = textOf(toDocumentText(factory));
    const std::string user = textOf(core->getPresetManagerModel()->writePartset(tone, "Mine"));
    const juce::File userFile = juce::File(core->getFileSystem()->getLibraryFolder("Partsets"))
                                    .getChildFile("Tone/Mine.xml");

    test::Mutator mutator(0x5eed0003);
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        core->getPartsetRegistry()->setFactoryPartsetsXml("Tone", mutator.damageText(factoryText));
        test::writeBytes(userFile, blockOf(mutator.chance(50) ? mutator.damageText(user)
                                                              : mutator.damageBytes(user)));
        for (const char* id : {"[FPrt]/1", "[FPrt]/2", "[Part]/Tone/Mine.xml"})
        {
            const float voices = core->getValue(2);
            EXPECT_NO_THROW(core->loadPartset(kToneId, id));
            // "Voices" belongs to no partset of the kind.
            EXPECT_FLOAT_EQ(core->getValue(2), voices);
        }
        ASSERT_TRUE(playsFinite());
    }
}

/// The inputs that once showed faults, kept as the fuzzers read them: "host_state/*" is a state
/// block, "library_file/*" a kind byte (0 an XML program, 1 an XML bank, 2 an FXP, 3 an FXB)
/// and then the file.
juce::Array<juce::File> foundInputs(const char* reader)
{
    return juce::File(VELMORA_READER_CORPUS)
        .getChildFile(reader)
        .findChildFiles(juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
}

TEST_F(ReaderMutationTest, InputsThatOnceShowedFaultsLeaveAPlayingProcessor)
{
    int replayed = 0;
    for (const auto& input : foundInputs("host_state"))
    {
        SCOPED_TRACE(input.getFileName());
        juce::MemoryBlock block;
        ASSERT_TRUE(input.loadFileAsData(block));
        touch(0.5f);
        EXPECT_NO_THROW(
            core->setStateInformation(block.getData(), static_cast<int>(block.getSize())));
        ASSERT_TRUE(playsFinite());
        ++replayed;
    }
    const std::pair<const char*, juce::StringArray> kinds[] = {
        {"m.xml", {"[User]/m.xml"}},
        {"bank.xml", {"[UsBk]/bank.xml/1", "[UsBk]/bank.xml/2"}},
        {"m.fxp", {"[UsFp]/m.fxp"}},
        {"b.fxb", {"[UsFb]/b.fxb/0", "[UsFb]/b.fxb/1", "[UsFb]/b.fxb/2"}},
    };
    for (const auto& input : foundInputs("library_file"))
    {
        SCOPED_TRACE(input.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE(input.loadFileAsData(bytes));
        ASSERT_GT(bytes.getSize(), 0u);
        const auto& [file, ids] = kinds[static_cast<unsigned char>(bytes[0]) % std::size(kinds)];
        test::writeBytes(presets().getChildFile(file),
                         juce::MemoryBlock(bytes.begin() + 1, bytes.getSize() - 1));
        for (const auto& id : ids)
        {
            touch(0.5f);
            EXPECT_NO_THROW(core->loadPreset(id, true));
        }
        ASSERT_TRUE(playsFinite());
        EXPECT_NO_THROW(scanLibrary());
        presets().getChildFile(file).deleteFile();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace velmora
