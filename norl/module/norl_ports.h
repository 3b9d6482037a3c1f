#pragma once

#include "norl/norl_types.h"

#include <cstdint>

namespace norl
{

class Chain;
class Module;

/// One 256-frame signal buffer, aligned for vector loads.
struct alignas(64) SignalBuffer
{
    float frames[kMaxSubBlock] = {};
};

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
    bool isSilent() const noexcept { return silent_; }
    bool isConstant() const noexcept { return constant_; }
    bool isVarying() const noexcept { return varying_; }

    void markSilent() noexcept { silent_ = constant_ = true; }
    void markConstant() noexcept { constant_ = true; }
    /// Sets the varying flag only: an output marked silent and then varying
    /// still reads as silent.
    void markVarying() noexcept { varying_ = true; }

    /// The next `frames` frames to write; the cursor moves past them.
    float* take(int frames) noexcept
    {
        float* at = cursor_;
        cursor_ += frames;
        return at;
    }
    void write(float value) noexcept { *cursor_++ = value; }
    void skip(int frames = 1) noexcept { cursor_ += frames; }

    float* buffer() const noexcept { return buffer_; }
    float lastFrame() const noexcept { return lastFrame_; }

private:
    friend class Module;
    friend class Chain;
    friend class AudioStream;

    void rewind() noexcept
    {
        cursor_ = buffer_;
        silent_ = constant_ = varying_ = false;
    }

    float* buffer_ = nullptr;
    float* cursor_ = nullptr;
    float lastFrame_ = 0.0f;
    bool silent_ = false;
    bool constant_ = false;
    bool varying_ = false;
};

/// An input port. Its flags are those of the signal fetched for this
/// sub-block; an unconnected input is silent and reads zeros.
class InputPort
{
public:
    bool isConnected() const noexcept { return source_.chain != kNoChain; }
    bool isSilent() const noexcept { return silent_; }
    /// Constant or silent: frame 0 holds the value for the whole sub-block.
    bool isConstant() const noexcept { return constant_; }
    bool isVarying() const noexcept { return varying_; }
    /// Neither silent, constant nor varying: read frame by frame.
    bool isUnmarked() const noexcept { return !constant_ && !varying_; }

    /// 0 for a constant (or silent) input, 1 otherwise.
    int stride() const noexcept { return constant_ ? 0 : 1; }

    /// The current frame.
    float value() const noexcept { return *cursor_; }
    /// The frames of this sub-block from the cursor on; a non-constant input
    /// moves on by `frames`, a constant one stays.
    const float* take(int frames) noexcept
    {
        const float* at = cursor_;
        cursor_ += constant_ ? 0 : frames;
        return at;
    }
    /// The current frame; the cursor then moves on by the stride.
    float next() noexcept
    {
        float v = *cursor_;
        cursor_ += constant_ ? 0 : 1;
        return v;
    }
    const float* cursor() const noexcept { return cursor_; }
    void advance(int frames) noexcept { cursor_ += frames; }

    const SignalSource& source() const noexcept { return source_; }

private:
    friend class Module;
    friend class Chain;
    friend class AudioStream;

    enum class Fetch : std::uint8_t
    {
        silent,
        shared,
        delayed
    };

    const float* cursor_ = nullptr;
    bool silent_ = true;
    bool constant_ = true;
    bool varying_ = false;
    Fetch fetch_ = Fetch::silent;
    SignalSource source_;
    Module* resolved_ = nullptr;
};

} // namespace norl
