#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace velmora
{

class FontHolder;
class SvgResourceHolder;

/// The one look-and-feel of the user interface: flat and light grey with a blue accent, the
/// product's fonts and SVG arrows; whatever it does not override stays JUCE's V2 look.
///
/// Missing resources never throw out of it: without the product's fonts it uses JUCE's default
/// font at the same height, and without its icons it draws none. Drawing on the message thread;
/// the singleton is made under its lock and deleted at shutdown.
class VEXLookAndFeel : public juce::LookAndFeel_V2, public juce::DeletedAtShutdown
{
public:
    /// The accent and the light grey that the whole user interface shares.
    static juce::Colour accentColour() { return juce::Colour(0xff00acf4); }
    static juce::Colour lightGreyColour() { return juce::Colour(0xffd4d4d4); }

    /// Fonts and icons from the shared holders.
    VEXLookAndFeel();
    /// Fonts and icons from these holders, which must outlive it.
    VEXLookAndFeel(FontHolder& fonts, SvgResourceHolder& icons);
    ~VEXLookAndFeel() override;

    /// Makes the shared instance JUCE's default look-and-feel. The desktop is made first: what
    /// is deleted at shutdown goes in the reverse order of its making, and the desktop must
    /// still be there when this look-and-feel goes. Message thread.
    static void installAsDefault();

    /// A look-and-feel of its own, not the singleton; it must go before JUCE shuts down, which
    /// deletes what is still left of its deleted-at-shutdown objects.
    static std::unique_ptr<VEXLookAndFeel> create();

    JUCE_DECLARE_SINGLETON(VEXLookAndFeel, false)

    // Scroll bars.
    bool areScrollbarButtonsVisible() override;
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height,
                             int buttonDirection, bool isScrollbarVertical, bool isOver,
                             bool isDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                       bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    /// A check mark fitted into a `height` square.
    juce::Path getTickShape(float height) override;

    // Buttons.
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool isOver, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isOver, bool isDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                     bool ticked, bool isEnabled, bool isOver, bool isDown) override;

    // Text editors.
    void fillTextEditorBackground(juce::Graphics&, int width, int height,
                                  juce::TextEditor&) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void layoutFileBrowserComponent(juce::FileBrowserComponent&,
                                    juce::DirectoryContentsDisplayComponent* fileList,
                                    juce::FilePreviewComponent* preview,
                                    juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                    juce::Button* goUpButton) override;

    // Tree views.
    void drawTreeviewPlusMinusBox(juce::Graphics&, const juce::Rectangle<float>& area,
                                  juce::Colour backgroundColour, bool isOpen,
                                  bool isMouseOver) override;
    bool areLinesDrawnForTreeView(juce::TreeView&) override;
    int getTreeViewIndentSize(juce::TreeView&) override;

    // Alert windows.
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Popup menus.
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    // Combo boxes and labels.
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                      int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    /// Owned by the combo box, as JUCE wants.
    juce::Label* createComboBoxTextBox(juce::ComboBox&) override;
    juce::Font getLabelFont(juce::Label&) override;

    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                    int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                    bool drawTitleTextOnLeft) override;
    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                  juce::Image& cachedImage) override;
    void drawStretchableLayoutResizerBar(juce::Graphics&, int w, int h, bool isVerticalBar,
                                         bool isMouseOver, bool isMouseDragging) override;

private:
    void setColours();
    /// The product's Regular face at 11.5 and Semibold face at 11.5, or JUCE's default font at
    /// 11.5 once the face turned out missing.
    juce::Font regularFont();
    juce::Font semiboldFont();
    /// The cached "framework/drop.svg", or null when the packages lack it.
    const juce::Drawable* dropArrow();

    FontHolder* fonts_ = nullptr;
    SvgResourceHolder* icons_ = nullptr;
    std::atomic<bool> regularMissing_{false};
    std::atomic<bool> semiboldMissing_{false};
    std::atomic<bool> dropArrowMissing_{false};

    JUCE_DECLARE_NON_COPYABLE(VEXLookAndFeel)
};

} // namespace velmora
