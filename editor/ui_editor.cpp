/*
 * Fills the editor base's body with the product's panel. The constructor stores the knob shadow,
 * makes the body, then the panel, the knobs and the meters; this order matters, because the knobs'
 * shadows are painted into the panel's picture and the knobs and meters are made with the panel's
 * id as parent. Widgets come from the base's widget factory and are found again by id. Without a
 * panel, the knobs and meters are left out.
 */
#include "editor/ui_editor.h"

#include "ui/resources/font_holder.h"
#include "ui/resources/image_resource_holder.h"
#include "ui/resources/svg_resource_holder.h"
#include "ui/views/svg.h"
#include "ui/widgets/image_panel.h"
#include "ui/widgets/meters.h"
#include "ui/widgets/vex_rotary.h"
#include "ui/widgets/widget_types.h"

namespace velmora
{

namespace
{

// One knob: the parameter it controls, its caption and its left edge in panel units.
struct RotaryLayout
{
    int parameter;
    const char* label;
    int x;
};

// The labels are the product's; the fifth knob's parameter is named "Stereo" for the host.
constexpr std::array<RotaryLayout, 7> kRotaries{{{0, "Highpass", 27},
                                                 {1, "Lowpass", 84},
                                                 {2, "Voices", 158},
                                                 {3, "Detune", 215},
                                                 {4, "Spread", 272},
                                                 {5, "Mix", 344},
                                                 {6, "Volume", 400}}};
constexpr int kRotaryY = 23;
constexpr float kFontPointHeight = 9.0f;
/// "Volume"'s snap point: 0 dB, the single-precision value 0x3f5e978d.
constexpr float kVolumeUnity = 0.8695f;

/// A picture from the product's package; invalid (nothing drawn) when it is missing.
juce::Image productImage(const char* path)
{
    // A load that throws is only logged, so the editor still opens without that picture.
    try
    {
        if (const auto* image = ImageResourceHolder::getInstance()->get(path))
            return *image;
    }
    catch (const std::exception& e)
    {
        DBG(e.what());
    }
    return {};
}

} // namespace

UIEditor::UIEditor(PluginCore* core) : EditorBase(core)
{
    // Layer 0 has to exist before createRotaries(), which draws it once per knob.
    shadowLayers_.add(0, productImage("plugin/rotary_shadow.png"), 0, 0, kShadowOpacity);

    uiBody_ = std::make_unique<UiBody>();
    uiBody_->setTopLeftPosition(0, kHeaderHeight);
    // Children keep unscaled coordinates. JUCE applies the transform after the position, so the
    // top offset is scaled by 1.16 too.
    uiBody_->setTransform(juce::AffineTransform::scale(1.16f));
    getBody()->addAndMakeVisible(*uiBody_);
    setProductPanel(uiBody_.get());

    createPanel();
    createRotaries();
    createMeters();

    // JUCE calls resized() by itself only when the size changes, so the direct call lays out the
    // new body in either case.
    restoreUiSize();
    resized();
    drainControllerChangeQueue();
}

UIEditor::~UIEditor()
{
    // The modal components and popups close before the panel that they may show goes.
    endModalsAndPopups();
    // Deletes the panel and everything on it; panel_ and logo_ dangle from here on.
    uiBody_.reset();
}

void UIEditor::createPanel()
{
    panel_ = dynamic_cast<ScaledImagePanel*>(
        createWidget(0, widgettype::kScaledImagePanel, kPanelId, {}, 2, 33, 530, 161, true));
    if (panel_ == nullptr)
        return;
    // The picture must be set before createRotaries() paints the shadows into it.
    panel_->setImage(productImage("plugin/background.png"));
    panel_->setInterceptsMouseClicks(true, true);
    uiBody_->addAndMakeVisible(panel_);

    try
    {
        if (auto drawable = SvgResourceHolder::getInstance()->createCopy("plugin/logo.svg"))
        {
            auto logo = std::make_unique<Svg>(std::move(drawable));
            // The right edge stays at 483 (x = 483 - 105 = 378). The height follows the drawing's
            // ratio: 0.2 would give 21.
            const int width = 105;
            const int height = static_cast<int>(logo->getAspectRatio() * width);
            logo->setBounds(483 - width, 104, width, height);
            logo_ = logo.release();
            panel_->addAndMakeVisible(logo_); // the panel deletes its children
        }
    }
    catch (const std::exception& e)
    {
        DBG(e.what());
    }
}

void UIEditor::createRotaries()
{
    if (panel_ == nullptr)
        return; // without their parent the knobs would have no owner
    const juce::Font labelFont =
        sharedFontOrDefault(&FontHolder::getSemibold).withPointHeight(kFontPointHeight);
    const juce::Font valueFont =
        sharedFontOrDefault(&FontHolder::getRegular).withPointHeight(kFontPointHeight);

    for (std::size_t i = 0; i < kRotaries.size(); ++i)
    {
        // Row i gets id 20002 + i, and getRotary() adds a parameter index to the same base, so
        // rows must stay in parameter order. The seven rows end at 20008, just below the left
        // meter's 20009.
        const auto& layout = kRotaries[i];
        auto* rotary = dynamic_cast<VEXRotary*>(
            createWidget(kPanelId, widgettype::kRotary, kFirstRotaryId + static_cast<int>(i),
                         {layout.parameter}, layout.x, kRotaryY, 0, 0, true));
        if (rotary == nullptr)
            continue;
        // Panel units become background pixels: the first knob's 27, 23 lands at 102, 87 after
        // truncation. A knob that could not be made gets no shadow.
        shadowLayers_.draw(panel_->getImage(), 0, layout.x, kRotaryY, kBackgroundScale);
        rotary->setLabelFont(labelFont);
        rotary->setValueFont(valueFont);
        rotary->setLabel(layout.label);
        if (layout.parameter == 2)
        {
            rotary->setNumSteps(5);
        }
        else if (layout.parameter == 5)
        {
            rotary->setSnapMode(VEXRotary::kSnapNear);
            rotary->addSnapPoint(0.5f);
        }
        else if (layout.parameter == 6)
        {
            rotary->setSnapMode(VEXRotary::kSnapNear);
            rotary->addSnapPoint(kVolumeUnity);
        }
    }
    // Painting into an image does not mark the component showing it as dirty.
    panel_->repaint();
}

void UIEditor::createMeters()
{
    if (panel_ == nullptr)
        return;
    auto* left = dynamic_cast<VEXVUMeter*>(
        createWidget(kPanelId, widgettype::kVuMeter, kLeftMeterId, {}, 456, 25, 0, 0, true));
    auto* right = dynamic_cast<VEXVUMeter*>(
        createWidget(kPanelId, widgettype::kVuMeter, kRightMeterId, {}, 468, 25, 0, 0, true));
    // The post chain's level meters of the left and right output.
    if (left != nullptr)
        left->setLevelSource(-1, 50);
    if (right != nullptr)
        right->setLevelSource(-1, 51);
    // Each meter gets a pointer to the other, so linking needs both.
    if (left != nullptr && right != nullptr)
    {
        left->linkMeter(right);
        right->linkMeter(left);
    }
}

void UIEditor::resized()
{
    // The base runs first, since the body's size is read afterwards.
    EditorBase::resized();
    if (uiBody_ != nullptr)
        if (auto* body = getBody())
            uiBody_->setSize(body->getWidth() - uiBody_->getX(),
                             body->getHeight() - 60 - uiBody_->getY());
}

void UIEditor::programChanged()
{
    // The record names the meter by widget id, so no widget is touched here.
    getControllerChangeQueue().post(
        {.id = kLeftMeterId, .kind = ControllerChangeRecord::clearClip});
    getControllerChangeQueue().post(
        {.id = kRightMeterId, .kind = ControllerChangeRecord::clearClip});
}

VEXRotary* UIEditor::getRotary(int parameterIndex) const
{
    // The index is not range checked: 7 gives the left meter's id, which the cast turns into null.
    return dynamic_cast<VEXRotary*>(getWidgetFactory().findWidget(kFirstRotaryId + parameterIndex));
}

VEXVUMeter* UIEditor::getMeter(int side) const
{
    // Any side other than 0 means the right meter.
    return dynamic_cast<VEXVUMeter*>(
        getWidgetFactory().findWidget(side == 0 ? kLeftMeterId : kRightMeterId));
}

} // namespace velmora
