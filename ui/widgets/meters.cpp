/*
 * Polls the engine on each UI tick and draws CPU load, voice count, signal level and MIDI activity
 * as small displays. In all four, uiTick compares fresh data with kept state and asks for a
 * repaint on a difference, and paint then draws. The CPU and level meters note in paint what was
 * drawn, and later ticks compare against that. The level meter reads a record owned elsewhere
 * through atomics, so setLevelSource has to bind it before a bar can show. Icons and fonts that
 * fail to load are replaced by null or a default font, so the displays still work without them.
 */
#include "ui/widgets/meters.h"

#include "core/interfaces/get_module.h"
#include "core/interfaces/midi_activity_source.h"
#include "core/interfaces/process_core_callback.h"
#include "norl/module/norl_module_level_meter.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/skin/skin.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace velmora
{
namespace
{

constexpr float kMeterFontHeight = 11.0f;
// The CPU and voice meters prefer a height of 22, so the icon cell is square there: an inset of 2
// leaves 18 by 18 pixels, an inset of 3 leaves 16 by 16.
constexpr int kIconWidth = 22;
constexpr int kTextGap = 2;
const juce::Colour kIconColour(0xff202020);
const juce::Colour kTextColour(0xff202020);
const juce::Colour kVuBackground(0xff404040);
const juce::Colour kVuBar(0xffa1cca5);
const juce::Colour kVuClip(0xffff3e41);

/// A recoloured copy of the icon, or null when the package lacks it.
std::unique_ptr<juce::Drawable> icon(const char* path, juce::Colour colour)
{
    // This runs in constructors, so a load failure becomes a null pointer that the paint code
    // tests for instead of an exception that stops the widget being built.
    try
    {
        return loadRecolouredIcon(path, colour);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

juce::Font meterFont()
{
    try
    {
        // The shared face is taken at the meters' own height; the fallback below uses the same
        // height, so the layout holds either way.
        return FontHolder::getInstance()->getRegular().withHeight(kMeterFontHeight);
    }
    catch (const std::exception&)
    {
        return juce::Font(kMeterFontHeight);
    }
}

/// The icon at the left of the meter, inset by `inset` on each side, and the text to its
/// right.
void paintIconAndText(juce::Graphics& g, juce::Rectangle<int> r, juce::Drawable* drawable,
                      int inset, const juce::String& text, const juce::Font& font)
{
    // r is a copy, and removeFromLeft cuts the icon cell off it, so what remains is the room for
    // the text.
    const juce::Rectangle<int> iconArea = r.removeFromLeft(std::min(r.getWidth(), kIconWidth));
    if (drawable != nullptr)
    {
        // The lower limit of 0 keeps a very small meter from giving a negative size: a cell 3
        // pixels high with an inset of 2 gets height 0.
        const juce::Rectangle<float> target(
            static_cast<float>(iconArea.getX() + inset),
            static_cast<float>(iconArea.getY() + inset),
            static_cast<float>(std::max(iconArea.getWidth() - 2 * inset, 0)),
            static_cast<float>(std::max(iconArea.getHeight() - 2 * inset, 0)));
        drawable->drawWithin(g, target, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    r.removeFromLeft(kTextGap);
    g.setColour(kTextColour);
    g.setFont(font);
    g.drawText(text, r, juce::Justification::centredLeft, false);
}

} // namespace

// CPU meter --------------------------------------------------------------------------------------

CPUMeterWidget::CPUMeterWidget() : icon_(icon("framework/usage.svg", kIconColour)) {}

CPUMeterWidget::~CPUMeterWidget() = default;

void CPUMeterWidget::applySkin(int, int)
{
    // The requested size is ignored. Of the 62 pixels, 24 go to icon and gap, which leaves 38 for
    // the text.
    setPreferredSize(62, 22);
    font_ = meterFont();
}

void CPUMeterWidget::uiTick()
{
    const ProcessCoreCallback* callback = getProcessCoreCallback();
    if (callback == nullptr)
        return;
    // The processor reports per cent of real time.
    const float load = callback->getCpuLoad() / 100.0f;
    // Smoothing alone would approach zero in ever smaller steps, so a tiny load jumps there.
    // Otherwise a load of 0.5 moves the display from 0 to 0.05 and then 0.095, while a fall from
    // 0.8 to 0.4 reaches 0.6 on the first tick. The clamp holds loads above real time at 1.
    if (load < 0.01f)
        smoothed_ = 0.0f;
    else
        smoothed_ = std::clamp(
            smoothed_ + (load - smoothed_) * (load > smoothed_ ? kRising : kFalling), 0.0f, 1.0f);
    // paint sets painted_, so ticks keep asking until a paint has really happened.
    if (smoothed_ != painted_)
        repaint();
}

juce::String CPUMeterWidget::getText() const
{
    // The cast cuts off the fraction: 0.095 shows as "9%".
    return juce::String(static_cast<int>(smoothed_ * 100.0f)) + "%";
}

void CPUMeterWidget::paint(juce::Graphics& g)
{
    paintIconAndText(g, getLocalBounds(), icon_.get(), 2, getText(), font_);
    painted_ = smoothed_;
}

// Voice meter ------------------------------------------------------------------------------------

PolyMeterWidget::PolyMeterWidget() : icon_(icon("framework/voices.svg", kIconColour)) {}

PolyMeterWidget::~PolyMeterWidget() = default;

void PolyMeterWidget::applySkin(int, int)
{
    setPreferredSize(48, 22);
    font_ = meterFont();
}

void PolyMeterWidget::uiTick()
{
    const ProcessCoreCallback* callback = getProcessCoreCallback();
    if (callback == nullptr)
        return;
    const int voices = callback->getActiveVoiceCount();
    if (voices != voices_)
    {
        voices_ = voices;
        repaint();
    }
}

void PolyMeterWidget::paint(juce::Graphics& g)
{
    paintIconAndText(g, getLocalBounds(), icon_.get(), 3, juce::String(voices_), font_);
}

// Level meter ------------------------------------------------------------------------------------

VEXVUMeter::VEXVUMeter()
{
    linked_.reserve(4);
    // JUCE then redraws from a cached image, and paint runs again only after a repaint call, so a
    // change to what is shown has to request one.
    setBufferedToImage(true);
}

VEXVUMeter::~VEXVUMeter() = default;

void VEXVUMeter::setLevelSource(int chain, int moduleId)
{
    chain_ = chain;
    moduleId_ = moduleId;
    auto* modules = dynamic_cast<IGetModule*>(getProcessCoreCallback());
    // The cast is unchecked: the id must name a level meter module. The record is not owned and
    // must stay valid while the meter is bound to it.
    record_ = modules == nullptr
                  ? nullptr
                  : static_cast<norl::LevelMeterValue*>(modules->getModuleValue(chain, moduleId));
    repaint();
}

void VEXVUMeter::linkMeter(VEXVUMeter* meter)
{
    // Links go one way, and a meter added twice is merely reset twice.
    if (meter != nullptr)
        linked_.push_back(meter);
}

// Touches this meter alone and does not follow linked_, so two meters linked to each other cannot
// call back and forth without end.
void VEXVUMeter::resetClip()
{
    if (record_ == nullptr)
        return;
    // The engine may raise the flag again at once; the exchange clears what was there.
    if (record_->clip.exchange(0, std::memory_order_relaxed) != 0)
        repaint();
}

float VEXVUMeter::barFraction(float level)
{
    const float positive = level > 0.0f ? level : 0.00001f;
    return std::clamp((20.0f * std::log10(positive) - kFloorDb) / -kFloorDb, 0.0f, 1.0f);
}

int VEXVUMeter::barCut(float level, int height)
{
    // Cubing gives the loud end more of the height: a level of 0.1 on a meter 100 high leaves 63
    // rows above the bar, and silence leaves all 100.
    const float n = barFraction(level);
    return static_cast<int>(static_cast<float>(height) * (1.0f - n * n * n));
}

void VEXVUMeter::applySkin(int, int)
{
    const juce::Point<int> size = skinVUMeterSize();
    setPreferredSize(size.x, size.y);
}

void VEXVUMeter::uiTick()
{
    if (record_ == nullptr)
        return;
    const bool clip = record_->clip.load(std::memory_order_relaxed) != 0;
    const float level = record_->level.load(std::memory_order_relaxed);
    // The comparison is with the painted level, not the previous tick's, so a slow drift adds up
    // until it passes the tolerance.
    if (clip != paintedClip_ || std::abs(paintedLevel_ - level) > kLevelTolerance)
        repaint();
}

void VEXVUMeter::paint(juce::Graphics& g)
{
    const float level = record_ == nullptr ? 0.0f : record_->level.load(std::memory_order_relaxed);
    const bool clip = record_ != nullptr && record_->clip.load(std::memory_order_relaxed) != 0;
    g.fillAll(kVuBackground);
    juce::Rectangle<int> bar = getLocalBounds();
    // setTop keeps the bottom edge in place, so the bar grows upwards and is empty when the cut
    // equals the height.
    bar.setTop(barCut(level, getHeight()));
    g.setColour(clip ? kVuClip : kVuBar);
    g.fillRect(bar);
    // These are the values just drawn, which may be newer than those the tick saw.
    paintedClip_ = clip;
    paintedLevel_ = level;
}

void VEXVUMeter::mouseDown(const juce::MouseEvent&)
{
    resetClip();
    for (VEXVUMeter* meter : linked_)
        meter->resetClip();
}

// MIDI lamp --------------------------------------------------------------------------------------

MidiIndicator::MidiIndicator()
    : lamps_{icon("framework/midi.svg", juce::Colour(0xff202020)),
             icon("framework/midi.svg", juce::Colour(0xff007ac8)),
             icon("framework/midi.svg", juce::Colour(0xff007314)),
             icon("framework/midi.svg", juce::Colour(0xfff27000))}
{
}

MidiIndicator::~MidiIndicator() = default;

void MidiIndicator::uiTick()
{
    // Asking comes before the countdown, so a flash found here lights the lamp in this same tick.
    if (source_ != nullptr)
    {
        if (source_->takeMidiInActivity())
            flashInput();
        if (source_->takeMidiOutActivity())
            flashOutput();
    }
    const bool wasInput = inputLit_;
    const bool wasOutput = outputLit_;
    // From 5 the count runs 4, 3, 2, 1 with the lamp lit and goes dark at 0. A new flash in
    // between restarts the count without a repaint, as the lamp stays lit.
    if (inputCountdown_ > 0)
        inputLit_ = --inputCountdown_ > 0;
    if (outputCountdown_ > 0)
        outputLit_ = --outputCountdown_ > 0;
    if (inputLit_ != wasInput || outputLit_ != wasOutput)
        repaint();
}

void MidiIndicator::paint(juce::Graphics& g)
{
    // Input counts 1 and output 2, which matches the order of lamps_: both lit selects entry 3.
    const std::size_t lamp = (inputLit_ ? 1u : 0u) + (outputLit_ ? 2u : 0u);
    if (lamps_[lamp] != nullptr)
        lamps_[lamp]->drawWithin(g, getLocalBounds().reduced(2).toFloat(),
                                 juce::RectanglePlacement::stretchToFit, 1.0f);
}

} // namespace velmora
