#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

/// The dark bar at the top of the preset browser's panes and of the properties panel: an
/// optional icon, the title in the Semibold face followed by the subtitle in the Light face, on
/// one line that is cut off (never wrapped or shortened) where the bar ends, and thin lines along
/// its top and bottom edges. Draws no text while the title is empty. Message thread.
class TitleComp : public juce::Component
{
public:
    enum Borders
    {
        kTopLine = 1,
        kBottomLine = 2
    };

    static constexpr juce::uint32 kBackgroundColour = 0xff484848;
    static constexpr juce::uint32 kTextColour = 0xffe0e0e0;
    static constexpr juce::uint32 kLineColour = 0xff2a2a2a;
    /// Pixels between the bar's edges and its icon and text.
    static constexpr int kHorizontalInset = 6;
    static constexpr int kVerticalInset = 6;
    /// The text is laid out in an area this wide and clipped to the bar.
    static constexpr float kLayoutWidth = 10000.0f;

    TitleComp();
    ~TitleComp() override;

    void setTitle(const juce::String& title);
    void setSubtitle(const juce::String& subtitle);
    const juce::String& getTitle() const noexcept { return title_; }
    const juce::String& getSubtitle() const noexcept { return subtitle_; }

    /// Takes ownership; the previous icon is deleted unless it is the same object.
    void setIcon(std::unique_ptr<juce::Drawable> icon);
    const juce::Drawable* getIcon() const noexcept { return icon_.get(); }

    /// A combination of `Borders`; `kBottomLine` at start.
    void setBorders(int borderFlags);
    int getBorders() const noexcept { return borders_; }

    void setBackgroundColour(juce::Colour colour);
    void setLineColour(juce::Colour colour);

    /// The area the text is clipped to, after the insets and the icon; empty while the title is
    /// empty.
    juce::Rectangle<float> getTextArea() const;
    /// The line as drawn: the title and one space in the title font, then the subtitle (when
    /// not empty) in the subtitle font, in that order.
    juce::AttributedString getText() const;

    void paint(juce::Graphics& g) override;

private:
    /// The insets' area, and the icon's box inside it when there is an icon.
    juce::Rectangle<float> insetArea() const;

    juce::Font titleFont_;
    juce::Font subtitleFont_;
    juce::String title_;
    juce::String subtitle_;
    std::unique_ptr<juce::Drawable> icon_;
    juce::Colour background_{kBackgroundColour};
    juce::Colour textColour_{kTextColour};
    juce::Colour lineColour_{kLineColour};
    int borders_ = kBottomLine;
};

/// A `TitleComp` over one content component, both owned: the bar takes the top 28 pixels (all
/// of a lower container), the content the rest. Message thread.
class TitleContainerComp : public juce::Component
{
public:
    static constexpr int kTitleHeight = 28;

    /// `content` may be null: then the bar is alone.
    explicit TitleContainerComp(std::unique_ptr<juce::Component> content);
    ~TitleContainerComp() override;

    TitleComp& getTitleComp() noexcept { return title_; }
    juce::Component* getContent() const noexcept { return content_.get(); }

    void resized() override;

private:
    TitleComp title_;
    std::unique_ptr<juce::Component> content_;
};

} // namespace velmora
