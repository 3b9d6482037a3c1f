/*
 * Builds a 20-voice modulated-delay ensemble in the engine and turns seven host parameters into
 * events for it. buildGraph creates the modules, the fixed connections and the per-voice settings
 * once; setChannelLayout then adds the connections that depend on the channel counts, and without
 * it the wet gains have no signal and the crossfades no dry input. From then on a parameter change
 * runs through parameterChanged and the table in specOf to a handler, which pushes events stamped
 * with their offset. Inertia modules in the graph smooth the values that arrive this way, and
 * fades smooth the switching of voices.
 */
#include "core/process/plugin_process.h"

#include "core/parameters/parameter_configuration.h"
#include "core/process/channel_name_list.h"
#include "core/process/delay_slave.h"
#include "core/process/frequency_text.h"
#include "core/process/plugin_patch.h"
#include "norl/module/norl_module_lfo.h"
#include "norl/module/norl_module_types.h"
#include "norl/voice/norl_voicemanager.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmora
{

using namespace patch;

namespace
{

// Source end of a connection. Calls give both ends as bare braces of the same shape, so the
// compiler cannot tell a swapped pair: the source always goes first.
struct Out
{
    int chain;
    int module;
    int output = 0;
};

struct In
{
    int chain;
    int module;
    int input = 0;
};

/// A connection in the pre or post chain, from any chain, or into a whole voice group.
void connect(norl::AudioStreamHandle& engine, Out from, In to)
{
    engine.connect(from.chain, from.module, from.output, to.chain, to.module, to.input);
}

/// A connection into one voice chain alone, which the engine makes with the first block: a
/// connection through the facade would repeat into every chain linked to the voice.
norl::Event connectInVoice(Out from, int voice, int module, int input)
{
    // The source and the input number travel inside the event, while the receiving voice and
    // module are the event's address.
    return norl::Event()
        .initReconnect(from.chain, from.module, from.output, input)
        .targetVoice(voice, module);
}

constexpr float kOn = 1.0f;

} // namespace

/// One host parameter: its declaration and the handler that turns its engine value into
/// events.
struct PluginProcess::ParameterSpec
{
    const char* name;
    // The engine range is what the handler receives, the display range what the user reads: Mix is
    // 0..1 for its handler and 0..100 % on display.
    ScalingKind engineKind;
    float engineMin;
    float engineMax;
    ScalingKind displayKind;
    int decimals;
    const char* unit;
    float displayMin;
    float displayMax;
    DisplayOption displayOption;
    // Being normalised, it has to be read through the scaling: Volume's 0.8695 on the linear
    // -40..6 dB display is -40 + 46 * 0.8695, about 0 dB.
    std::optional<float> defaultValue; ///< normalised; none declared: the manager's 0
    void (PluginProcess::*apply)(int offset, float engineValue);
};

// Rows stand in the order of the parameter indices; getVoicesText, getTextForValue and parseText
// compare against those index constants, so a row that moves must move together with its constant.
// The index is not checked here: declareParameters loops within the count and parameterChanged
// tests it first.
const PluginProcess::ParameterSpec& PluginProcess::specOf(int index)
{
    using enum ScalingKind;
    constexpr DisplayOption kNumber = DisplayOption::numberAndUnit;
    // Used by the two filter rows, the same two for which getTextForValue returns a text of its
    // own.
    constexpr DisplayOption kValueText = DisplayOption::valueText;
    // Filter pitches go through the engine's tuner: -1 .. 1.25 spans about 8.2 Hz to 33.5 kHz.
    static constexpr std::array<ParameterSpec, kParameterCount> kTable{{
        {"Highpass", linear, -1.0f, 1.25f, linear, 2, "%", 0.0f, 100.0f, kValueText, std::nullopt,
         &PluginProcess::setHighpass},
        {"Lowpass", linear, -1.0f, 1.25f, linear, 2, "%", 0.0f, 100.0f, kValueText, 1.0f,
         &PluginProcess::setLowpass},
        {"Voices", enumeration, 0.0f, 4.0f, enumeration, 0, "", 0.0f, 4.0f, kNumber, 0.0f,
         &PluginProcess::setVoices},
        {"Detune", squared, 0.15f, 1.5f, linear, 2, "%", 0.0f, 100.0f, kNumber, 0.15f,
         &PluginProcess::setDetune},
        {"Stereo", squared, 0.0f, 10.0f, linear, 2, "%", 0.0f, 100.0f, kNumber, 0.5f,
         &PluginProcess::setStereo},
        {"Mix", linear, 0.0f, 1.0f, linear, 2, "%", 0.0f, 100.0f, kNumber, 0.5f,
         &PluginProcess::setMix},
        {"Volume", cubed, 0.01f, 2.0f, linear, 2, "dB", -40.0f, 6.0f, kNumber, 0.8695f,
         &PluginProcess::setVolume},
    }};
    return kTable[static_cast<std::size_t>(index)];
}

PluginProcess::PluginProcess(const ProcessServices& services) : ProcessBase(services)
{
    setChannelCounts(2, 2);
    setAccumulateOutput(false);
}

PluginProcess::~PluginProcess() = default;

juce::String PluginProcess::getVoicesText(int index, int step)
{
    if (index != kVoices || step < 0 || step > 4)
        return {};
    // Must agree with the count that setVoices derives from the same step: step 2 reads "12" and
    // switches on voices 0 to 11.
    return juce::String(4 * (step + 1));
}

bool PluginProcess::declareParameters(ParameterConfiguration& config)
{
    // The count comes first, and a refusal ends the declaration before any parameter is described.
    if (!config.setParameterCount(kParameterCount, 0))
        return false;
    for (int i = 0; i < kParameterCount; ++i)
    {
        const ParameterSpec& p = specOf(i);
        config.setName(i, p.name, -1);
        config.setEngineScaling(i, p.engineKind, p.engineMin, p.engineMax);
        config.setDisplayScaling(i, p.displayKind, p.decimals, p.unit, p.displayMin, p.displayMax);
        if (p.displayOption != DisplayOption::numberAndUnit)
            config.setDisplayOption(i, p.displayOption);
        if (p.defaultValue)
            config.setDefaultValue(i, *p.defaultValue);
    }
    return true;
}

bool PluginProcess::describeChannels(ChannelNameList& inputs, ChannelNameList& outputs)
{
    for (ChannelNameList* side : {&inputs, &outputs})
    {
        side->add("1", true);
        side->add("2", true);
    }
    return true;
}

// The order of the steps matters. The DelaySlave type is registered before modules of that type
// are added, chains are linked before their modules exist, modules are added before they are
// connected, and the engine starts last. The argument is unnamed because nothing here depends on
// it.
bool PluginProcess::buildGraph(float)
{
    norl::AudioStreamHandle& e = engine_;
    e.registerModuleType(DelaySlave::kTypeId, norl::factoryOf<DelaySlave>());
    voiceManager_ = std::make_shared<norl::VoiceManager_Unmanaged>(kVoiceCount);
    e.setVoiceManager(voiceManager_);

    // Three voice groups; a module added to a group's first chain exists in each of its chains.
    for (const auto& [first, end] :
         {std::pair{kLineGroup, kTapGroup}, std::pair{kTapGroup, kGatedGroup},
          std::pair{kGatedGroup, kVoiceCount}})
        for (int a = first; a < end; ++a)
            for (int b = first; b < end; ++b)
                if (a != b)
                    e.linkChains(a, b);
    // Read from other chains, so every voice keeps its own.
    e.keepOutputPrivate(voice::kDelay, 0);
    e.keepOutputPrivate(voice::kFadeOut, 0);

    // Pre chain: each input through a highpass and a lowpass; the smoothed filter pitches and
    // the volume.
    e.addModule(norl::kTypeBuffer, kPre, pre::kInputLeft);
    e.addModule(norl::kTypeBuffer, kPre, pre::kInputRight);
    // One smoother per pitch feeds the filters of both sides, so a single event from setHighpass
    // or setLowpass moves left and right together.
    e.addModule(norl::kTypeInertiaV, kPre, pre::kHighpassPitch);
    e.addModule(norl::kTypeInertiaV, kPre, pre::kLowpassPitch);
    e.addModule(norl::kTypeGenFilter, kPre, pre::kLeftHighpass);
    e.addModule(norl::kTypeGenFilter, kPre, pre::kLeftLowpass);
    e.addModule(norl::kTypeGenFilter, kPre, pre::kRightHighpass);
    e.addModule(norl::kTypeGenFilter, kPre, pre::kRightLowpass);
    e.addModule(norl::kTypeInertiaV, kPre, pre::kVolume);
    connect(e, {kPre, pre::kInputLeft}, {kPre, pre::kLeftHighpass, port::kSignal});
    connect(e, {kPre, pre::kLeftHighpass}, {kPre, pre::kLeftLowpass, port::kSignal});
    // The right side's source may change: setChannelLayout makes this connection again, from the
    // left input when there is only one.
    connect(e, {kPre, pre::kInputRight}, {kPre, pre::kRightHighpass, port::kSignal});
    connect(e, {kPre, pre::kRightHighpass}, {kPre, pre::kRightLowpass, port::kSignal});
    for (const int highpass : {pre::kLeftHighpass, pre::kRightHighpass})
        connect(e, {kPre, pre::kHighpassPitch}, {kPre, highpass, port::kControl});
    for (const int lowpass : {pre::kLeftLowpass, pre::kRightLowpass})
        connect(e, {kPre, pre::kLowpassPitch}, {kPre, lowpass, port::kControl});

    // Voices: the two delay lines, then taps on them; the gated voices fade in and out.
    e.addModule(norl::kTypeDelay, kLineGroup, voice::kDelay);
    // Taps carry the same module id as the real delay lines of voices 0 and 1. That lets the
    // modulation, the base delays and the clearing in reset address one id in all 20 voices,
    // whatever type sits behind it.
    e.addModule(DelaySlave::kTypeId, kTapGroup, voice::kDelay);
    e.addModule(norl::kTypeFadeIn, kGatedGroup, voice::kFadeIn);
    e.addModule(DelaySlave::kTypeId, kGatedGroup, voice::kDelay);
    e.addModule(norl::kTypeFadeOut, kGatedGroup, voice::kFadeOut);
    // The modulation path is built once per group and repeated through the links. What differs
    // between voices of a group, such as rate, depth and base delay, is sent later as events to
    // single voices.
    for (const int group : {kLineGroup, kTapGroup, kGatedGroup})
    {
        e.addModule(norl::kTypeStatic, group, voice::kLfoRate);
        e.addModule(norl::kTypePhasorHz, group, voice::kLfoPhase);
        e.addModule(norl::kTypeLFO, group, voice::kLfo);
        e.addModule(norl::kTypeInertiaV, group, voice::kDepth);
        e.addModule(norl::kType2Multiply, group, voice::kModulation);
        connect(e, {group, voice::kLfoRate}, {group, voice::kLfoPhase});
        connect(e, {group, voice::kLfoPhase}, {group, voice::kLfo});
        connect(e, {group, voice::kLfo}, {group, voice::kModulation, port::kSignal});
        connect(e, {group, voice::kDepth}, {group, voice::kModulation, port::kControl});
        connect(e, {group, voice::kModulation}, {group, voice::kDelay, port::kControl});
    }
    // Within a voice the same in every gated chain; the side a voice takes is its own.
    connect(e, {kGatedGroup, voice::kFadeIn}, {kGatedGroup, voice::kDelay, port::kSignal});
    connect(e, {kGatedGroup, voice::kDelay}, {kGatedGroup, voice::kFadeOut, port::kSignal});
    // The source alternates inside a linked group, so it cannot be connected for the group as a
    // whole: voice 4 takes the left lowpass, voice 5 the right. Gated voices receive it at their
    // fade-in, voices 0 to 3 straight at the delay module.
    for (int v = 0; v < kVoiceCount; ++v)
        push(connectInVoice({kPre, lowpassOfSide(v)}, v,
                            v < kFirstGatedVoice ? voice::kDelay : voice::kFadeIn, port::kSignal));

    // Post chain.
    for (int k = 0; k < post::kPairs; ++k)
        e.addModule(norl::kTypeInertiaV, kPost, post::kWidth + k);
    // Widths fill ids 20..29 and wideners 30..39, right up to the wet gain at 40. An eleventh pair
    // would put its width on 30, the id of the first widener.
    for (int k = 0; k < post::kPairs; ++k)
        e.addModule(norl::kTypeWidenStereo, kPost, post::kWidener + k);
    e.addModule(norl::kTypeMixer, kPost, post::kWetLeft);
    e.addModule(norl::kTypeMixer, kPost, post::kWetRight);
    e.addModule(norl::kTypeInertiaV, kPost, post::kWetGain);
    e.addModule(norl::kTypeLinearCrossfade, kPost, post::kWetMono);
    e.addModule(norl::kType2Multiply, kPost, post::kWetLeftGain);
    e.addModule(norl::kType2Multiply, kPost, post::kWetRightGain);
    e.addModule(norl::kTypeInertiaV, kPost, post::kMix);
    e.addModule(norl::kTypeLinearCrossfade, kPost, post::kDryWetLeft);
    e.addModule(norl::kTypeLinearCrossfade, kPost, post::kDryWetRight);
    e.addModule(norl::kType2Multiply, kPost, post::kOutputLeft);
    e.addModule(norl::kType2Multiply, kPost, post::kOutputRight);
    e.addModule(norl::kTypeLevelMeter, kPost, post::kMeterLeft);
    e.addModule(norl::kTypeLevelMeter, kPost, post::kMeterRight);

    // Pair 3 joins voices 6 and 7: both leave through their fade-outs into the two sides of
    // widener 33, whose outputs go to input 3 of the left and right mixers. Pairs 0 and 1 are
    // ungated and leave through their delay modules instead.
    for (int k = 0; k < post::kPairs; ++k)
    {
        const int widener = post::kWidener + k;
        connect(e, {2 * k, outputOfVoice(2 * k)}, {kPost, widener, port::kLeft});
        connect(e, {2 * k + 1, outputOfVoice(2 * k + 1)}, {kPost, widener, port::kRight});
        connect(e, {kPost, post::kWidth + k}, {kPost, widener, port::kPosition});
        connect(e, {kPost, widener, port::kLeft}, {kPost, post::kWetLeft, k});
        connect(e, {kPost, widener, port::kRight}, {kPost, post::kWetRight, k});
    }
    // Fed in every layout, although setChannelLayout passes the result on only when there is a
    // single output.
    connect(e, {kPost, post::kWetLeft}, {kPost, post::kWetMono, 0});
    connect(e, {kPost, post::kWetRight}, {kPost, post::kWetMono, 1});
    connect(e, {kPost, post::kWetGain}, {kPost, post::kWetLeftGain, port::kControl});
    connect(e, {kPost, post::kWetGain}, {kPost, post::kWetRightGain, port::kControl});
    // Input 1 of each dry/wet crossfade is the wet side; here the 1 is a plain input number, not a
    // control port. Input 0, the dry side, is connected in setChannelLayout.
    connect(e, {kPost, post::kWetLeftGain}, {kPost, post::kDryWetLeft, 1});
    connect(e, {kPost, post::kWetRightGain}, {kPost, post::kDryWetRight, 1});
    connect(e, {kPost, post::kMix}, {kPost, post::kDryWetLeft, port::kPosition});
    connect(e, {kPost, post::kMix}, {kPost, post::kDryWetRight, port::kPosition});
    connect(e, {kPost, post::kDryWetLeft}, {kPost, post::kOutputLeft, port::kSignal});
    connect(e, {kPost, post::kDryWetRight}, {kPost, post::kOutputRight, port::kSignal});
    // Volume is applied after the crossfade, so it scales dry and wet alike although its smoother
    // lives in the pre chain.
    connect(e, {kPre, pre::kVolume}, {kPost, post::kOutputLeft, port::kControl});
    connect(e, {kPre, pre::kVolume}, {kPost, post::kOutputRight, port::kControl});

    e.setInputChannelCount(2);
    e.mapInput(0, pre::kInputLeft, 0);
    e.mapInput(1, pre::kInputRight, 0);
    e.setOutputChannelCount(2);
    e.mapOutput(0, post::kOutputLeft, 0);
    e.mapOutput(1, post::kOutputRight, 0);

    // A gated voice releases itself when its fade-out ends.
    constexpr int kGatedEnd = kVoiceCount;
    push(norl::Event().initVoiceFinishes(true).targetVoiceRange(kFirstGatedVoice, kGatedEnd,
                                                                voice::kFadeOut));
    // A voice that setVoices switches off is therefore still heard while it fades over 35 ms, and
    // one switched on comes in over 15 ms.
    push(norl::Event().initReleaseTime(35.0f).targetVoiceRange(kFirstGatedVoice, kGatedEnd,
                                                               voice::kFadeOut));
    push(norl::Event().initAttackTime(15.0f).targetVoiceRange(kFirstGatedVoice, kGatedEnd,
                                                              voice::kFadeIn));

    // The taps pass the module data on through the links and ignore it.
    const std::int32_t lineLength[2] = {0, kLineLengthMs};
    for (const int group : {kLineGroup, kTapGroup, kGatedGroup})
        e.sendData(group, voice::kDelay, lineLength);

    for (int v = 0; v < kVoiceCount; ++v)
    {
        // Voice 5 has the longest delay: 25.803 * 3 + 7 + 13 = 97.4 ms. Full Detune adds a depth
        // of 4.4 * 1.5 = 6.6 ms, which makes 104 ms and stays within the 140 ms line.
        push(norl::Event().initValue(baseDelayMs(v)).targetVoice(v, voice::kDelay));
        // The cast gives null for voices 0 and 1, which hold ordinary delay modules and need no
        // master. Each tap is pointed at the line of its own side: voice 6 at chain 0, voice 7 at
        // chain 1.
        if (auto* tap = dynamic_cast<DelaySlave*>(e.getModule(v, voice::kDelay)))
        {
            tap->masterChain = v % 2;
            tap->masterModule = voice::kDelay;
        }
    }

    // Pushes two events with the same time, so a value glides equally fast up and down. The
    // callable adds the address and is applied to a fresh event each time.
    auto pushRiseAndFall = [this](auto target, float ms)
    {
        push(target(norl::Event().initRiseTime(ms)));
        push(target(norl::Event().initFallTime(ms)));
    };
    for (int k = 0; k < post::kPairs; ++k)
        pushRiseAndFall([k](norl::Event ev) { return ev.targetPostChain(post::kWidth + k); },
                        35.0f);
    pushRiseAndFall(
        [](norl::Event ev) { return ev.targetVoiceRange(0, kVoiceCount, voice::kDepth); }, 25.0f);
    pushRiseAndFall([](norl::Event ev) { return ev.targetPreChain(pre::kVolume); }, 15.0f);
    pushRiseAndFall([](norl::Event ev) { return ev.targetPostChain(post::kWetGain); }, 15.0f);
    pushRiseAndFall([](norl::Event ev) { return ev.targetPostChain(post::kMix); }, 35.0f);
    pushRiseAndFall([](norl::Event ev) { return ev.targetPreChain(pre::kHighpassPitch); }, 125.0f);
    pushRiseAndFall([](norl::Event ev) { return ev.targetPreChain(pre::kLowpassPitch); }, 125.0f);

    // Highpass and lowpass are the same module type; only these events make them differ.
    constexpr std::int32_t kLowpassType = 0;
    constexpr std::int32_t kHighpassType = 1;
    for (const int highpass : {pre::kLeftHighpass, pre::kRightHighpass})
        push(norl::Event().initFilterType(kHighpassType).targetPreChain(highpass));
    for (const int lowpass : {pre::kLeftLowpass, pre::kRightLowpass})
        push(norl::Event().initFilterType(kLowpassType).targetPreChain(lowpass));
    // The dry/wet position is the mix amount alone.
    for (const int dryWet : {post::kDryWetLeft, post::kDryWetRight})
        push(norl::Event().initValue(0.0f).targetPostChain(dryWet));
    push(norl::Event()
             .initWaveform(norl::UGLFO::kSine)
             .targetVoiceRange(0, kVoiceCount, voice::kLfo));
    for (int v = 0; v < kVoiceCount; ++v)
        push(norl::Event()
                 .initValue(kVoiceSettings[static_cast<std::size_t>(v)].lfoRateHz)
                 .targetVoice(v, voice::kLfoRate));

    // Comes last, so that the engine starts with its modules, links and channel maps in place.
    e.start();
    return true;
}

// One input with one or two outputs counts as mono in, and the left input then feeds both sides.
// Any other pair of counts gets the stereo wiring. Each call makes all the connections that vary
// with the layout, so a change from mono back to stereo also restores the right input and the
// right wet gain.
void PluginProcess::setChannelLayout(int inputs, int outputs)
{
    norl::AudioStreamHandle& e = engine_;
    const bool monoIn = inputs == 1 && (outputs == 1 || outputs == 2);
    const bool monoOut = monoIn && outputs == 1;
    const int rightInput = monoIn ? pre::kInputLeft : pre::kInputRight;

    connect(e, {kPre, pre::kInputLeft}, {kPre, pre::kLeftHighpass, port::kSignal});
    connect(e, {kPre, rightInput}, {kPre, pre::kRightHighpass, port::kSignal});
    // The dry signal is taken from the input buffers, ahead of the filters, so Highpass and
    // Lowpass shape the wet signal only.
    connect(e, {kPre, pre::kInputLeft}, {kPost, post::kDryWetLeft, port::kSignal});
    connect(e, {kPre, rightInput}, {kPost, post::kDryWetRight, port::kSignal});
    if (monoOut)
    {
        // The mean of both wet sides on the one output; the other is left unconnected.
        connect(e, {kPost, post::kWetMono}, {kPost, post::kWetLeftGain, port::kSignal});
        connect(e, {kNoChain, 0}, {kPost, post::kWetRightGain, port::kSignal});
    }
    else
    {
        connect(e, {kPost, post::kWetLeft}, {kPost, post::kWetLeftGain, port::kSignal});
        connect(e, {kPost, post::kWetRight}, {kPost, post::kWetRightGain, port::kSignal});
    }
    connect(e, {kPost, post::kOutputLeft}, {kPost, post::kMeterLeft});
    // With one output both meters read the left output, so they show the same level.
    connect(e, {kPost, monoOut ? post::kOutputLeft : post::kOutputRight},
            {kPost, post::kMeterRight});
    // Rewiring ends with a reset, because the delay lines may still hold sound that came in
    // through the previous connections.
    reset();
}

void PluginProcess::reset()
{
    engine_.requestReset();
    push(norl::Event().initClearOutputs().targetVoiceRange(0, kVoiceCount, voice::kDelay));
}

void PluginProcess::parameterChanged(int offset, int index, float engineValue)
{
    // An index outside the table would read past its end in specOf, and a value that is not finite
    // would go on into the smoothers. Such a call is dropped and the earlier setting stays.
    if (index < 0 || index >= kParameterCount || !std::isfinite(engineValue))
        return;
    (this->*specOf(index).apply)(offset, engineValue);
}

void PluginProcess::setHighpass(int offset, float pitch)
{
    push(norl::Event().initValue(pitch).setTime(offset).targetPreChain(pre::kHighpassPitch));
}

void PluginProcess::setLowpass(int offset, float pitch)
{
    push(norl::Event().initValue(pitch).setTime(offset).targetPreChain(pre::kLowpassPitch));
}

void PluginProcess::setVoices(int offset, float step)
{
    const float whole = std::trunc(step);
    // The range is tested while the step is still a float, since converting one that does not fit
    // an int is undefined. Steps 0 to 4 give 4, 8, 12, 16 and 20 voices; anything else gives 0, so
    // no voice is switched on.
    const int active = whole >= 0.0f && whole <= 4.0f ? 4 * (static_cast<int>(whole) + 1) : 0;
    // Both fades of a voice get the same gate at the same offset; a voice with only one of them
    // open would stay silent.
    auto gate = [&](int v, bool on)
    {
        push(norl::Event().initGate(on).setTime(offset).targetVoice(v, voice::kFadeIn));
        push(norl::Event().initGate(on).setTime(offset).targetVoice(v, voice::kFadeOut));
    };
    // Every voice is sent its state on each call, not just those that change. Step 2 makes 45
    // events: one each for voices 0 to 3, three each for 4 to 11, two each for 12 to 19, and the
    // wet gain.
    for (int v = 0; v < kVoiceCount; ++v)
    {
        if (v >= active)
        {
            // The fade-out releases the voice when it ends.
            gate(v, false);
            continue;
        }
        // Gates first: should the queue be drained between the two, a voice whose fade-out
        // ends meanwhile is switched on again rather than left released with open gates.
        if (v >= kFirstGatedVoice)
            gate(v, true);
        // The event is about the chain as a whole; no voice has a module 0.
        push(norl::Event().initChainActive(true).setTime(offset).targetVoice(v, 0));
    }
    // No other code here sends the wet gain a value, so Voices has to be applied once after the
    // graph is built to set it to 1.
    push(norl::Event().initValue(kOn).setTime(offset).targetPostChain(post::kWetGain));
}

void PluginProcess::setDetune(int offset, float amount)
{
    // Voices that are switched off get their depth too, so one that comes in later already has the
    // right modulation. At full Detune, 1.5, voice 4 gets 8.37 * 1.5 = 12.6 ms.
    for (int v = 0; v < kVoiceCount; ++v)
        push(norl::Event()
                 .initValue(kVoiceSettings[static_cast<std::size_t>(v)].depthFactor * amount)
                 .setTime(offset)
                 .targetVoice(v, voice::kDepth));
}

void PluginProcess::setStereo(int offset, float amount)
{
    // The factors spread the pairs: an amount of 10 gives pair 0 a width of 10 and pair 5 only
    // 1.25.
    for (int k = 0; k < post::kPairs; ++k)
        push(norl::Event()
                 .initValue(kPairWidths[static_cast<std::size_t>(k)] * amount)
                 .setTime(offset)
                 .targetPostChain(post::kWidth + k));
}

void PluginProcess::setMix(int offset, float amount)
{
    // One event is enough for both sides, as this smoother drives the position of the left and the
    // right crossfade.
    push(norl::Event().initValue(amount).setTime(offset).targetPostChain(post::kMix));
}

void PluginProcess::setVolume(int offset, float gain)
{
    push(norl::Event().initValue(gain).setTime(offset).targetPreChain(pre::kVolume));
}

juce::String PluginProcess::getTextForValue(int index, float displayValue) const
{
    // An empty string means that this class has no text of its own for the parameter.
    return index == kHighpass || index == kLowpass ? frequencyText(displayValue) : juce::String();
}

bool PluginProcess::parseText(int index, const juce::String& text, float* normalised) const
{
    if (index != kHighpass && index != kLowpass)
        return false;
    // The pointer may be null when the caller only wants to know whether the parameter takes typed
    // text. For a filter the answer is true even if the text holds no number; the value is then 0,
    // the 20 Hz end.
    if (normalised != nullptr)
        *normalised = parseFrequency(text);
    return true;
}

} // namespace velmora
