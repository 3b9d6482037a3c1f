/*
 * Passes the host's tempo, play state, time signature and loop to the engine for each block, then
 * settles which position the engine gets. A host that plays and moves supplies it; otherwise a
 * free-running position is worked out from the snapshot, if the process object wants one. The
 * snapshot is therefore both the record of the last block and the accumulator of the free run, so
 * update reads it before writing it back at the end.
 */
#include "core/process/host_transport.h"

#include "core/process/process_base.h"
#include "norl/norl_audiostream_handle.h"

#include <cmath>

namespace velmora
{

namespace
{

using Record = juce::AudioPlayHead::CurrentPositionInfo;

Record defaultRecord()
{
    Record r;
    r.resetToDefault();
    return r;
}

/// What the host says, with JUCE's defaults wherever it says nothing.
Record toRecord(const juce::AudioPlayHead::PositionInfo& position)
{
    Record r = defaultRecord();
    if (const auto bpm = position.getBpm())
        r.bpm = *bpm;
    if (const auto signature = position.getTimeSignature())
    {
        r.timeSigNumerator = signature->numerator;
        r.timeSigDenominator = signature->denominator;
    }
    if (const auto samples = position.getTimeInSamples())
        r.timeInSamples = *samples;
    if (const auto seconds = position.getTimeInSeconds())
        r.timeInSeconds = *seconds;
    if (const auto origin = position.getEditOriginTime())
        r.editOriginTime = *origin;
    if (const auto ppq = position.getPpqPosition())
        r.ppqPosition = *ppq;
    if (const auto barStart = position.getPpqPositionOfLastBarStart())
        r.ppqPositionOfLastBarStart = *barStart;
    if (const auto frameRate = position.getFrameRate())
        r.frameRate = *frameRate;
    if (const auto loop = position.getLoopPoints())
    {
        r.ppqLoopStart = loop->ppqStart;
        r.ppqLoopEnd = loop->ppqEnd;
    }
    r.isPlaying = position.getIsPlaying();
    r.isRecording = position.getIsRecording();
    r.isLooping = position.getIsLooping();
    return r;
}

/// A position below one transport cycle: what is left after whole cycles. Any position that
/// is not a finite number starts again at 0.
double wrapPosition(double position, double cycle)
{
    if (!std::isfinite(position))
        return 0.0;
    // With a cycle of 4, 9.5 loses two whole cycles and becomes 1.5. A negative position passes
    // unchanged.
    return position >= cycle ? position - std::trunc(position / cycle) * cycle : position;
}

} // namespace

// Sets each optional field, so a reader of the snapshot also gets a value, JUCE's default, for
// what the host left out.
juce::Optional<juce::AudioPlayHead::PositionInfo> VEXAudioPlayHead::getPosition() const
{
    PositionInfo p;
    p.setBpm(record_.bpm);
    p.setTimeSignature(TimeSignature{record_.timeSigNumerator, record_.timeSigDenominator});
    p.setTimeInSamples(record_.timeInSamples);
    p.setTimeInSeconds(record_.timeInSeconds);
    p.setEditOriginTime(record_.editOriginTime);
    p.setPpqPosition(record_.ppqPosition);
    p.setPpqPositionOfLastBarStart(record_.ppqPositionOfLastBarStart);
    p.setFrameRate(record_.frameRate);
    p.setIsPlaying(record_.isPlaying);
    p.setIsRecording(record_.isRecording);
    p.setLoopPoints(LoopPoints{record_.ppqLoopStart, record_.ppqLoopEnd});
    p.setIsLooping(record_.isLooping);
    return p;
}

void HostTransport::update(juce::AudioPlayHead* playHead, norl::AudioStreamHandle& engine,
                           const ProcessBase& process, int frames, float sampleRate)
{
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    const bool known = position.hasValue();
    Record host = known ? toRecord(*position) : defaultRecord();
    // Below 1 bpm, or no number at all, the host's tempo means nothing.
    if (!(host.bpm >= 1.0) || !std::isfinite(host.bpm))
        host.bpm = 120.0;

    // The snapshot still holds the previous block here. A host that starts from a stop at an
    // unchanged position is not stalled, because the previous block was not playing.
    const bool stalled = known && host.isPlaying && snapshot_.record().isPlaying &&
                         host.ppqPosition == lastHostPosition_;
    // Kept apart from the snapshot, whose position may be the free-running one and would hide that
    // the host stands still.
    lastHostPosition_ = host.ppqPosition;

    engine.setTempo(static_cast<float>(host.bpm));
    engine.setPlaying(host.isPlaying, host.isRecording);
    engine.setTimeSignature(host.timeSigNumerator, host.timeSigDenominator);
    if (host.isPlaying && host.isLooping)
        engine.setLoop(true, host.ppqLoopStart, host.ppqLoopEnd);
    else
        engine.setLoop(false, 0.0, 0.0);

    // If neither branch applies, the engine gets no position and previousBlockLength_ keeps its
    // value.
    if (host.isPlaying && !stalled)
    {
        engine.setPpqPosition(host.ppqPosition);
        previousBlockLength_ = frames;
    }
    else if (process.usesFreeRunningTransport())
    {
        // The stored position is the start of the previous block, so that block's length leads to
        // the start of this one. 512 frames at 48000 Hz and 120 bpm add 0.0213 quarter notes.
        const double elapsed = previousBlockLength_ / static_cast<double>(sampleRate);
        const double run = snapshot_.record().ppqPosition + host.bpm / 60.0 * elapsed;
        const double free = wrapPosition(run, process.getTransportCycleBeats());
        engine.setPpqPosition(free);
        host.ppqPosition = free;
        previousBlockLength_ = frames;
    }

    // A free-running position becomes the next block's starting point.
    if (known)
        snapshot_.record() = host;
}

} // namespace velmora
