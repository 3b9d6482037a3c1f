#pragma once

#include "ui/widgets/widget.h"
#include "ui/widgets/widget_mixins.h"

#include <array>
#include <memory>
#include <vector>

namespace norl
{
struct LevelMeterValue;
}

namespace velmora
{

class MidiActivitySource;

// The processor's state at a glance, refreshed by the editor's UI tick; each repaints only when
// what it shows has changed. Message thread.

/// The engine's CPU load: an icon and a whole number of per cent followed by "%". Rises
/// slowly and falls fast; a load under 1 % shows 0 at once.
class CPUMeterWidget : public Widget, public UsesUITick, public UsesProcessCoreCallback
{
public:
    static constexpr float kRising = 0.1f;
    static constexpr float kFalling = 0.5f;

    CPUMeterWidget();
    ~CPUMeterWidget() override;

    void uiTick() override;
    void applySkin(int requestedWidth, int requestedHeight) override;
    void paint(juce::Graphics& g) override;

    /// 0..1.
    float getSmoothedLoad() const noexcept { return smoothed_; }
    /// What the meter shows, as "50%".
    juce::String getText() const;

private:
    float smoothed_ = 0.0f;
    float painted_ = 0.0f;
    std::unique_ptr<juce::Drawable> icon_;
    juce::Font font_;
};

/// The number of active voices beside an icon.
class PolyMeterWidget : public Widget, public UsesUITick, public UsesProcessCoreCallback
{
public:
    PolyMeterWidget();
    ~PolyMeterWidget() override;

    void uiTick() override;
    void applySkin(int requestedWidth, int requestedHeight) override;
    void paint(juce::Graphics& g) override;

    int getVoiceCount() const noexcept { return voices_; }

private:
    int voices_ = 0;
    std::unique_ptr<juce::Drawable> icon_;
    juce::Font font_;
};

/// A vertical level bar over -70 .. 0 dB with a clip indication, read straight from one of the
/// engine's level meters. A click clears the clip of this meter and of every meter linked to it.
class VEXVUMeter : public Widget, public UsesUITick, public UsesProcessCoreCallback
{
public:
    static constexpr float kFloorDb = -70.0f;
    /// Level changes smaller than this are not repainted.
    static constexpr float kLevelTolerance = 0.00005f;

    VEXVUMeter();
    ~VEXVUMeter() override;

    /// Binds the meter to the level record of module `moduleId` of chain `chain` (-1 for the
    /// post chain), asked of the processor's `IGetModule`. Called after creation, once the
    /// factory has given the meter its `ProcessCoreCallback`; until then, or when the engine
    /// has no such module, the meter shows an empty bar.
    void setLevelSource(int chain, int moduleId);
    /// Null is ignored. The meter does not own it; a linked meter must outlive the link.
    void linkMeter(VEXVUMeter* meter);
    /// Clears the record's clip flag, repainting when it was set.
    void resetClip();

    int getSourceChain() const noexcept { return chain_; }
    int getSourceModule() const noexcept { return moduleId_; }
    bool hasLevelSource() const noexcept { return record_ != nullptr; }
    /// The share of the height the bar covers for a linear `level`, 0..1.
    static float barFraction(float level);
    /// The pixel rows above the bar for a meter `height` high.
    static int barCut(float level, int height);

    void uiTick() override;
    void applySkin(int requestedWidth, int requestedHeight) override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    int chain_ = 0;
    int moduleId_ = 0;
    std::vector<VEXVUMeter*> linked_;
    norl::LevelMeterValue* record_ = nullptr;
    bool paintedClip_ = false;
    float paintedLevel_ = 0.0f;
};

/// A lamp that lights on MIDI input and output: `flashInput` and `flashOutput` keep it lit for
/// the next four ticks. The editor calls them when the processor signalled MIDI activity, or
/// the lamp asks an activity source itself at each tick.
class MidiIndicator : public Widget, public UsesUITick
{
public:
    /// The ticks a flash lasts, counting the one that goes dark.
    static constexpr int kFlashTicks = 5;

    MidiIndicator();
    ~MidiIndicator() override;

    void flashInput() noexcept { inputCountdown_ = kFlashTicks; }
    void flashOutput() noexcept { outputCountdown_ = kFlashTicks; }
    bool isInputLit() const noexcept { return inputLit_; }
    bool isOutputLit() const noexcept { return outputLit_; }
    /// Asked at the start of each tick; null (the default) asks nothing. It must outlive the
    /// lamp.
    void setActivitySource(MidiActivitySource* source) noexcept { source_ = source; }

    void uiTick() override;
    void paint(juce::Graphics& g) override;

private:
    int inputCountdown_ = 0;
    int outputCountdown_ = 0;
    bool inputLit_ = false;
    bool outputLit_ = false;
    MidiActivitySource* source_ = nullptr;
    /// None lit, input lit, output lit, both lit; a missing icon is null.
    std::array<std::unique_ptr<juce::Drawable>, 4> lamps_;
};

} // namespace velmora
