/*
 * Renders impulses, noise and timed parameter changes through the ensemble model and checks the
 * output against results known in advance or against other renders. Helpers build reproducible
 * input and process it in place block by block, so each test constructs a model, schedules
 * changes, renders and compares. Exact comparisons are used where the arithmetic must agree bit
 * for bit, tolerances where only rounding may differ. A model keeps its delay lines, LFO phases
 * and glides between calls, so renders meant to be compared start from freshly built models and
 * the same noise.
 */
#include "tests/model/ensemble_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using velmora::model::ChannelLayout;
using velmora::model::EnsembleModel;

namespace
{

// Both channels have the same length; render() takes the frame count from the left one alone.
struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

Stereo silence(int frames)
{
    const auto n = static_cast<std::size_t>(frames);
    return {std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
}

// Two independent, reproducible noise channels at about -10 dBFS.
Stereo noise(int frames)
{
    // The seed is fixed and the channels are drawn alternately, so a shorter request yields
    // exactly the beginning of a longer one. Two models given noise(n) therefore receive identical
    // samples.
    Stereo s = silence(frames);
    std::uint32_t state = 12345u;
    auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit integer, which a float holds exactly. Dividing
        // by 2^24 gives 0 up to just below 1, so samples lie between -0.3 and 0.3.
        return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.6f;
    };
    for (std::size_t i = 0; i < s.left.size(); ++i)
    {
        s.left[i] = next();
        s.right[i] = next();
    }
    return s;
}

using BeforeBlock = std::function<void(int start)>;

// Renders the signal in place, as a host does, in blocks of blockSize frames; channel 0 carries
// the input of the mono-input layouts.
Stereo render(EnsembleModel& model, Stereo signal, int blockSize,
              const BeforeBlock& beforeBlock = nullptr)
{
    const int frames = static_cast<int>(signal.left.size());
    for (int start = 0; start < frames; start += blockSize)
    {
        // The callback runs before its block is processed, so a change it sets at frame 0 takes
        // effect on the block's first sample. Its argument counts from the start of the signal,
        // not of the block.
        if (beforeBlock)
            beforeBlock(start);
        // The same pointers serve as inputs and outputs. The signal was passed by value, so the
        // caller's copy stays intact for comparison with the result.
        float* channels[] = {signal.left.data() + start, signal.right.data() + start};
        // The last block is cut to what remains: 20000 frames in blocks of 333 end with one of 20
        // frames.
        model.process(channels, channels, std::min(blockSize, frames - start));
    }
    return signal;
}

// Sample by sample a - b; b must be at least as long as a.
std::vector<float> difference(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> d(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

// Largest magnitude in the half-open range from..to. The end is clipped to the signal, and an
// empty range gives 0.
float peak(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

// Unlike peak(), this does not clip its range: to must lie within the signal and above from, since
// an empty range would divide by zero. The sum is kept in double so that long signals lose little
// to rounding.
double rms(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Starts from the defaults and overwrites the listed parameters. The indices are not checked, and
// a repeated index keeps its last value.
EnsembleModel::Values withValues(std::initializer_list<std::pair<int, float>> changes)
{
    auto values = EnsembleModel::defaultValues();
    for (const auto& [index, value] : changes)
        values[static_cast<std::size_t>(index)] = value;
    return values;
}

// ----------------------------------------------------------------------------------------------

struct ImpulseCase
{
    std::string name;
    ChannelLayout layout;
    float rate;
    float rateBefore; // 0: the model starts at rate
    // True when the odd voices, which read the right delay line, also return the left impulse.
    // This holds for the mono-input layouts, where both lines get channel 0.
    bool rightLineFedFromLeft;
};

class ImpulseReturns : public ::testing::TestWithParam<ImpulseCase>
{
};

// A left impulse comes back once per voice that reads the left delay line (the even voices),
// near that voice's base delay; the right line stays empty unless its side is the left input.
TEST_P(ImpulseReturns, AtTheBaseDelaysOfTheVoicesOnItsSide)
{
    const auto& c = GetParam();
    const auto values = withValues(
        {{EnsembleModel::voices, 1.0f}, {EnsembleModel::mix, 1.0f}, {EnsembleModel::detune, 0.0f}});
    EnsembleModel model(c.rateBefore > 0.0f ? c.rateBefore : c.rate, c.layout, values);
    if (c.rateBefore > 0.0f)
    {
        // Fills the old delay lines with noise. The rate change alters their length and so empties
        // them; any noise left over would show up below as unexpected echoes.
        render(model, noise(4410), 256);
        model.setSampleRate(c.rate);
    }

    // 110 ms of signal, longer than the latest tap even with full detune (about 104 ms), so each
    // expected echo falls inside the render.
    const int frames = static_cast<int>(0.11f * c.rate);
    Stereo input = silence(frames);
    input.left[0] = 1.0f;
    const Stereo out = render(model, input, 300);

    std::vector<float> level(out.left.size());
    // Adding magnitudes keeps echoes of opposite sign on the two sides from cancelling. The mono
    // layout writes only one output, so the right buffer is left out there.
    for (std::size_t i = 0; i < level.size(); ++i)
        level[i] = std::fabs(out.left[i]) +
                   (c.layout == ChannelLayout::monoToMono ? 0.0f : std::fabs(out.right[i]));
    // Relative to the loudest echo, so the check does not depend on the overall gain. A silent
    // render stops at the assertion that follows.
    const float threshold = 0.1f * peak(level);
    ASSERT_GT(threshold, 0.0f);

    struct Window
    {
        int voice;
        float from;
        float to;
    };
    std::vector<Window> expected;
    for (int v = 0; v < 20; ++v)
    {
        if (v % 2 == 1 && !c.rightLineFedFromLeft)
            continue;
        // Milliseconds to frames: a delay of 20 ms at 48 kHz would be centred on frame 960. The
        // window extends by the reach on both sides, with four frames of slack included.
        const float centre = EnsembleModel::baseDelayMs(v) * c.rate / 1000.0f;
        const float reach = EnsembleModel::depthFactor(v) * 0.15f * c.rate / 1000.0f + 4.0f;
        expected.push_back({v, centre - reach, centre + reach});
    }
    for (const auto& w : expected)
    {
        // A negative float must not be converted to an unsigned index, hence the clamp to 0. The
        // end is exclusive, so one is added: a window ending at 964.6 gives 965 and still includes
        // frame 964.
        const auto from = static_cast<std::size_t>(std::max(0.0f, w.from));
        const auto to = static_cast<std::size_t>(w.to) + 1;
        EXPECT_GT(peak(level, from, to), threshold) << "voice " << w.voice << " is missing";
    }
    // The opposite check: each frame above the threshold must belong to some expected window. This
    // catches a voice reading the wrong line or a wrong delay, which the search for missing voices
    // would not notice.
    for (std::size_t i = 0; i < level.size(); ++i)
    {
        if (level[i] <= threshold)
            continue;
        const auto frame = static_cast<float>(i);
        const bool explained =
            std::any_of(expected.begin(), expected.end(),
                        [&](const Window& w) { return frame >= w.from && frame <= w.to; });
        EXPECT_TRUE(explained) << "unexpected echo at frame " << i << " ("
                               << frame * 1000.0f / c.rate << " ms)";
    }
}

// The 8 kHz case has the tightest delay line: 140 ms are 1120 frames, and after a 256-frame
// sub-block is written 864 remain readable, just more than the 832 of a 104 ms tap. The
// rate-change case starts at 44.1 kHz and must then behave like a model at 96 kHz.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImpulseReturns,
    ::testing::Values(
        ImpulseCase{"stereo_44k1", ChannelLayout::stereoToStereo, 44100.0f, 0.0f, false},
        ImpulseCase{"stereo_8k", ChannelLayout::stereoToStereo, 8000.0f, 0.0f, false},
        ImpulseCase{"stereo_192k", ChannelLayout::stereoToStereo, 192000.0f, 0.0f, false},
        ImpulseCase{"stereo_after_rate_change", ChannelLayout::stereoToStereo, 96000.0f, 44100.0f,
                    false},
        ImpulseCase{"mono_in_stereo_out", ChannelLayout::monoToStereo, 48000.0f, 0.0f, true},
        ImpulseCase{"mono", ChannelLayout::monoToMono, 48000.0f, 0.0f, true}),
    [](const ::testing::TestParamInfo<ImpulseCase>& param) { return param.param.name; });

// ----------------------------------------------------------------------------------------------

struct DryCase
{
    ChannelLayout layout;
    float volume;
};

class MixZero : public ::testing::TestWithParam<DryCase>
{
};

// Compares exactly, from frame 0 on: with the mix at 0 no trace of the 20 voices may remain, and
// the gain must already stand at its target without a glide.
TEST_P(MixZero, GivesTheDryInputTimesTheVolumeGain)
{
    const auto& c = GetParam();
    EnsembleModel model(48000.0f, c.layout,
                        withValues({{EnsembleModel::mix, 0.0f},
                                    {EnsembleModel::voices, 1.0f},
                                    {EnsembleModel::volume, c.volume}}));
    const Stereo in = noise(20000);
    const Stereo out = render(model, in, 333);
    const float gain = EnsembleModel::engineValue(EnsembleModel::volume, c.volume);
    const bool stereoIn = c.layout == ChannelLayout::stereoToStereo;
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_EQ(out.left[i], in.left[i] * gain) << "frame " << i;
        if (c.layout != ChannelLayout::monoToMono)
        {
            // The right buffer holds its own noise on entry. In the mono-to-stereo layout,
            // equality with the left input therefore also shows that this noise was ignored and
            // overwritten.
            ASSERT_EQ(out.right[i], (stereoIn ? in.right[i] : in.left[i]) * gain) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MixZero,
                         ::testing::Values(DryCase{ChannelLayout::stereoToStereo, 0.8695f},
                                           DryCase{ChannelLayout::stereoToStereo, 0.3f},
                                           DryCase{ChannelLayout::monoToStereo, 0.8695f},
                                           DryCase{ChannelLayout::monoToMono, 1.0f}));

TEST(EnsembleModel, MixMovingToZeroLandsOnTheDryInputAfterItsSmoothing)
{
    const float rate = 48000.0f;
    const int change = 4800;
    EnsembleModel model(rate, ChannelLayout::stereoToStereo);
    // The frame lies far beyond the first block, so the change is carried along: it takes effect
    // in the block starting at 4608, at offset 192.
    ASSERT_TRUE(model.setParameter(EnsembleModel::mix, 0.0f, change));
    const Stereo in = noise(12000);
    const Stereo out = render(model, in, 512);
    const float gain = EnsembleModel::engineValue(EnsembleModel::volume, 0.8695f);

    auto dry = [&](std::size_t i) { return out.left[i] == in.left[i] * gain; };
    int wetFrames = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(change); ++i)
        wetFrames += dry(i) ? 0 : 1;
    // Guards against a model that is dry from the outset, which would pass the checks after the
    // change. Requiring only half of the frames leaves room for samples that happen to match.
    EXPECT_GT(wetFrames, change / 2) << "the wet signal is missing before the change";
    // The mix glides to 0 over 35 ms, then holds it.
    const auto settled = static_cast<std::size_t>(change + 0.035f * rate + 2.0f);
    // Settled is 4800 + 1680 + 2 = 6482, so this looks at frame 6382, still inside the glide. It
    // fails if the mix jumps to 0 or gets there much too early.
    EXPECT_FALSE(dry(settled - 100));
    for (std::size_t i = settled; i < in.left.size(); ++i)
        ASSERT_TRUE(dry(i)) << "frame " << i;
}

// ----------------------------------------------------------------------------------------------
// Voices 4..19 switched by "Voices". The difference against a model that keeps only voices 0..3
// isolates their contribution.

class VoiceSwitching : public ::testing::Test
{
protected:
    static constexpr float rate = 48000.0f;
    static constexpr int change = 9600; // the delay lines are full by then
    static constexpr int frames = 14400;

    // Each call adds a model and keeps it, so a test can inspect its voices afterwards: models[0]
    // belongs to the first run of that test. When before equals after, the change is dropped and
    // cuts no sub-block, which makes the run a steady reference.
    Stereo run(float before, float after)
    {
        models.emplace_back(rate, ChannelLayout::stereoToStereo,
                            withValues({{EnsembleModel::voices, before}}));
        models.back().setParameter(EnsembleModel::voices, after, change);
        return render(models.back(), noise(frames), 256);
    }

    std::vector<EnsembleModel> models;
};

TEST_F(VoiceSwitching, LeavingVoicesFadeOutLinearlyOver35MsThenSwitchOff)
{
    const Stereo leaving = run(1.0f, 0.0f);
    const Stereo fewest = run(0.0f, 0.0f);
    const Stereo all = run(1.0f, 1.0f);
    const auto contribution = difference(all.left, fewest.left);
    const auto fading = difference(leaving.left, fewest.left);

    // Up to the change both runs have the same parameters and the same block cuts, so they must
    // match bit for bit.
    for (std::size_t i = 0; i < static_cast<std::size_t>(change); ++i)
        ASSERT_EQ(leaving.left[i], all.left[i]) << "frame " << i;
    const float fadeFrames = 0.035f * rate;
    const float tolerance = 1e-3f * peak(contribution);
    for (int j = 0; j < static_cast<int>(fadeFrames); ++j)
    {
        const auto i = static_cast<std::size_t>(change) + static_cast<std::size_t>(j);
        // The first frame of the fade is already one step down. With 1680 fade frames the gain is
        // 1679/1680 at j = 0, one half at j = 839 and 0 at j = 1679.
        const float gain = 1.0f - static_cast<float>(j + 1) / fadeFrames;
        ASSERT_NEAR(fading[i], gain * contribution[i], tolerance) << "frame " << i;
    }
    // Once faded, the upper voices add exactly nothing and their chains are off.
    for (auto i = static_cast<std::size_t>(change + fadeFrames + 1); i < fading.size(); ++i)
        ASSERT_EQ(fading[i], 0.0f) << "frame " << i;
    for (int v = 0; v < 20; ++v)
        EXPECT_EQ(models[0].isVoiceOn(v), v < 4) << "voice " << v;
}

// A joining voice reads the shared delay line at once: its fade-in unit feeds the tap's unread
// signal input, so nothing ramps the voice up.
TEST_F(VoiceSwitching, JoiningVoicesSoundAtFullLevelAtOnce)
{
    const Stereo joining = run(0.0f, 1.0f);
    const Stereo fewest = run(0.0f, 0.0f);
    const auto added = difference(joining.left, fewest.left);

    for (std::size_t i = 0; i < static_cast<std::size_t>(change); ++i)
        ASSERT_EQ(added[i], 0.0f) << "frame " << i;
    EXPECT_NE(added[change], 0.0f);
    // A 35 ms linear fade-in would have reached only 24/1680, about 1.4 percent, by the end of the
    // first window. Demanding 30 percent of the later level tells an immediate entry from a ramp,
    // while allowing for noise varying over so few frames.
    const double first = rms(added, change, change + 24);         // 0.5 ms
    const double later = rms(added, change + 960, change + 1920); // 20..40 ms
    EXPECT_GT(first, 0.3 * later);
    for (int v = 0; v < 20; ++v)
        EXPECT_TRUE(models[0].isVoiceOn(v)) << "voice " << v;
}

// ----------------------------------------------------------------------------------------------

TEST(EnsembleModel, StereoZeroMakesTheWetMono)
{
    EnsembleModel model(44100.0f, ChannelLayout::stereoToStereo,
                        withValues({{EnsembleModel::stereo, 0.0f},
                                    {EnsembleModel::mix, 1.0f},
                                    {EnsembleModel::voices, 1.0f}}));
    const Stereo out = render(model, noise(8000), 256);
    // Two silent channels would be equal too, so the wet signal must be present first. The input
    // channels carry different noise, so equality can only come from the model.
    EXPECT_GT(peak(out.left), 0.01f);
    for (std::size_t i = 0; i < out.left.size(); ++i)
        ASSERT_EQ(out.left[i], out.right[i]) << "frame " << i;
}

// With steady parameters the host block size changes only how the LFO phases round (they advance
// in runs between wraps within a sub-block): blocks that are multiples of 256 frames render
// exactly alike, others stay close. Comparisons with the plug-in must use the same block sizes.
TEST(EnsembleModel, SteadyParametersBarelyDependOnTheHostBlockSize)
{
    // Full detune gives the LFOs their greatest depth, so that differences in phase rounding show
    // most in the delays.
    const auto values = withValues({{EnsembleModel::voices, 1.0f}, {EnsembleModel::detune, 1.0f}});
    const Stereo in = noise(20000);
    EnsembleModel reference(44100.0f, ChannelLayout::stereoToStereo, values);
    const Stereo expected = render(reference, in, 256);

    for (const int blockSize : {1, 7, 100, 512, 1000, 8192})
    {
        EnsembleModel model(44100.0f, ChannelLayout::stereoToStereo, values);
        const Stereo out = render(model, in, blockSize);
        // Blocks of 512 or 8192 frames split into the same 256-frame sub-blocks as the reference,
        // including the 32 frames left at the end. A block of 1000 splits into three of 256 and
        // one of 232, which moves the cuts.
        if (blockSize % 256 == 0)
        {
            EXPECT_EQ(out.left, expected.left) << blockSize;
            EXPECT_EQ(out.right, expected.right) << blockSize;
            continue;
        }
        const auto error = difference(out.left, expected.left);
        const double errorToSignal =
            rms(error, 0, error.size()) / rms(expected.left, 0, expected.left.size());
        // The limit is -50 dB, about 0.0032 of the signal. The lower bound records that such block
        // sizes do differ; a model that rendered them identically would fail here.
        EXPECT_LT(errorToSignal, std::pow(10.0, -50.0 / 20.0)) << blockSize;
        EXPECT_GT(errorToSignal, 0.0) << blockSize;
    }
}

// Changes given ahead are carried from block to block and applied at their frame, exactly as if
// they had been given with the block that holds them.
TEST(EnsembleModel, ChangesGivenAheadAreCarriedToTheirFrame)
{
    struct Change
    {
        int frame;
        int index;
        float value;
    };
    // The frames must be multiples of 512: the callback below compares them with block starts and
    // would never apply one in between. They also fall on 256-frame boundaries, so 512- and
    // 8192-frame blocks get the same sub-block cuts and can be compared exactly.
    const std::vector<Change> changes{
        {1024, EnsembleModel::mix, 0.2f},      {2048, EnsembleModel::detune, 0.9f},
        {2048, EnsembleModel::highpass, 0.4f}, {3072, EnsembleModel::stereo, 0.0f},
        {4096, EnsembleModel::voices, 1.0f},   {5120, EnsembleModel::lowpass, 0.3f},
        {6144, EnsembleModel::volume, 0.5f},   {7168, EnsembleModel::voices, 0.3f},
    };
    const Stereo in = noise(8192);

    EnsembleModel ahead(48000.0f, ChannelLayout::stereoToStereo);
    for (const auto& c : changes)
        ASSERT_TRUE(ahead.setParameter(c.index, c.value, c.frame));
    const Stereo oneBlock = render(ahead, in, 8192);

    EnsembleModel carried(48000.0f, ChannelLayout::stereoToStereo);
    for (const auto& c : changes)
        carried.setParameter(c.index, c.value, c.frame);
    const Stereo carriedBlocks = render(carried, in, 512);

    EnsembleModel inTime(48000.0f, ChannelLayout::stereoToStereo);
    const Stereo ownBlocks = render(inTime, in, 512,
                                    [&](int start)
                                    {
                                        for (const auto& c : changes)
                                            if (c.frame == start)
                                                inTime.setParameter(c.index, c.value, 0);
                                    });

    EXPECT_EQ(oneBlock.left, carriedBlocks.left);
    EXPECT_EQ(oneBlock.right, carriedBlocks.right);
    EXPECT_EQ(oneBlock.left, ownBlocks.left);
    EXPECT_EQ(oneBlock.right, ownBlocks.right);
    EnsembleModel unchanged(48000.0f, ChannelLayout::stereoToStereo);
    // The three renders would also agree if the changes had no effect, so one without changes must
    // sound different.
    EXPECT_NE(oneBlock.left, render(unchanged, in, 8192).left);
}

// What the plug-in's parameter store would not pass on does not reach the sound: a value within
// 1e-6 of the stored one, or a "Voices" value on the same step.
TEST(EnsembleModel, ChangesThePluginWouldNotSendAreDropped)
{
    EnsembleModel model(44100.0f, ChannelLayout::stereoToStereo);
    // Floats near 0.5 are about 6e-8 apart, so adding 5e-7 really gives another value, and it is
    // the 1e-6 limit that drops it.
    EXPECT_FALSE(model.setParameter(EnsembleModel::mix, 0.5f + 5e-7f, 10));
    EXPECT_FALSE(model.setParameter(EnsembleModel::voices, 0.19f, 10)); // still 4 voices
    // The new value is stored although the change is dropped: only the step decides whether the
    // engine hears of it.
    EXPECT_FLOAT_EQ(model.getParameter(EnsembleModel::voices), 0.19f);
    EXPECT_FALSE(model.setParameter(EnsembleModel::parameterCount, 0.5f, 10));
    EXPECT_FALSE(model.setParameter(EnsembleModel::mix, std::nanf(""), 10));
    EXPECT_TRUE(model.setParameter(EnsembleModel::voices, 0.41f, 10));
    EXPECT_FLOAT_EQ(model.getParameter(EnsembleModel::stereo), 0.5f);

    // A repeated target in the middle of a glide would restart it with a new step.
    const Stereo in = noise(4096);
    EnsembleModel once(44100.0f, ChannelLayout::stereoToStereo);
    once.setParameter(EnsembleModel::detune, 0.9f, 0);
    EnsembleModel repeated(44100.0f, ChannelLayout::stereoToStereo);
    repeated.setParameter(EnsembleModel::detune, 0.9f, 0);
    // Frame 300 falls in the second 256-frame block. Passing the value on would also cut a
    // sub-block there.
    EXPECT_FALSE(repeated.setParameter(EnsembleModel::detune, 0.9f + 1e-7f, 300));
    EXPECT_EQ(render(once, in, 256).left, render(repeated, in, 256).left);
}

} // namespace
