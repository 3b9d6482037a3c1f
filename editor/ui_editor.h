#pragma once

#include "editor/editor_base.h"
#include "editor/scaled_image_layers.h"

#include <array>
#include <memory>

namespace velmora
{

class ScaledImagePanel;
class Svg;
class VEXRotary;
class VEXVUMeter;

/// The product's editor: the editor base's header, footer, zoom and popups, and the product's
/// panel: a background with the logo, the seven knobs with a soft shadow under each (painted
/// into the background) and the two output level meters. Message thread.
class UIEditor final : public EditorBase
{
public:
    /// Widget ids of the panel, the first knob and the two meters.
    static constexpr int kPanelId = 20001;
    static constexpr int kFirstRotaryId = 20002;
    static constexpr int kLeftMeterId = 20009;
    static constexpr int kRightMeterId = 20010;
    /// Background pixels per panel unit.
    static constexpr double kBackgroundScale = 3.811650485436893;
    static constexpr float kShadowOpacity = 0.45f;

    explicit UIEditor(PluginCore* core);
    ~UIEditor() override;

    void resized() override;
    bool handleProductCommand(int, int) override { return false; }
    void beforeExposedParameterChange(int, float) override {}
    void beforeInternalParameterChange(int, const InternalParameter*) override {}
    /// Clears both meters' clip indication on the next tick.
    void programChanged() override;

    /// The knobs in parameter order, the meters, the panel and the logo; null where a widget
    /// could not be made.
    VEXRotary* getRotary(int parameterIndex) const;
    VEXVUMeter* getMeter(int side) const;
    ScaledImagePanel* getPanel() const noexcept { return panel_; }
    Svg* getLogo() const noexcept { return logo_; }
    juce::Component* getUiBody() const noexcept { return uiBody_.get(); }

private:
    /// The panel inside the body: holds the background, which holds everything on it.
    class UiBody final : public juce::Component
    {
    public:
        ~UiBody() override { deleteAllChildren(); }
    };

    void createPanel();
    void createRotaries();
    void createMeters();

    std::unique_ptr<UiBody> uiBody_;
    ScaledImageLayers shadowLayers_;
    ScaledImagePanel* panel_ = nullptr; ///< on uiBody
    Svg* logo_ = nullptr;               ///< on the panel
};

} // namespace velmora
