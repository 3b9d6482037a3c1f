#pragma once

#include <array>
#include <memory>

namespace velmora::model
{

/// Host channel layouts of the ensemble, as inputs/outputs.
enum class ChannelLayout
{
    monoToMono,     ///< 1 in, 1 out
    monoToStereo,   ///< 1 in, 2 out
    stereoToStereo, ///< 2 in, 2 out
};

int inputCount(ChannelLayout layout);
int outputCount(ChannelLayout layout);

/// A reference rendering of Velmora's ensemble sound, written frame by frame for this one patch
/// and sharing no code with the engine, so that the plug-in can be compared with it.
///
/// It follows the engine's rules wherever they shape the samples: host blocks are cut into
/// sub-blocks of at most 256 frames and at every parameter change, changes take effect at their
/// frame, and each unit decides once per sub-block whether its inputs are silent, constant or
/// moving and computes accordingly (a constant pitch sets the filters once per sub-block, a
/// moving one every control period; the LFO phases advance in 32-bit floats in runs between
/// wraps). Parameter values are the plug-in's normalised ones; a value that the plug-in's
/// parameter store would not pass on (equal within 1e-6, or the same "Voices" step) is dropped
/// here too, so it cuts no sub-block.
///
/// The model starts like a freshly built plug-in: a reset engine whose first block applies the
/// initial values at frame 0, so every smoothed value starts at its target. Denormals are
/// flushed to zero while a block renders, as in the plug-in; the caller's floating-point mode is
/// restored afterwards.
///
/// Where the plug-in has settled a question of its own, the model does the same:
/// - the two delay lines hold 140 ms, not 120: at 16 kHz and below a 120 ms line would be
///   overwritten by its master before the longest taps (about 104 ms with full detune) had read
///   it within the sub-block;
/// - the filters remake their coefficients when the sample rate changes, so that a steady cutoff
///   stays where it was; comparing the angular frequency alone would keep the old rate's ones;
/// - a parameter value that is not a finite number is ignored, as the parameter store does.
/// And it keeps two things as the patch has them: voices enter without a fade, since the patch's
/// fade-in feeds the input of a tap that reads only its delay line, so a voice switched on is
/// heard at full level at once (only leaving voices fade, through their fade-out); and the
/// "Volume" default 0.8695 is a gain of 1.318 although its display reads 0.00 dB.
///
/// To compare it with the plug-in, build it with the plug-in's rate, layout and normalised values,
/// then give both the same host blocks and the same changes at the same frames, and mirror every
/// reset and rate change: the LFO phases round differently for other block cuts.
///
/// One thread at a time. It allocates in the constructor, in setSampleRate, and in setParameter
/// only once more than 8192 changes are pending.
class EnsembleModel
{
public:
    /// The plug-in's parameter indices.
    enum Parameter : int
    {
        highpass,
        lowpass,
        voices,
        detune,
        stereo,
        mix,
        volume,
        parameterCount
    };
    using Values = std::array<float, parameterCount>;

    /// Normalised defaults: lowest high-pass (about 8 Hz), open low-pass, 4 voices, detune 0.15,
    /// stereo 0.5, mix 0.5, volume 0.8695 (0 dB on the display).
    static Values defaultValues();

    /// The value the engine receives for a normalised parameter value (linear, squared, cubed or
    /// the "Voices" step as a float).
    static float engineValue(int index, float normalised);

    /// Base delay of a voice (0..19) in milliseconds.
    static float baseDelayMs(int voice);
    /// Modulation depth of a voice in milliseconds per unit of the "Detune" engine value.
    static float depthFactor(int voice);

    /// sampleRate in Hz (8000 to 192000 are the rates in use); initial are normalised values.
    EnsembleModel(float sampleRate, ChannelLayout layout, const Values& initial = defaultValues());
    ~EnsembleModel();
    EnsembleModel(EnsembleModel&&) noexcept;
    EnsembleModel& operator=(EnsembleModel&&) noexcept;
    EnsembleModel(const EnsembleModel&) = delete;
    EnsembleModel& operator=(const EnsembleModel&) = delete;

    /// Changes a parameter at a frame of the next process() block; a frame past that block's end
    /// is carried into later blocks. Returns false when the change is dropped (unknown index,
    /// not a finite number, or no change the plug-in would send).
    bool setParameter(int index, float normalised, int frame = 0);
    /// The stored normalised value.
    float getParameter(int index) const;

    /// Like the engine's rate change: ignored unless above 0 and more than 4e-5 away from the
    /// current rate. The delay lines are rebuilt (and emptied) when their length changes; nothing
    /// else is reset. Call between blocks.
    void setSampleRate(float rate);
    float getSampleRate() const;

    /// Reconnects for another layout and resets, as the plug-in does when the host's channel
    /// counts change. Call between blocks.
    void setChannelLayout(ChannelLayout layout);
    ChannelLayout getChannelLayout() const;

    /// Like the plug-in's reset: every unit is reset at the start of the next block (smoothed
    /// values jump to their targets, filters and delay lines are emptied, the voices keep their
    /// on/off state).
    void reset();

    /// Renders one host block of any length. inputs holds inputCount(layout) channels (the mono
    /// layouts read channel 0 only) and outputs outputCount(layout); an output may be the same
    /// memory as an input, as in a host's buffer.
    void process(const float* const* inputs, float* const* outputs, int frames);

    /// Whether voice chain v (0..19) is switched on.
    bool isVoiceOn(int voice) const;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace velmora::model
