#pragma once

#include "base/broadcasters/broadcaster.h"
#include "base/listener_list.h"
#include "ui/views/title_comp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace velmora
{

/// One focusable entry of a `PropertiesDisplay`: a row, or a group's header. The display sets
/// its bounds (in the content's coordinates) when it lays out. Message thread.
class PropertyObject
{
public:
    explicit PropertyObject(juce::String name);
    virtual ~PropertyObject();

    PropertyObject(const PropertyObject&) = delete;
    PropertyObject& operator=(const PropertyObject&) = delete;

    /// The Left key on the focused entry; true consumes the key.
    virtual bool query2();
    /// The Right key on the focused entry; true consumes the key.
    virtual bool query3();
    /// The Return key on the focused entry; true when editing started (the key is consumed).
    virtual bool startEditing();

    /// Shown as the row's label.
    const juce::String& getName() const noexcept { return name_; }
    juce::Rectangle<int> getBounds() const noexcept { return bounds_; }
    void setBounds(juce::Rectangle<int> bounds) noexcept { bounds_ = bounds; }

private:
    juce::String name_;
    juce::Rectangle<int> bounds_;
};

/// A row with an editor component, owned and deleted with the row, beside an optional label.
/// Broadcasts (id 0) when its size or enabled state changes, so that its display lays out again.
class PropertyEditor : public PropertyObject, public Broadcaster
{
public:
    PropertyEditor(juce::String name, bool hasLabel, std::unique_ptr<juce::Component> editor,
                   int preferredWidth, int preferredHeight);
    ~PropertyEditor() override;

    /// Called with the editor's new area (content coordinates) whenever it changes; the editor
    /// component's bounds are the row's to set.
    virtual void layoutEditor(juce::Rectangle<int> editorArea);

    bool hasLabel() const noexcept { return hasLabel_; }
    int getPreferredWidth() const noexcept { return preferredWidth_; }
    int getPreferredHeight() const noexcept { return preferredHeight_; }
    void setPreferredSize(int width, int height);

    juce::Component& getEditor() const noexcept { return *editor_; }
    juce::Rectangle<int> getEditorArea() const noexcept { return editorArea_; }
    juce::Rectangle<int> getLabelArea() const noexcept { return labelArea_; }
    /// Set by the layout; hands a changed area to `layoutEditor`.
    void setAreas(juce::Rectangle<int> labelArea, juce::Rectangle<int> editorArea);

    bool isEnabled() const noexcept { return enabled_; }
    /// Drawn greyed while disabled.
    void setEnabled(bool enabled);

private:
    bool hasLabel_;
    int preferredWidth_;
    int preferredHeight_;
    std::unique_ptr<juce::Component> editor_;
    juce::Rectangle<int> editorArea_;
    juce::Rectangle<int> labelArea_;
    bool enabled_ = true;
};

/// A scrolling property sheet: a title bar (subtitle "Properties") over a viewport whose content
/// lists the rows top to bottom, each a label area beside its editor. One row has the focus: it
/// is drawn highlighted, moves with the Up and Down keys, and the viewport follows it. Groups of
/// rows with a header that opens and closes them are supported. All drawing goes through the
/// `Style`. Message thread.
class PropertiesDisplay : public juce::Component, public Broadcaster::Listener
{
public:
    class Group;

    /// Draws the display; every operation does nothing by default.
    class Style
    {
    public:
        virtual ~Style() = default;
        virtual void paintBackground(juce::Graphics& g, PropertiesDisplay& display);
        virtual void paintProperty(juce::Graphics& g, PropertiesDisplay& display,
                                   PropertyEditor& row, int rowIndex, bool focused, bool inGroup);
        virtual void paintGroupHeader(juce::Graphics& g, PropertiesDisplay& display, Group& group,
                                      int rowIndex, bool focused);
        /// Where a click opens or closes the group, in content coordinates.
        virtual juce::Rectangle<int> getGroupToggleArea(PropertiesDisplay& display, Group& group);
    };

    /// Told when a row or a group is deleted, or a row replaced by another.
    class PropertyDisposal
    {
    public:
        virtual ~PropertyDisposal() = default;
        virtual void propertyDisposed(PropertyObject* row) = 0;
        virtual void propertyReplaced(PropertyObject* oldRow, PropertyObject* newRow) = 0;
    };
    class GroupDisposal
    {
    public:
        virtual ~GroupDisposal() = default;
        virtual void groupDisposed(Group* group) = 0;
    };

    /// The focused row or group; broadcasts (id 1) every change, and lets go of what is deleted.
    class Focus : public PropertyDisposal, public Broadcaster, public GroupDisposal
    {
    public:
        Focus();
        PropertyObject* get() const noexcept { return focused_; }
        void set(PropertyObject* focused);

        void propertyDisposed(PropertyObject* row) override;
        void propertyReplaced(PropertyObject* oldRow, PropertyObject* newRow) override;
        void groupDisposed(Group* group) override;

    private:
        PropertyObject* focused_ = nullptr;
    };

    class Content;
    class ComponentMouseListener;

    /// Height of a group's header, in pixels.
    static constexpr int kGroupHeaderHeight = 24;

    /// `style` is not owned and must outlive the display.
    explicit PropertiesDisplay(Style& style);
    ~PropertiesDisplay() override;

    /// Appends a top-level row and lays out again.
    PropertyEditor& addElement(std::unique_ptr<PropertyEditor> row);
    /// Appends a group (after every top-level row) and lays out again.
    Group& addGroup(std::unique_ptr<Group> group);
    /// Puts `replacement` in the place of `row` (top level or in a group), keeping the focus
    /// on the place; `row` is announced and deleted. Nothing when `row` is not listed.
    void replaceElement(PropertyEditor* row, std::unique_ptr<PropertyEditor> replacement);

    void setRowGap(int gap);
    void setLabelWidth(int width);
    int getLabelWidth() const noexcept { return labelWidth_; }

    void setTitle(const juce::String& title);
    void setTitleIcon(std::unique_ptr<juce::Drawable> icon);
    void setTitleBorders(int borderFlags);
    TitleComp& getTitleComp() noexcept;

    /// The observers are not owned and must remove themselves before they go.
    void addPropertyDisposal(PropertyDisposal* observer);
    void removePropertyDisposal(PropertyDisposal* observer);
    void addGroupDisposal(GroupDisposal* observer);
    void removeGroupDisposal(GroupDisposal* observer);

    const std::vector<std::unique_ptr<PropertyEditor>>& getElements() const noexcept
    {
        return rows_;
    }
    const std::vector<std::unique_ptr<Group>>& getGroups() const noexcept { return groups_; }
    /// The top-level rows, then each group followed, when open, by its rows: what Up and Down
    /// step through.
    std::vector<PropertyObject*> getFocusOrder() const;

    PropertyObject* getFocusedElement() const noexcept { return focus_.get(); }
    void setFocusedElement(PropertyObject* element) { focus_.set(element); }
    /// Whether the keyboard focus was inside the display at the last focus change.
    bool isKeyboardFocused() const noexcept;

    juce::Viewport& getViewport() noexcept { return *viewport_; }
    Content& getContent() noexcept { return *content_; }

    /// Lays every row out in the content again.
    void relayout();

    /// A row or group changed: lays out and repaints.
    void broadcastReceived(Broadcaster& source) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend class Content;

    int layOutRow(PropertyEditor& row, bool visible, int y, int width);
    void layOutOnce();
    void announceAndDelete();

    Style& style_;
    Focus focus_;
    std::unique_ptr<ComponentMouseListener> mouseListener_;
    std::unique_ptr<TitleContainerComp> container_;
    juce::Viewport* viewport_ = nullptr; ///< the container's content
    std::unique_ptr<Content> content_;
    int rowGap_ = 0;
    int labelWidth_ = 100;
    std::vector<std::unique_ptr<PropertyEditor>> rows_;
    std::vector<std::unique_ptr<Group>> groups_;
    ListenerList<PropertyDisposal*> propertyDisposals_;
    ListenerList<GroupDisposal*> groupDisposals_;
};

/// A header with its own rows, shown while open. Broadcasts (id 2) at every toggle, when a row is
/// added and when one of its rows broadcasts; tells its listeners at every toggle.
class PropertiesDisplay::Group : public PropertyObject,
                                 public Broadcaster,
                                 private Broadcaster::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void groupToggled(Group* group, bool open) = 0;
    };

    Group(juce::String name, bool open);
    ~Group() override;

    PropertyEditor& addElement(std::unique_ptr<PropertyEditor> row);
    const std::vector<std::unique_ptr<PropertyEditor>>& getElements() const noexcept
    {
        return rows_;
    }

    bool isOpen() const noexcept { return open_; }
    void setOpen(bool open);
    void toggle() { setOpen(!open_); }

    void addGroupListener(Listener* listener);
    void removeGroupListener(Listener* listener);

private:
    friend class PropertiesDisplay;

    void broadcastReceived(Broadcaster& source) override;

    bool open_;
    std::vector<std::unique_ptr<PropertyEditor>> rows_;
    ListenerList<Listener*> listeners_;
};

/// The viewport's content: paints the rows through the style, focuses the row under a press,
/// moves the focus with the arrow keys and hands Left, Right and Return to the focused row.
class PropertiesDisplay::Content : public juce::Component,
                                   public Broadcaster::Listener,
                                   public juce::FocusChangeListener
{
public:
    explicit Content(PropertiesDisplay& display);
    ~Content() override;

    bool isDisplayFocused() const noexcept { return displayFocused_; }

    void broadcastReceived(Broadcaster& source) override;
    /// Focus that moves anywhere; the content's own and its children's changes are also taken
    /// at once, not only when the desktop's deferred notice arrives.
    void globalFocusChanged(juce::Component* focusedComponent) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;

    bool keyPressed(const juce::KeyPress& key) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    void updateDisplayFocused();
    Group* groupHeaderAt(juce::Point<int> point) const;
    void repaintRow(const PropertyObject* row);

    PropertiesDisplay& display_;
    PropertyObject* lastFocused_ = nullptr;
    bool displayFocused_ = false;
};

/// The sheet of the preset manager: alternating grey rows, the focused one blue, labels in the
/// Regular face and group names in the Semibold face with show and hide icons.
class PropertiesDisplayStyle : public PropertiesDisplay::Style
{
public:
    static constexpr juce::uint32 kFocusedColour = 0xff6686ae;
    static constexpr juce::uint32 kFocusedUnfocusedDisplayColour = 0xff8099b7;
    static constexpr juce::uint32 kOddRowColour = 0xff686868;
    static constexpr juce::uint32 kEvenRowColour = 0xff626262;
    static constexpr juce::uint32 kBackgroundColour = 0xff606060;
    static constexpr juce::uint32 kLabelColour = 0xffe0e0e0;
    static constexpr juce::uint32 kDisabledLabelColour = 0xffa0a0a0;
    static constexpr juce::uint32 kGroupNameColour = 0xfff0f0f0;

    /// Fonts and icons from the shared holders; a missing icon is not drawn.
    PropertiesDisplayStyle();
    ~PropertiesDisplayStyle() override;

    void paintBackground(juce::Graphics& g, PropertiesDisplay& display) override;
    void paintProperty(juce::Graphics& g, PropertiesDisplay& display, PropertyEditor& row,
                       int rowIndex, bool focused, bool inGroup) override;
    void paintGroupHeader(juce::Graphics& g, PropertiesDisplay& display,
                          PropertiesDisplay::Group& group, int rowIndex, bool focused) override;
    juce::Rectangle<int> getGroupToggleArea(PropertiesDisplay& display,
                                            PropertiesDisplay::Group& group) override;

private:
    void paintRowBackground(juce::Graphics& g, PropertiesDisplay& display,
                            juce::Rectangle<int> bounds, int rowIndex, bool focused) const;

    juce::Font regular_;
    juce::Font semibold_;
    std::unique_ptr<juce::Drawable> showIcon_;
    std::unique_ptr<juce::Drawable> hideIcon_;
};

} // namespace velmora
