#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora
{

class GetParameterValue;
class HostValueLog;
class ParameterManager;

/// One exposed parameter as the host sees it: a stable id, the parameter's name, its
/// normalised value, its texts and its typed values, all taken from the parameter store.
///
/// `setValue` comes from the host on any thread, its audio thread included: it stores the
/// value through the store's lock-free path (and first in the log of host values, when given)
/// and ignores values that are not numbers. Texts are made on the thread that asks for them,
/// as the store allows.
class HostParameter final : public juce::AudioProcessorParameterWithID
{
public:
    /// Texts the host shows are cut to this many characters.
    static constexpr int kMaxTextLength = 16;
    /// The step count reported for a parameter without steps of its own (a continuous one, or
    /// an "enum" with a single step). The wrappers look at `isDiscrete` first, so to them such
    /// a parameter stays continuous.
    static constexpr int kContinuousSteps = 9999999;

    /// The store, the reader and the log must outlive the parameter; `index` is an exposed
    /// index.
    HostParameter(ParameterManager& parameters, const GetParameterValue& reader, int index,
                  const juce::String& id, HostValueLog* log = nullptr);

    float getValue() const override;
    void setValue(float newValue) override;
    float getDefaultValue() const override;
    juce::String getText(float normalisedValue, int maximumStringLength) const override;
    float getValueForText(const juce::String& text) const override;
    /// The unit is part of the text.
    juce::String getLabel() const override { return {}; }
    /// The steps of an "enum" parameter with two or more; `kContinuousSteps` for the others.
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isMetaParameter() const override;

    int getParameterIndex() const noexcept { return index_; }

    /// The id of a parameter name: its lower-case form ("Highpass" gives "highpass").
    static juce::String idOf(const juce::String& name) { return name.toLowerCase(); }

private:
    ParameterManager& parameters_;
    const GetParameterValue& reader_;
    const int index_;
    HostValueLog* log_;
};

} // namespace velmora
