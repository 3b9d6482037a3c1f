/*
 * Binds a controller captured on the audio thread to the parameter chosen on the message thread.
 * The two sides meet only in atomics and the change flag: captureController stores a number and
 * raises the flag, and onChange later reads the number and updates the map.
 */
#include "core/midi/midi_mod_matrix_butler.h"

#include "core/midi/midi_controller_map.h"

namespace velmora
{

MidiModMatrixButler::MidiModMatrixButler(MidiControllerMap& map)
    : ChangeDetector(kTimerIntervalMs), map_(map)
{
}

MidiModMatrixButler::~MidiModMatrixButler()
{
    // Stopped here, while the members that onChange uses still exist; the base destructor runs
    // only after they are gone.
    stop();
}

void MidiModMatrixButler::setLearning(bool on) noexcept
{
    learning_.store(on);
}

void MidiModMatrixButler::captureController(const MidiControlId& key) noexcept
{
    if (!learning_.load())
        return;
    lastController_.exchange(key.id);
    raise();
}

MidiControlId MidiModMatrixButler::getControllerForParameter(int index) const
{
    return map_.getControllerForParameter(index);
}

MidiControlId MidiModMatrixButler::getControllerForTarget(const ModulationTargetKey& target) const
{
    return map_.getControllerForTarget(target);
}

bool MidiModMatrixButler::isLearning() const
{
    return learning_.load();
}

void MidiModMatrixButler::learnParameter(int index)
{
    mode_ = Mode::parameter;
    learnIndex_ = index;
    // Outside learning the choice is only remembered, and the existing binding stays.
    if (isLearning())
        map_.removeParameter(index);
}

void MidiModMatrixButler::learnTarget(const ModulationTargetKey& target)
{
    mode_ = Mode::target;
    learnTarget_ = target;
    if (isLearning())
        map_.removeTarget(target);
}

void MidiModMatrixButler::onChange()
{
    if (mode_ == Mode::nothing)
        return;
    const MidiControlId key{lastController_.load(), 1};
    if (key == MidiControlId{})
        return;
    if (mode_ == Mode::parameter)
    {
        // learnParameter stores any index unchecked, so a negative one is dropped here.
        if (learnIndex_ >= 0)
            map_.assign(key, learnIndex_);
        return;
    }
    // Targets are not learned from controllers: the configuration only goes out again.
    map_.republish();
}

} // namespace velmora
