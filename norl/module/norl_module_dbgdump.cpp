/*
 * Streams 16-bit samples to a file while rendering and fills in the header last, because the sizes
 * are known only then. configure opens the file and reserves the header's bytes, render appends
 * through record and counts frames, and the destructor has complete go back to the start and write
 * the header. The marker flag links beginBlock or configure, which set it, to render, which clears
 * it with the first sample it writes.
 */
#include "norl/module/norl_module_dbgdump.h"

#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace norl
{

namespace
{

constexpr std::int16_t kMarkerOn = 10000;
constexpr std::int16_t kMarkerOff = -10000;
constexpr std::int32_t kFullScale = 32767;
constexpr std::size_t kHeaderSize = 44;

/// The low 16 bits of int(32767 x gain) truncated toward 0: values beyond
/// full scale wrap. A product that is not a number, infinite or outside the
/// int32 range has no such integer and records 0.
std::int16_t toSample(float x, float gain) noexcept
{
    const float scaled = static_cast<float>(kFullScale) * x * gain;
    // Written as a negated range test so that a value that is not a number fails it too;
    // converting such a value to an integer would be undefined.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    // The detour through unsigned types keeps the low bits: x = 1 with gain 2 gives 65534, which
    // is recorded as -2.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFu));
}

void put16(unsigned char* at, std::uint16_t value) noexcept
{
    at[0] = static_cast<unsigned char>(value & 0xFFu);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, std::uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFFu);
}

} // namespace

UGDbgDump::UGDbgDump() : Module(1, 0)
{
    setBeginBlockFlag();
    setActiveFlag();
    setAlwaysActiveFlag();
}

UGDbgDump::~UGDbgDump()
{
    if (file_.is_open())
        complete();
}

void UGDbgDump::handleEvent(const Event& event)
{
    if (event.type == kValue)
        gain_ = event.floatValue;
    else if (event.type == kDumpMode)
        mode_ = event.intValue;
}

bool UGDbgDump::configure()
{
    // Mode 2 needs this in every sub-block, whereas mode 1 relies on beginBlock alone.
    if (mode_ == kSubBlockMarkers)
        marker_ = true;
    return file_.is_open() || open();
}

bool UGDbgDump::sharesItsId() const noexcept
{
    const AudioStream& s = stream();
    auto dumpIn = [&](std::int32_t chain)
    {
        // The cast makes a module of another type under the same id not count, nor a chain where
        // the lookup gives null.
        return chain != chainId() &&
               dynamic_cast<const UGDbgDump*>(s.getModule(chain, moduleId())) != nullptr;
    };
    if (dumpIn(kPreChain) || dumpIn(kPostChain))
        return true;
    for (int v = 0; v < s.voiceChainCount(); ++v)
        if (dumpIn(v))
            return true;
    return false;
}

// The longest name holds two numbers of 11 characters and comes to 39 characters plus the
// terminator, which fits the array.
bool UGDbgDump::open()
{
    // Dumps of one id in several chains (a voice group's, say) each keep a file of their own.
    char name[48];
    const int id = moduleId();
    if (!sharesItsId())
        std::snprintf(name, sizeof name, "dbgdump%i.wav", id);
    else if (chainId() == kPreChain)
        std::snprintf(name, sizeof name, "dbgdump%i-pre.wav", id);
    else if (chainId() == kPostChain)
        std::snprintf(name, sizeof name, "dbgdump%i-post.wav", id);
    else
        std::snprintf(name, sizeof name, "dbgdump%i-voice%i.wav", id, static_cast<int>(chainId()));
    // Has to come before open, since a standard library may ignore a buffer set on a file already
    // in use.
    file_.rdbuf()->pubsetbuf(fileBuffer_.data(), static_cast<std::streamsize>(fileBuffer_.size()));
    file_.open(name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_.is_open())
    {
        file_.clear(); // try again in the next sub-block
        return false;
    }
    // Room for the header, written when the size is known.
    const std::array<char, kHeaderSize> placeholder{};
    file_.write(placeholder.data(), static_cast<std::streamsize>(placeholder.size()));
    return true;
}

void UGDbgDump::complete()
{
    const std::uint32_t dataSize = framesRecorded_ * 2u;
    std::array<unsigned char, kHeaderSize> header{};
    unsigned char* h = header.data();
    std::memcpy(h + 0, "RIFF", 4);
    // This size counts what follows its own 8 bytes, hence 44 - 8 = 36 plus the samples: 100
    // frames give 200 and 236.
    put32(h + 4, 36u + dataSize);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    put32(h + 16, 16);    // format chunk size
    put16(h + 20, 1);     // PCM
    put16(h + 22, 1);     // channels
    put32(h + 24, 44100); // frames per second, whatever the stream's rate
    put32(h + 28, 88200); // bytes per second
    put16(h + 32, 2);     // bytes per frame
    put16(h + 34, 16);    // bits per sample
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataSize);

    file_.clear(); // an earlier write error must not cost the header
    file_.seekp(0);
    file_.write(reinterpret_cast<const char*>(h), static_cast<std::streamsize>(header.size()));
    file_.close();
}

std::int16_t UGDbgDump::voiceShare() const noexcept
{
    const VoiceManager* voices = stream().getVoiceManager().get();
    const int slots = voices != nullptr ? voices->getVoiceCount() : 0;
    if (slots <= 0)
        return 0; // no slots, no share
    const auto active = static_cast<std::int64_t>(voices->countActiveVoices());
    // Multiplied before dividing, in 64 bits, so the share keeps its precision: 3 active of 8
    // slots give 98301 / 8 = 12287.
    return static_cast<std::int16_t>(active * kFullScale / slots);
}

template <typename SampleAt> void UGDbgDump::record(int frames, SampleAt&& sampleAt)
{
    // Little-endian whatever the machine.
    std::array<char, 2 * kMaxSubBlock> bytes;
    for (int done = 0; done < frames;)
    {
        const int count = std::min(frames - done, kMaxSubBlock);
        for (int i = 0; i < count; ++i)
        {
            const auto sample = static_cast<std::uint16_t>(sampleAt(done + i));
            const auto at = 2 * static_cast<std::size_t>(i);
            bytes[at] = static_cast<char>(sample & 0xFFu);
            bytes[at + 1] = static_cast<char>(sample >> 8);
        }
        file_.write(bytes.data(), 2 * count);
        done += count;
    }
}

void UGDbgDump::render(int frames)
{
    // A negative count would wrap the unsigned frame counter and so spoil the header's sizes.
    frames = std::max(frames, 0);
    framesRecorded_ += static_cast<std::uint32_t>(frames);
    InputPort& in = input(0);
    const int stride = in.stride();
    // Taken in every mode, including those that ignore x, so that the input moves on with the
    // sub-block.
    const float* x = in.take(frames);
    switch (mode_)
    {
    case kBlockMarkers:
    case kSubBlockMarkers:
        record(frames,
               [this](int)
               {
                   // Only the first sample after the flag was set is high: a sub-block of 64
                   // frames in mode 2 records one 10000 and 63 times -10000.
                   const bool marked = marker_;
                   marker_ = false;
                   return marked ? kMarkerOn : kMarkerOff;
               });
        break;
    case kVoiceShare:
        record(frames, [share = voiceShare()](int) { return share; });
        break;
    default:
        record(frames, [x, stride, gain = gain_](int i) { return toSample(x[i * stride], gain); });
        break;
    }
}

} // namespace norl
