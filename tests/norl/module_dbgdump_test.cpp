/*
 * Checks the dump module by reading back the 16-bit WAV files it records. Each test renders inside
 * an inner scope, so the stream or harness is destroyed before Wav loads the file and the header
 * and samples are compared. The modes recorded are the scaled input, marks at block starts and the
 * share of voices in use. Other tests cover the file names when one id occurs in several chains,
 * and a file that cannot be opened at first.
 */
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace norl::test
{
namespace
{

/// Each test runs in its own empty folder: the module writes into the
/// current directory.
class UGDbgDumpTest : public ::testing::Test
{
protected:
    // The old directory is saved before the switch so that TearDown can return to it. The process
    // id keeps test processes running side by side apart, and remove_all clears what an earlier
    // run with the same id left behind.
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        folder_ =
            std::filesystem::temp_directory_path() / ("norl-dbgdump-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    // Leaves the folder before deleting it, so the process is never left in a directory that no
    // longer exists.
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

/// A recording, read back.
struct Wav
{
    std::vector<unsigned char> bytes;

    // A file that cannot be opened leaves bytes empty: samples() is then empty too, and u16 and
    // u32 throw from at().
    explicit Wav(const char* name)
    {
        std::ifstream file(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    std::uint32_t u32(std::size_t at) const
    {
        // Little-endian: F4 07 00 00 reads as 2036. The top byte is widened to unsigned before the
        // shift, because a byte of 128 or more shifted by 24 would not fit an int.
        return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
               static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
    }
    std::uint16_t u16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    std::string tag(std::size_t at) const
    {
        // Iterators are not range-checked as at() is, so the bytes must reach at + 4; the header
        // test asserts the size first.
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    }
    std::vector<std::int16_t> samples() const
    {
        std::vector<std::int16_t> out;
        // Samples start after the 44-byte header; an odd last byte is ignored.
        for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
            out.push_back(static_cast<std::int16_t>(u16(at)));
        return out;
    }
};

Event dumpMode(std::int32_t mode)
{
    Event e(kDumpMode);
    e.intValue = mode;
    return e;
}

constexpr const char* kHarnessFile = "dbgdump100.wav";

TEST_F(UGDbgDumpTest, HeaderDescribesTheRecording)
{
    {
        // Nothing connected and nothing reading it: it records all the same.
        AudioStream stream;
        stream.addModule(kTypeDbgDump, kPostChain, 5);
        stream.setSampleRate(48000.0f);
        stream.start();
        for (int done = 0; done < 1000; done += 250)
            stream.process(nullptr, nullptr, 250, {}, false);
    }
    const Wav wav("dbgdump5.wav");
    // Four blocks of 250 frames make 1000 samples of two bytes each.
    ASSERT_EQ(wav.bytes.size(), 44u + 2000u);
    EXPECT_EQ(wav.tag(0), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 2044 - 8 = 2036.
    EXPECT_EQ(wav.u32(4), 2036u);
    EXPECT_EQ(wav.tag(8), "WAVE");
    EXPECT_EQ(wav.tag(12), "fmt ");
    EXPECT_EQ(wav.u32(16), 16u);
    EXPECT_EQ(wav.u16(20), 1u);
    EXPECT_EQ(wav.u16(22), 1u);
    EXPECT_EQ(wav.u32(24), 44100u); // whatever the stream's rate
    EXPECT_EQ(wav.u32(28), 88200u);
    EXPECT_EQ(wav.u16(32), 2u);
    EXPECT_EQ(wav.u16(34), 16u);
    EXPECT_EQ(wav.tag(36), "data");
    EXPECT_EQ(wav.u32(40), 2000u);
    EXPECT_EQ(wav.samples(), std::vector<std::int16_t>(1000, 0));
}

TEST_F(UGDbgDumpTest, DumpsOfOneIdInSeveralChainsKeepAFileEach)
{
    {
        // Id 5 in the pre chain and in a group of two linked voices, each recording its own
        // chain's constant; a lone id keeps the plain name.
        AudioStream stream;
        stream.setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(2));
        stream.linkChains(0, 1);
        // Modules are added to voice chain 0 only, yet linked voice 1 has its own pair, which
        // takes its own value and writes its own file.
        for (const std::int32_t chain : {kPreChain, 0})
        {
            stream.addModule(kTypeStatic, chain, 6);
            stream.addModule(kTypeDbgDump, chain, 5);
            stream.connect(chain, 6, 0, chain, 5, 0);
        }
        stream.addModule(kTypeDbgDump, kPostChain, 9);
        stream.setSampleRate(48000.0f);
        stream.start();
        const std::vector<Event> events{Event().initChainActive(true).targetAllVoices(0),
                                        Event().initValue(0.25f).targetPreChain(6),
                                        Event().initValue(0.5f).targetVoice(0, 6),
                                        Event().initValue(-0.5f).targetVoice(1, 6)};
        stream.process(nullptr, nullptr, 300, events, false);
    }
    // Samples are scaled by 32767 and cut toward zero: 0.25 gives 8191.75, so 8191, and -0.5 gives
    // -16383.
    EXPECT_EQ(Wav("dbgdump5-pre.wav").samples(), std::vector<std::int16_t>(300, 8191));
    EXPECT_EQ(Wav("dbgdump5-voice0.wav").samples(), std::vector<std::int16_t>(300, 16383));
    EXPECT_EQ(Wav("dbgdump5-voice1.wav").samples(), std::vector<std::int16_t>(300, -16383));
    EXPECT_EQ(Wav("dbgdump9.wav").samples(), std::vector<std::int16_t>(300, 0));
    EXPECT_FALSE(std::filesystem::exists("dbgdump5.wav"));
}

TEST_F(UGDbgDumpTest, RecordsTheInputScaledByTheGain)
{
    {
        ModuleHarness h(kTypeDbgDump);
        // Beyond full scale the low 16 bits are kept (49150 -> -16386);
        // beyond an int32 and not-a-number record 0.
        h.feed(0, {0.5f, 1.5f, -0.5f, -1.5f, 1.0f, NAN, INFINITY, -INFINITY, 1e30f});
        h.render(9);
        // The gain was 1 until now; at 2, an input of 0.25 records as 0.5 did. Both renders end up
        // in one file of 12 samples.
        Event gain = Event().initValue(2.0f);
        h.send(gain).feedConstant(0, 0.25f);
        h.render(3);
    }
    const Wav wav(kHarnessFile);
    EXPECT_EQ(wav.samples(), (std::vector<std::int16_t>{16383, -16386, -16383, 16386, 32767, 0, 0,
                                                        0, 0, 16383, 16383, 16383}));
}

TEST_F(UGDbgDumpTest, MarksHostBlocksOrSubBlocks)
{
    struct Case
    {
        std::int32_t mode;
        std::vector<std::size_t> marked;
    };
    // Host blocks of 512 frames are rendered as two sub-blocks each.
    const std::vector<Case> cases = {{1, {0, 512, 1024}}, {2, {0, 256, 512, 768, 1024, 1280}}};
    for (const Case& c : cases)
    {
        {
            ModuleHarness h(kTypeDbgDump);
            h.send(dumpMode(c.mode)).feed(0, {0.5f});
            h.render(1536, 512);
        }
        // In these modes the input of 0.5 is not recorded: the first frame of each block is 10000
        // and the rest are -10000.
        std::vector<std::int16_t> expected(1536, -10000);
        for (const std::size_t frame : c.marked)
            expected[frame] = 10000;
        EXPECT_EQ(Wav(kHarnessFile).samples(), expected) << c.mode;
    }
}

/// Voice slots in any state, for counting.
class TestVoices final : public VoiceManager
{
public:
    // Slots from 0 up are active and the next ones releasing, so active + releasing must not
    // exceed slots.
    TestVoices(int slots, int active, int releasing) : VoiceManager(slots)
    {
        for (int v = 0; v < active; ++v)
            slot(v).state = SlotState::active;
        for (int v = active; v < active + releasing; ++v)
            markReleasing(v);
    }
    int allocateVoices(std::int32_t, std::int32_t, int, Allocation*) override { return 0; }
    int findVoices(std::int32_t, std::int32_t*) override { return 0; }
};

TEST_F(UGDbgDumpTest, RecordsTheShareOfActiveVoices)
{
    struct Case
    {
        std::shared_ptr<VoiceManager> voices;
        std::int16_t expected;
    };
    // Releasing voices count as well as active ones, hence 3 + 2 = 5 in the third case. No
    // manager, or one with no slots to divide by, records 0.
    const std::vector<Case> cases = {
        {nullptr, 0},
        {std::make_shared<TestVoices>(0, 0, 0), 0},
        {std::make_shared<TestVoices>(20, 3, 2), 8191}, // 5 * 32767 / 20
        {std::make_shared<TestVoices>(20, 20, 0), 32767},
    };
    for (const Case& c : cases)
    {
        {
            ModuleHarness h(kTypeDbgDump);
            h.stream().setVoiceManager(c.voices);
            h.send(dumpMode(3));
            h.render(300);
        }
        EXPECT_EQ(Wav(kHarnessFile).samples(), std::vector<std::int16_t>(300, c.expected));
    }
}

TEST_F(UGDbgDumpTest, RecordsFromTheFirstSubBlockThatCanOpenTheFile)
{
    // A directory with the file's name makes opening fail. The 600 frames rendered meanwhile are
    // lost, not kept for later.
    std::filesystem::create_directory(kHarnessFile); // in the way of the file
    {
        ModuleHarness h(kTypeDbgDump);
        h.feed(0, {0.5f});
        h.render(600, 200);
        EXPECT_TRUE(std::filesystem::is_directory(kHarnessFile));
        std::filesystem::remove(kHarnessFile);
        h.feed(0, {-0.5f});
        h.render(100);
    }
    const Wav wav(kHarnessFile);
    // Only the 100 frames after the directory was removed are there, 200 bytes, and the header
    // counts just those.
    EXPECT_EQ(wav.u32(40), 200u);
    EXPECT_EQ(wav.samples(), std::vector<std::int16_t>(100, -16383));
}

} // namespace
} // namespace norl::test
