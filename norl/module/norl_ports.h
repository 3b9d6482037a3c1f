#pragma once

#include "norl/norl_types.h"

#include <cstdint>

namespace norl
{

class Chain;
class Module;
class InputPort;

/// One 256-frame signal buffer, aligned for vector loads.
struct alignas(64) SignalBuffer
{
    float frames[kMaxSubBlock] = {};
};

/// The state of a port's signal in a sub-block, as bits.
using PortState = std::uint8_t;
inline constexpr PortState kSilentState = 1;
inline constexpr PortState kConstantState = 2;
inline constexpr PortState kVaryingState = 4;

/// Where an input takes its signal from. `chain` kNoChain means unconnected.
struct SignalSource
{
    std::int32_t chain = kNoChain;
    std::int32_t module = 0;
    std::int32_t output = 0;

    bool operator==(const SignalSource&) const = default;
};

/// An output port. Within a sub-block the output is silent (nothing to
/// read), constant (frame 0 holds the value) or varying; one marked none of
/// these is read like a varying one. Readers test silent first, then constant.
class OutputPort
{
public:
    bool isSilent() const noexcept { return (state_ & kSilentState) != 0; }
    bool isConstant() const noexcept { return (state_ & kConstantState) != 0; }
    bool isVarying() const noexcept { return (state_ & kVaryingState) != 0; }

    void markSilent() noexcept { state_ |= kSilentState | kConstantState; }
    void markConstant() noexcept { state_ |= kConstantState; }
    /// Sets the varying flag only: an output marked silent and then varying
    /// still reads as silent.
    void markVarying() noexcept { state_ |= kVaryingState; }
    /// The state of `in`, for an output that follows its input frame by frame: an unmarked
    /// input leaves the output unmarked.
    void markLike(const InputPort& in) noexcept;

    /// The next `frames` frames to write; the cursor moves past them.
    float* take(int frames) noexcept
    {
        float* at = cursor_;
        cursor_ += frames;
        return at;
    }
    void write(float value) noexcept { *cursor_++ = value; }
    void skip(int frames = 1) noexcept { cursor_ += frames; }

    // The same from the start of the buffer, for a render of a whole sub-block (see
    // Module::setRendersWholeSubBlocks). The cursor stays: only frame-by-frame rendering,
    // after a configure has rewound it, reads it.
    float* takeFromStart(int) const noexcept { return buffer_; }
    void writeFromStart(float value) const noexcept { buffer_[0] = value; }

    /// The port's own frames, which its module writes.
    float* buffer() const noexcept { return buffer_; }
    /// What readers read in this sub-block: the port's own frames, or those of the input that
    /// its module passes through (see Module::passThrough).
    const float* frames() const noexcept { return frames_; }
    float lastFrame() const noexcept { return lastFrame_; }

private:
    friend class Module;
    friend class Chain;
    friend class AudioStream;

    void rewind() noexcept
    {
        cursor_ = buffer_;
        frames_ = buffer_;
        state_ = 0;
    }

    float* buffer_ = nullptr;
    float* cursor_ = nullptr;
    const float* frames_ = nullptr;
    float lastFrame_ = 0.0f;
    PortState state_ = 0;
    /// The state and frames readers saw before the module's last configure began.
    PortState shownState_ = 0;
    const float* shownFrames_ = nullptr;
};

/// An input port. Its flags are those of the signal fetched for this
/// sub-block; an unconnected input is silent and reads zeros.
class InputPort
{
public:
    bool isConnected() const noexcept { return source_.chain != kNoChain; }
    bool isSilent() const noexcept { return (state_ & kSilentState) != 0; }
    /// Constant or silent: frame 0 holds the value for the whole sub-block.
    bool isConstant() const noexcept { return (state_ & kConstantState) != 0; }
    bool isVarying() const noexcept { return (state_ & kVaryingState) != 0; }
    /// Neither silent, constant nor varying: read frame by frame.
    bool isUnmarked() const noexcept { return (state_ & (kConstantState | kVaryingState)) == 0; }

    /// 0 for a constant (or silent) input, 1 otherwise.
    int stride() const noexcept { return isConstant() ? 0 : 1; }

    /// The current frame.
    float value() const noexcept { return *cursor_; }
    /// The frames of this sub-block from the cursor on; a non-constant input
    /// moves on by `frames`, a constant one stays.
    const float* take(int frames) noexcept
    {
        const float* at = cursor_;
        cursor_ += isConstant() ? 0 : frames;
        return at;
    }
    /// The current frame; the cursor then moves on by the stride.
    float next() noexcept
    {
        float v = *cursor_;
        cursor_ += isConstant() ? 0 : 1;
        return v;
    }
    const float* cursor() const noexcept { return cursor_; }
    void advance(int frames) noexcept { cursor_ += frames; }
    /// Where the frames of this sub-block start.
    const float* start() const noexcept { return start_; }
    /// As take, from the start of the sub-block, for a render of a whole sub-block (see
    /// Module::setRendersWholeSubBlocks). The cursor stays: only frame-by-frame rendering,
    /// after a configure has set it, reads it.
    const float* takeFromStart(int) const noexcept { return start_; }

    const SignalSource& source() const noexcept { return source_; }

private:
    friend class Module;
    friend class Chain;
    friend class AudioStream;

    const float* cursor_ = nullptr;
    /// Where the cursor starts in every sub-block.
    const float* start_ = nullptr;
    PortState state_ = kSilentState | kConstantState;
    /// Read one frame behind its source, which renders later in the same
    /// chain (inside a cycle).
    bool delayed_ = false;
    SignalSource source_;
    /// The output read, resolved when the graph changes; for an input that
    /// reads silence, the stream's silent port.
    OutputPort* from_ = nullptr;
};

inline void OutputPort::markLike(const InputPort& in) noexcept
{
    if (in.isSilent())
        markSilent();
    else if (in.isConstant())
        markConstant();
    else if (in.isVarying())
        markVarying();
}

} // namespace norl
