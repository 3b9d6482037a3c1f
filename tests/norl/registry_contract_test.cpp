// One contract over every registered unit generator: hostile inputs and
// events must neither crash nor read or write out of bounds (run it under
// the asan preset), whatever the block sizes and input states.
#include "module_harness.h"
#include "norl/module/norl_module_types.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

namespace norl::test
{
namespace
{

/// Runs the test in a scratch folder: the debug-dump module writes files
/// into the current directory.
class ScratchDirectory
{
public:
    ScratchDirectory()
        : previous_(std::filesystem::current_path()),
          path_(std::filesystem::temp_directory_path() /
                ("norl-contract-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::vector<int> builtInTypes()
{
    AudioStream stream;
    std::vector<int> types;
    for (int id = 0; id < kBuiltInModuleTypeCount; ++id)
        if (stream.createModule(id) != nullptr)
            types.push_back(id);
    return types;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const std::vector<float> kHostileValues = {kNaN,   kInf,  -kInf, 1e30f, -1e30f,
                                           1e-40f, -0.0f, 0.5f,  3.0e9f};
const std::vector<std::int32_t> kHostileInts = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 7, 1000, INT_MAX};

/// Every module-level event code, with hostile values.
std::vector<Event> hostileEvents(std::size_t round)
{
    std::vector<Event> events;
    for (std::int32_t type = kVoiceFinishes; type <= kDumpMode; ++type)
    {
        if (type == kTunerKind || type == kPolyphony)
            continue;
        Event e(type);
        e.floatValue =
            kHostileValues[(round + static_cast<std::size_t>(type)) % kHostileValues.size()];
        e.intValue = kHostileInts[(round + static_cast<std::size_t>(type)) % kHostileInts.size()];
        events.push_back(e);
    }
    return events;
}

TEST(RegistryContractTest, AllBuiltInTypesAreRegistered)
{
    EXPECT_EQ(builtInTypes().size(), static_cast<std::size_t>(kBuiltInModuleTypeCount));
}

TEST(RegistryContractTest, HostileInputsAndEventsAreSafe)
{
    const ScratchDirectory scratch;
    const std::vector<Mark> marks = {Mark::varying, Mark::constant, Mark::unmarked, Mark::silent};
    for (const int type : builtInTypes())
        for (const bool inVoice : {false, true})
            for (const float rate : {48000.0f, 8000.0f, 1000.0f})
            {
                SCOPED_TRACE("type " + std::to_string(type) + (inVoice ? " in a voice" : "") +
                             " at " + std::to_string(rate));
                ModuleHarness::Options options;
                options.inVoiceChain = inVoice;
                options.sampleRate = rate;
                ModuleHarness h(type, options);
                const int inputs = h.module().inputCount();
                for (std::size_t round = 0; round < kHostileValues.size(); ++round)
                {
                    for (int i = 0; i < inputs; ++i)
                    {
                        const auto at = round + static_cast<std::size_t>(i);
                        std::vector<float> frames(300);
                        for (std::size_t f = 0; f < frames.size(); ++f)
                            frames[f] = kHostileValues[(at + f) % kHostileValues.size()];
                        h.feed(i, frames, marks[at % marks.size()]);
                    }
                    for (const Event& e : hostileEvents(round))
                        h.send(e, static_cast<int>(round * 7 % 50));
                    h.render(0);
                    h.render(1);
                    h.render(300, 1 + static_cast<int>(round * 37 % 256));
                }
                // And a stretch of plain signal afterwards.
                for (int i = 0; i < inputs; ++i)
                    h.feed(i, {0.25f, -0.25f, 0.5f});
                h.render(512, 128);
            }
}

} // namespace
} // namespace norl::test
