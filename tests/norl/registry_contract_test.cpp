// One contract over every registered unit generator: hostile inputs and
// events must neither crash nor read or write out of bounds (run it under
// the asan preset), whatever the block sizes and input states.
#include "module_harness.h"
#include "norl/module/norl_module_level_meter.h"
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
    // Remembers the old directory before changing it. The process id in the name keeps test
    // processes that run at the same time out of each other's folder.
    ScratchDirectory()
        : previous_(std::filesystem::current_path()),
          path_(std::filesystem::temp_directory_path() /
                ("norl-contract-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    // Leaves the folder before deleting it, so that the process never stands in a directory that
    // is gone.
    ~ScratchDirectory()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Collects the ids for which the stream can create a module. An id that yields null is left out,
// so the hostile test passes over it; AllBuiltInTypesAreRegistered is what notices the gap.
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

// Beside the values that are not finite: 1e-40 is subnormal, and 1e30 and 3e9 don't fit an int32.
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
        // Round and code together pick the values. The lists have 9 and 11 entries, so the pairs
        // shift: code 10 in round 0 gets float entry 1 and int entry 10. Over the nine rounds a
        // code meets every float value, and nine of the eleven ints.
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

// Makes no claim about the output frames, which may well be NaN; a type passes by getting through
// every render.
TEST(RegistryContractTest, HostileInputsAndEventsAreSafe)
{
    // Lives until the end of the test, so that files written with relative paths by any of the
    // modules land in the scratch folder.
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
                // One module serves all nine rounds, so whatever a NaN or infinity leaves in its
                // state is still there when the next round, and the plain signal at the end,
                // arrive.
                ModuleHarness h(type, options);
                const int inputs = h.module().inputCount();
                for (std::size_t round = 0; round < kHostileValues.size(); ++round)
                {
                    for (int i = 0; i < inputs; ++i)
                    {
                        // Shifts both the values and the mark by input, so that neighbouring
                        // inputs differ within a round. The mark takes no account of the frames:
                        // in round 3, input 0 is marked silent over frames that start with 1e30.
                        // In nine rounds an input gets each of the four marks at least twice.
                        const auto at = round + static_cast<std::size_t>(i);
                        std::vector<float> frames(300);
                        for (std::size_t f = 0; f < frames.size(); ++f)
                            frames[f] = kHostileValues[(at + f) % kHostileValues.size()];
                        h.feed(i, frames, marks[at % marks.size()]);
                    }
                    // The frame offsets run 0, 7, 14 up to 49, then 6 in round 8, so events fall
                    // inside blocks as well as at their start.
                    for (const Event& e : hostileEvents(round))
                        h.send(e, static_cast<int>(round * 7 % 50));
                    // An empty render and a single frame come first, while the round's events are
                    // freshly sent.
                    h.render(0);
                    h.render(1);
                    // The block size is 1 in round 0, 38 in round 1 and at most 223, in round 6;
                    // most of them don't divide 300, which leaves a shorter last block.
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

namespace norl::test
{
namespace
{

/// One input of one type whose formula is the same whether the value arrives
/// as a constant signal or as the same value marked varying.
struct SameFormula
{
    int type;
    int input;
    float value;
    std::vector<Event> events = {};
    /// How the other inputs are fed: varying by default.
    Mark others = Mark::varying;
    /// Extra set-up, such as module data, before the first render.
    void (*setUp)(ModuleHarness&) = nullptr;
};

Event withInt(std::int32_t type, std::int32_t value)
{
    Event e(type);
    e.intValue = value;
    return e;
}

Event withFloat(std::int32_t type, float value)
{
    Event e(type);
    e.floatValue = value;
    return e;
}

/// Gives a delay line its ring: 120 ms, then a rate that builds it.
void giveRing(ModuleHarness& h)
{
    const std::int32_t maximum[2] = {0, 120};
    // Must come before the rate change, which builds the ring from this maximum: 120 ms at 44100
    // Hz is 5292 frames.
    h.stream().sendData(h.chain(), ModuleHarness::kModuleId, maximum);
    h.stream().setSampleRate(44100.0f);
}

/// What a module shows to the outside: its outputs as the host reads them,
/// or, for the meter, its value after each block.
std::vector<float> observe(ModuleHarness& h, int frames, int block)
{
    std::vector<float> seen;
    if (h.module().outputCount() == 0)
    {
        // Renders whole blocks, so block must be above 0, and frames should be a multiple of it:
        // 600 by 150 gives four meter values.
        for (int done = 0; done < frames; done += block)
        {
            h.render(block);
            // The cast holds for the level meter alone. Another type without outputs would need a
            // branch of its own before it could join the cases below.
            const auto* meter = static_cast<const LevelMeterValue*>(h.module().getValue());
            if (meter != nullptr)
                seen.push_back(meter->level.load());
        }
        return seen;
    }
    // Puts the outputs end to end: two outputs of 600 frames give 1200 values.
    for (const auto& output : h.render(frames, block))
        seen.insert(seen.end(), output.begin(), output.end());
    return seen;
}

// Runs two modules of the same type with the same events and other inputs; just the mark on the
// tested input differs. A case belongs here only if its type uses the same arithmetic for both, as
// the comparison has no tolerance.
TEST(RegistryContractTest, AConstantAndTheSameValueMarkedVaryingGiveTheSameFrames)
{
    // Fields left out mean no events, varying other inputs and no set-up. Some cases depend on
    // their event: the widener's 0.75 plus an offset of 0.5 makes a width of 1.25, above the 1
    // that passes the sides through.
    const std::vector<SameFormula> cases = {
        {kType2Add, 0, 0.3f},
        {kType2Add, 1, -0.7f},
        {kType2Subtract, 0, 0.3f},
        {kType2Subtract, 1, 0.7f},
        {kType2Multiply, 0, 0.3f},
        {kType2Multiply, 1, -2.5f},
        {kType2Divide, 0, 0.3f},
        {kType2Divide, 1, 1e-7f},
        {kType2Divide, 1, -4.0f},
        {kType4Add, 0, 0.25f, {}, Mark::silent},
        {kType4Add, 3, 0.25f, {}, Mark::silent},
        {kTypeCopy, 0, 0.6f},
        {kTypeBounds, 0, 0.9f, {withFloat(kUpperBound, 0.8f), withFloat(kLowerBound, 0.2f)}},
        {kTypeCompare, 0, 0.5f, {withInt(kCompareMode, 2)}},
        {kTypeCompare, 1, 0.5f, {withInt(kCompareMode, 5)}},
        {kTypeLFO, 0, 0.3f, {withInt(kWaveform, 1)}},
        {kTypeLFO, 0, 0.7f, {withInt(kWaveform, 3)}},
        {kTypeLinearCrossfade, 0, 0.4f},
        {kTypeLinearCrossfade, 1, -0.4f},
        {kTypeLinearCrossfade, 2, 0.2f},
        {kTypeWidenStereo, 0, 0.5f},
        {kTypeWidenStereo, 1, -0.5f},
        {kTypeWidenStereo, 2, 0.75f, {withFloat(kValue, 0.5f)}},
        {kTypePan, 0, 0.5f},
        {kTypeLevelMeter, 0, 0.8f},
        {kTypeFadeIn, 0, 0.5f, {withInt(kGate, 1)}},
        {kTypeFadeOut, 0, 0.5f, {withInt(kGate, 1)}},
        {kTypeSelectIn, 0, 0.5f},
        {kTypeSelectIn, 1, 0.5f},
        {kTypeSelectIn, 2, 0.7f},
        {kTypeWrap, 0, -0.25f},
        {kTypeSmoother, 0, 0.4f},
        {kTypeSampleAndHold, 0, 0.5f},
        {kTypePhasorHz, 0, 1.0f},
        {kTypePhasorTuned, 0, 0.3f},
        {kTypePhasorTuned, 1, 0.5f},
        {kTypeDelay, 0, 0.5f, {withFloat(kValue, 2.0f)}, Mark::varying, giveRing},
        {kTypeDelay, 1, 1.5f, {}, Mark::varying, giveRing},
        {kTypeEcho, 0, 0.5f, {withFloat(kValue, 2.0f)}, Mark::varying, giveRing},
        {kTypeEcho, 2, 0.5f, {}, Mark::varying, giveRing},
        {kTypeGenFilter, 0, 0.5f, {withInt(kFilterType, 0)}},
        {kTypeGenFilter, 0, 0.5f, {withInt(kFilterType, 3)}},
        {kTypeGenFilter, 2, 0.5f, {withInt(kFilterType, 1)}},
        {kTypeDLFilter, 0, 0.5f, {withInt(kFilterType, 2)}},
        {kTypeSuperOsc, 0, 0.2f, {withInt(kWaveform, 0)}},
        {kTypeSuperOsc, 2, 0.3f, {withInt(kWaveform, 2)}},
        {kTypeSuperOsc, 1, 0.0f, {withInt(kWaveform, 3)}},
    };

    // The other inputs: a moving signal, never silent.
    std::vector<float> moving(600);
    // Swings between -0.5 and 0.7 with a period of about 126 frames, so nearly five cycles fit in
    // the 600 frames.
    for (std::size_t f = 0; f < moving.size(); ++f)
        moving[f] = 0.6f * std::sin(0.05f * static_cast<float>(f)) + 0.1f;

    for (const SameFormula& c : cases)
        for (const Mark mark : {Mark::varying, Mark::unmarked})
        {
            SCOPED_TRACE("type " + std::to_string(c.type) + " input " + std::to_string(c.input) +
                         (mark == Mark::varying ? " varying" : " unmarked"));
            ModuleHarness fixed(c.type), marked(c.type);
            for (ModuleHarness* h : {&fixed, &marked})
            {
                // Set-up goes first, so that a delay line has its ring before its events and the
                // first render.
                if (c.setUp != nullptr)
                    c.setUp(*h);
                for (int i = 0; i < h->module().inputCount(); ++i)
                    h->feed(i, moving, c.others);
                for (const Event& e : c.events)
                    h->send(e);
            }
            // Has to follow the loop above, which fed the moving signal to every input, this one
            // included; the later feed replaces it.
            fixed.feedConstant(c.input, c.value);
            marked.feed(c.input, {c.value}, mark);
            // Exact equality also rules out NaN, since a NaN in both results would still compare
            // unequal.
            EXPECT_EQ(observe(fixed, 600, 150), observe(marked, 600, 150));
        }
}

} // namespace
} // namespace norl::test
