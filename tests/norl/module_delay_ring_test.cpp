// The ring reader shared by the delay lines and their taps: the cubic table
// reader, the guarded ring that must read exactly like it, and the rule that
// turns a delay into a ring position.
#include "norl/module/norl_delay_ring.h"
#include "norl/module/norl_table_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace norl
{
namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

std::vector<float> noise(std::size_t frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> out(frames);
    for (float& x : out)
        x = value(random);
    return out;
}

/// The cubic half-way between x1 and x2.
float midpoint(float x0, float x1, float x2, float x3)
{
    return (-x0 + 9.0f * x1 + 9.0f * x2 - x3) / 16.0f;
}

TEST(TableReaderTest, ReadsTheCubicThroughTheFramesAroundThePosition)
{
    // The cubic reproduces a parabola and passes through every frame.
    std::vector<float> t(8);
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = (static_cast<float>(i) - 3.0f) * (static_cast<float>(i) - 3.0f);
    TableReader reader;
    reader.setTable(8, t.data());
    EXPECT_FLOAT_EQ(reader.read(2.25f), 0.75f * 0.75f);
    EXPECT_FLOAT_EQ(reader.read(4.5f), 1.5f * 1.5f);
    EXPECT_EQ(reader.read(4.0f), t[4]);
}

TEST(TableReaderTest, WrapsRoundTheEndsOfTheTable)
{
    // Only the frames next to the wrap carry meaningful values.
    std::vector<float> t = {4.0f, 3.0f, 100.0f, 100.0f, 1.0f, 2.0f};
    TableReader reader;
    reader.setTable(6, t.data());
    // size - 0.5 reads frames 4, 5, 0 and 1; 0.5 reads frames 5, 0, 1 and 2.
    EXPECT_FLOAT_EQ(reader.read(5.5f), midpoint(1.0f, 2.0f, 4.0f, 3.0f));
    EXPECT_FLOAT_EQ(reader.read(0.5f), midpoint(2.0f, 4.0f, 3.0f, 100.0f));
    EXPECT_EQ(reader.read(0.0f), 4.0f);

    // Outside the table the position wraps too; not a number reads at 0.
    EXPECT_EQ(reader.read(-0.5f), reader.read(5.5f));
    EXPECT_EQ(reader.read(6.5f), reader.read(0.5f));
    EXPECT_EQ(reader.read(-12.0f + 0.5f), reader.read(0.5f));
    for (const float odd : {kNaN, kInf, -kInf})
        EXPECT_EQ(reader.read(odd), 4.0f);
    EXPECT_TRUE(std::isfinite(reader.read(1e30f)));

    // A ring of one frame is that frame everywhere.
    const float one = 7.0f;
    reader.setTable(1, &one);
    EXPECT_EQ(reader.read(0.3f), 7.0f);
}

/// A ring built the way the delay lines build theirs.
void build(DelayRing& ring, int length)
{
    const std::int32_t data[2] = {0, length};
    ring.receiveData(data);
    ring.setSampleRate(1000.0f); // one frame per ms
}

TEST(DelayRingTest, ReadsExactlyWhatTheTableReaderReadsOnTheRing)
{
    for (const int length : {1, 2, 3, 5, 17, 300})
    {
        SCOPED_TRACE("length " + std::to_string(length));
        DelayRing ring;
        build(ring, length);
        ASSERT_EQ(ring.length(), length);
        TableReader reader;
        reader.setTable(length, ring.frames());

        // Positions over the whole ring and just short of its end.
        std::vector<float> positions;
        positions.reserve(12 * static_cast<std::size_t>(length) + 4);
        const float end = static_cast<float>(length);
        for (int k = 0; k < 8 * length; ++k)
            positions.push_back(static_cast<float>(k) / 8.0f);
        for (const float p : {1e-6f, end - 0.5f, end - 1e-3f, std::nextafter(end, 0.0f)})
            positions.push_back(p);
        // Runs one frame apart, as a slowly moving tap reads them, up to the
        // last frame, whose neighbours are the guard copies; starting at every
        // phase of the four-frame turns.
        for (int shift = 0; shift < 4; ++shift)
            for (float p = static_cast<float>(shift) + 0.375f; p < end; p += 1.0f)
                positions.push_back(p);

        // Writes by frame and by block, ending at different places, so that
        // the guard copies are rewritten both ways.
        const std::vector<float> signal = noise(4096, static_cast<unsigned>(length));
        std::size_t written = 0;
        for (const int step : {1, 3, length, 250, 1, length + 1, 7})
        {
            if (step % 2 == 0)
            {
                ring.writeBlock(signal.data() + written, step);
            }
            else
            {
                for (int k = 0; k < step; ++k)
                    ring.write(signal[written + static_cast<std::size_t>(k)]);
            }
            written += static_cast<std::size_t>(step);

            // Odd run lengths exercise the vector loop and its tail.
            std::vector<float> out(positions.size());
            for (std::size_t at = 0; at < positions.size(); at += 37)
                readRing(ring.frames(), positions.data() + at, out.data() + at,
                         static_cast<int>(std::min<std::size_t>(37, positions.size() - at)));
            for (std::size_t k = 0; k < positions.size(); ++k)
            {
                ASSERT_EQ(out[k], reader.read(positions[k])) << "at " << positions[k];
                ASSERT_EQ(ring.read(positions[k]), out[k]) << "at " << positions[k];
            }
        }
    }
}

TEST(DelayRingTest, RebuildsOnlyWhenTheLengthChanges)
{
    DelayRing ring;
    ring.setSampleRate(48000.0f);
    EXPECT_FALSE(ring.exists()); // no maximum delay yet

    const std::int32_t maximum[2] = {0, 120};
    ring.receiveData(maximum);
    EXPECT_FALSE(ring.exists()); // the maximum waits for a rate
    ring.setSampleRate(44100.0f);
    ASSERT_EQ(ring.length(), 5292);
    EXPECT_TRUE(ring.isCleared());
    ring.markInUse();
    ring.write(0.5f);
    const float* frames = ring.frames();

    ring.setSampleRate(44100.2f); // still 5292 frames: same ring, same contents
    EXPECT_EQ(ring.frames(), frames);
    EXPECT_EQ(ring.frames()[0], 0.5f);
    EXPECT_EQ(ring.writePosition(), 1.0f);

    const std::int32_t otherKind[2] = {1, 10};
    ring.receiveData(otherKind);
    ring.setSampleRate(48000.0f);
    EXPECT_EQ(ring.length(), 5760);
    EXPECT_EQ(ring.frames()[0], 0.0f);
    EXPECT_EQ(ring.writePosition(), 0.0f);
    EXPECT_TRUE(ring.isCleared());

    // Lengths that float positions cannot count build no ring.
    const std::int32_t huge[2] = {0, 2000000000};
    ring.receiveData(huge);
    ring.setSampleRate(44100.0f);
    EXPECT_FALSE(ring.exists());
    EXPECT_EQ(ring.frames(), nullptr);
}

/// The position rule written out plainly, and the cubic read with every
/// index taken modulo the length: what the line must read for delays that
/// are not extreme.
float plainPosition(float write, float delay, float length)
{
    float p = write - delay;
    if (p < 0.0f)
        p = p > -length ? p + length : p - std::trunc(p / length) * length + length;
    return p;
}

float plainRead(const float* ring, int length, float position)
{
    const auto i = static_cast<std::int64_t>(position);
    const float f = position - static_cast<float>(i);
    auto at = [&](std::int64_t j) { return ring[((j % length) + length) % length]; };
    return catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), f);
}

TEST(RingPositionTest, DelaysBecomePositionsBehindTheWritePosition)
{
    struct Case
    {
        float write, delay, length, position;
    };
    const Case cases[] = {
        {100.0f, 10.0f, 1000.0f, 90.0f},     {5.0f, 10.0f, 1000.0f, 995.0f},
        {5.0f, 2.5f, 1000.0f, 2.5f},         {5.0f, 0.0f, 1000.0f, 5.0f},
        {5.0f, 1005.0f, 1000.0f, 0.0f},      {5.0f, 2010.0f, 1000.0f, 995.0f},
        {5.0f, 1000010.0f, 1000.0f, 995.0f}, {5.0f, -10.0f, 1000.0f, 15.0f},
        {995.0f, -10.0f, 1000.0f, 5.0f},     {0.0f, 0.25f, 1.0f, 0.75f},
        {5.0f, kNaN, 1000.0f, 5.0f},         {5.0f, kInf, 1000.0f, 5.0f},
        {5.0f, -kInf, 1000.0f, 5.0f},        {0.0f, 1e-7f, 5292.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringPositionBehind(c.write, c.delay, c.length), c.position)
            << c.write << " - " << c.delay << " in " << c.length;

    // Any delay at all lands inside the ring.
    for (const float length : {1.0f, 3.0f, 5292.0f, static_cast<float>(kMaxRingLength)})
        for (const float write : {0.0f, 1.0f, length - 1.0f})
            for (const float delay : {1e30f, -1e30f, kMax, -kMax, 1e-40f, -1e-40f, 16777217.0f,
                                      -16777217.0f, 3.0e9f, -3.0e9f, length, -length})
            {
                const float p = ringPositionBehind(write, delay, length);
                EXPECT_TRUE(p >= 0.0f && p < length) << write << " - " << delay << " -> " << p;
            }
}

TEST(RingPositionTest, ASubBlockInOnePassHasThePositionsOfTheFrameByFrameRule)
{
    std::vector<float> delays = noise(kMaxSubBlock, 12);
    const float odd[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, kMax, 4000.5f, -250.0f, 0.0f};
    for (std::size_t k = 0; k < delays.size(); ++k)
        delays[k] = k % 5 == 0 ? odd[(k / 5) % std::size(odd)] : 300.0f * delays[k];
    for (const int length : {1, 3, 255, 256, 1000})
        for (const float start : {0.0f, static_cast<float>(length - 1), 7.0f})
        {
            std::vector<float> positions(kMaxSubBlock);
            ringPositionsBehind(start, VaryingReader{delays.data()}, length, positions.data(),
                                kMaxSubBlock);
            const auto ringLength = static_cast<float>(length);
            float write = std::fmod(start, ringLength); // a start past the end is folded
            for (std::size_t k = 0; k < positions.size(); ++k)
            {
                ASSERT_EQ(positions[k], ringPositionBehind(write, delays[k], ringLength))
                    << "length " << length << " start " << start << " frame " << k;
                write += 1.0f;
                if (write >= ringLength)
                    write -= ringLength;
            }
        }
}

TEST(RingPositionTest, FoldingReadsWhatThePlainRuleReads)
{
    const int length = 97;
    DelayRing ring;
    build(ring, length);
    const std::vector<float> signal = noise(static_cast<std::size_t>(length), 5);
    ring.writeBlock(signal.data(), length);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> delay(-3.0f * length, 5.0f * length);
    for (int k = 0; k < 20000; ++k)
    {
        const float write = static_cast<float>(k % length);
        const float d = k % 7 == 0 ? std::round(delay(random)) : delay(random);
        const float expected =
            plainRead(ring.frames(), length, plainPosition(write, d, static_cast<float>(length)));
        ASSERT_EQ(ring.read(ringPositionBehind(write, d, static_cast<float>(length))), expected)
            << write << " - " << d;
    }
}

} // namespace
} // namespace norl
