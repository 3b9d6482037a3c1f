#include "norl/module/norl_module_adsr.h"

#include "norl/module/norl_module_envelope_limits.h"
#include "norl/voice/norl_audiostream.h"

#include <algorithm>
#include <cmath>

namespace norl
{
namespace
{

constexpr float kGlideMs = 25.0f;

/// The share of the remaining distance covered per frame, for a segment of
/// `ms` at `rate` Hz: five time constants in `ms`, up to five times faster
/// once the distance left is below 0.05. A zero time jumps.
float coefficient(float ms, float distance, float rate) noexcept
{
    if (!(ms > 0.0f) || !(rate > 0.0f))
        return 1.0f;
    const float c = distance > 0.0f && distance < 0.05f
                        ? (1.0f - 20.0f * distance) * 20000.0f + 5000.0f
                        : 5000.0f;
    return std::min(1.0f, c / ms / rate);
}

std::int32_t segmentFrames(float rate, float ms) noexcept
{
    return envelope::toFrames(rate * ms * 0.001f);
}

/// The attack runs on the square root; a negative level (a sustain below 0)
/// counts as 0 there.
float rootOf(float level) noexcept
{
    return std::sqrt(std::max(0.0f, level));
}

} // namespace

void UGADSR::handleEvent(const Event& event)
{
    switch (event.type)
    {
    case kGate:
        gate(event.getBool());
        break;
    case kAttackTime:
        attack_ = envelope::acceptTime(event.floatValue, attack_);
        break;
    case kDecayTime:
        decay_ = envelope::acceptTime(event.floatValue, decay_);
        break;
    case kReleaseTime:
        release_ = envelope::acceptTime(event.floatValue, release_);
        break;
    case kSustainLevel:
        if (std::isnan(event.floatValue))
            break;
        sustain_ = envelope::acceptLevel(event.floatValue, sustain_);
        if (stage_ == Stage::sustain)
        {
            frame_ = 0;
            stage_ = sustain_ > 0.0f ? Stage::glide : Stage::off;
        }
        break;
    case kVoiceFinishes:
        setVoiceFinishes(event.getBool());
        break;
    case kRestartFromZero:
        restartFromZero_ = event.getBool();
        break;
    case kLegato:
        legato_ = event.getBool();
        retriggerArmed_ = true;
        break;
    default:
        break;
    }
}

void UGADSR::gate(bool on) noexcept
{
    // A gate that finds the envelope already off keeps the stage it had at
    // the last configure: a release that ended in the last sub-block must
    // still release the voice when a second gate off follows.
    if (stage_ != Stage::off)
        previous_ = stage_;
    if (!on)
    {
        retriggerArmed_ = true;
        frame_ = 0;
        stage_ = held_ > 0.0f ? Stage::release : Stage::off;
        return;
    }
    setFinished(false);
    // With legato only the first gate on after a gate off restarts, and a
    // gate on that does not restart leaves the level alone.
    if (legato_)
    {
        if (!retriggerArmed_)
            return;
        retriggerArmed_ = false;
    }
    frame_ = 0;
    stage_ = Stage::attack;
    if (restartFromZero_)
    {
        segment_.level = 0.0f;
        segment_.root = 0.0f;
        segment_.k = coefficient(segment_.time, std::fabs(segment_.target), segment_.rate);
        held_ = 0.0f;
    }
}

void UGADSR::aim(float target, float time) noexcept
{
    segment_.target = target;
    segment_.time = time;
    segment_.k = coefficient(time, std::fabs(segment_.level - target), segment_.rate);
}

bool UGADSR::configure()
{
    const float rate = stream().getSampleRate();
    attackLength_ = segmentFrames(rate, attack_);
    decayLength_ = segmentFrames(rate, decay_);
    releaseLength_ = segmentFrames(rate, release_);
    glideLength_ = envelope::toFrames(kGlideMs * rate * 0.001f);

    if (finishesVoice())
    {
        const bool wasSounding = previous_ != Stage::off;
        if (stage_ == Stage::release && wasSounding && previous_ != Stage::release)
        {
            stream().markVoiceReleasing(chainId());
        }
        else if (stage_ == Stage::off && wasSounding)
        {
            // May switch the chain off, which resets this module.
            setFinished(true);
            stream().releaseVoiceIfFinished(chainId());
        }
    }

    OutputPort& out = output(0);
    if (stage_ == Stage::sustain)
        out.markConstant();
    else if (stage_ == Stage::off)
        out.markSilent();
    previous_ = stage_;
    segment_.rate = rate;

    switch (stage_)
    {
    case Stage::attack:
        aim(1.0f, attack_);
        break;
    case Stage::decay:
        aim(sustain_, decay_);
        break;
    case Stage::sustain:
        held_ = sustain_;
        break;
    case Stage::release:
        aim(0.0f, release_);
        break;
    case Stage::glide:
        aim(sustain_, kGlideMs);
        break;
    case Stage::off:
        held_ = 0.0f;
        break;
    }
    return true;
}

int UGADSR::renderAttack(float* __restrict out, int frames) noexcept
{
    const int n = std::min(frames, std::max(0, attackLength_ - frame_));
    float s = segment_.root;
    const float k = segment_.k;
    for (int i = 0; i < n; ++i)
    {
        s = s + (1.0f - s) * k;
        out[i] = s * s;
    }
    frame_ += n;
    segment_.root = s;
    segment_.level = s * s;
    held_ = segment_.level;
    if (frame_ >= attackLength_)
    {
        // The decay starts from where the attack got to, short of 1.
        frame_ = 0;
        stage_ = Stage::decay;
        aim(sustain_, decay_);
    }
    return n;
}

int UGADSR::renderApproach(float* __restrict out, int frames, std::int32_t length) noexcept
{
    const int n = std::min(frames, std::max(0, length - frame_));
    float level = segment_.level;
    const float target = segment_.target;
    const float k = segment_.k;
    for (int i = 0; i < n; ++i)
    {
        level = level + (target - level) * k;
        out[i] = level;
    }
    frame_ += n;
    segment_.level = level;
    segment_.root = rootOf(level);
    held_ = level;
    if (frame_ >= length)
        endApproach();
    return n;
}

void UGADSR::endApproach() noexcept
{
    segment_.level = segment_.target;
    // Kept with the level, so that a gate on while sustaining attacks from
    // the sustained level.
    segment_.root = rootOf(segment_.level);
    frame_ = 0;
    segment_.k = coefficient(segment_.time, 0.0f, segment_.rate);
    if (stage_ != Stage::release && sustain_ > 0.0f)
    {
        stage_ = Stage::sustain;
        held_ = sustain_;
    }
    else
    {
        stage_ = Stage::off;
        held_ = 0.0f;
    }
}

void UGADSR::render(int frames)
{
    OutputPort& out = output(0);
    if (out.isSilent())
    {
        out.skip();
        return;
    }
    if (out.isConstant())
    {
        out.write(held_);
        return;
    }
    float* __restrict at = out.take(frames);
    int done = 0;
    while (done < frames)
    {
        float* const rest = at + done;
        const int left = frames - done;
        switch (stage_)
        {
        case Stage::attack:
            done += renderAttack(rest, left);
            break;
        case Stage::decay:
            done += renderApproach(rest, left, decayLength_);
            break;
        case Stage::release:
            done += renderApproach(rest, left, releaseLength_);
            break;
        case Stage::glide:
            done += renderApproach(rest, left, glideLength_);
            break;
        case Stage::sustain:
        case Stage::off:
            // A segment ended within this sub-block.
            std::fill_n(rest, left, held_);
            done = frames;
            break;
        }
    }
}

void UGADSR::reset()
{
    stage_ = Stage::off;
    previous_ = Stage::off;
    setFinished(true);
    segment_.level = 0.0f;
    segment_.root = 0.0f;
    held_ = 0.0f;
    segment_.k = coefficient(segment_.time, std::fabs(segment_.target), segment_.rate);
}

} // namespace norl
