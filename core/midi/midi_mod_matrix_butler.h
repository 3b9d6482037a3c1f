#pragma once

#include "base/broadcasters/change_detector.h"
#include "core/midi/midi_control_config.h"

#include <atomic>
#include <cstdint>

namespace velmora
{

class MidiControllerMap;

/// MIDI learn: while learning is on, the controller the user moves is bound to the parameter
/// chosen last.
///
/// The audio thread only captures controller numbers (`captureController`: two atomic
/// exchanges, no lock, no allocation); the binding is made on the message thread by the 30 ms
/// timer. The mode and the chosen parameter or target stay from one period of learning to the
/// next, so switching learning on again and moving a controller binds the parameter chosen
/// last; moving another controller while learning rebinds the same parameter.
///
/// As for every `ChangeDetector`, the timer does not run until the owner calls `start`, once
/// the map and this object are complete.
class MidiModMatrixButler final : public ChangeDetector, public MidiControlConfig
{
public:
    static constexpr int kTimerIntervalMs = 30;

    /// `map` is not owned and must outlive this object.
    explicit MidiModMatrixButler(MidiControllerMap& map);
    ~MidiModMatrixButler() override;

    /// Message thread. Sets the learning flag only: mode, parameter and target stay.
    void setLearning(bool on) noexcept;

    /// Audio thread, for every controller message before the map applies it. While learning,
    /// stores the controller number (the channel does not count) and raises the change flag.
    void captureController(const MidiControlId& key) noexcept;

    // MidiControlConfig, message thread.
    MidiControlId getControllerForParameter(int index) const override;
    MidiControlId getControllerForTarget(const ModulationTargetKey& target) const override;
    bool isLearning() const override;
    void learnParameter(int index) override;
    void learnTarget(const ModulationTargetKey& target) override;

private:
    enum class Mode
    {
        nothing,
        parameter,
        target
    };

    /// Message thread, from the timer after a capture.
    void onChange() override;

    MidiControllerMap& map_;
    /// Written by the audio thread, read by the message thread.
    std::atomic<std::int32_t> lastController_{MidiControlId::kNone};
    /// Written by the message thread, read by the audio thread.
    std::atomic<bool> learning_{false};
    // Message thread.
    Mode mode_ = Mode::nothing;
    int learnIndex_ = -1;
    ModulationTargetKey learnTarget_;
};

} // namespace velmora
