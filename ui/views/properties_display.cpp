/*
 * Shows property rows, loose or in groups that open and close, in a scrolling view with one
 * focused entry. A changed row broadcasts to the display, or to its group, which passes the news
 * on, and the display lays out and repaints. The focus is shared state: setting it broadcasts to
 * the content, which scrolls to the entry and repaints it. Disposal observers, the focus among
 * them, are told before an entry is deleted, so they can drop their pointers in time. Drawing and
 * the place of a group's toggle are left to the style.
 */
#include "ui/views/properties_display.h"

#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/views/key_predicates.h"

#include <algorithm>

namespace velmora
{
namespace
{

// Rows pass 0 to Broadcaster instead. The receivers here ignore the sender, so these values select
// no behaviour in this code.
constexpr int kFocusBroadcasterId = 1;
constexpr int kGroupBroadcasterId = 2;

} // namespace

// ---- rows ----

PropertyObject::PropertyObject(juce::String name) : name_(std::move(name)) {}

PropertyObject::~PropertyObject() = default;

// Called for the Left key on the focused entry. The result becomes that of keyPressed, so false
// lets JUCE offer the key to the parent component.
bool PropertyObject::query2()
{
    return false;
}

// The same for the Right key.
bool PropertyObject::query3()
{
    return false;
}

// The same for Return; a row that can be edited from the keyboard overrides this and returns true.
bool PropertyObject::startEditing()
{
    return false;
}

// A null editor is replaced by an empty component, so the layout and the mouse listener can use
// getEditor without a check.
PropertyEditor::PropertyEditor(juce::String name, bool hasLabel,
                               std::unique_ptr<juce::Component> editor, int preferredWidth,
                               int preferredHeight)
    : PropertyObject(std::move(name)), Broadcaster(0), hasLabel_(hasLabel),
      preferredWidth_(preferredWidth), preferredHeight_(preferredHeight),
      editor_(editor != nullptr ? std::move(editor) : std::make_unique<juce::Component>())
{
}

PropertyEditor::~PropertyEditor() = default;

// Called from setAreas when the editor area has changed; a row overrides it to place its
// component.
void PropertyEditor::layoutEditor(juce::Rectangle<int>) {}

void PropertyEditor::setPreferredSize(int width, int height)
{
    if (width == preferredWidth_ && height == preferredHeight_)
        return;
    preferredWidth_ = width;
    preferredHeight_ = height;
    broadcast();
}

// Sends no broadcast, because it is called from within the layout that a broadcast starts. The
// label area is only stored for painting, while a new editor area also has to reach the component.
void PropertyEditor::setAreas(juce::Rectangle<int> labelArea, juce::Rectangle<int> editorArea)
{
    labelArea_ = labelArea;
    if (editorArea == editorArea_)
        return;
    editorArea_ = editorArea;
    layoutEditor(editorArea);
}

// The broadcast leads to a repaint, in which the style picks the label colour from this flag.
void PropertyEditor::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    broadcast();
}

// ---- groups ----

PropertiesDisplay::Group::Group(juce::String name, bool open)
    : PropertyObject(std::move(name)), Broadcaster(kGroupBroadcasterId), open_(open)
{
}

PropertiesDisplay::Group::~Group() = default;

// The row must not be null. The group listens to it from here on, so later changes of the row
// reach the display through the group. The returned reference survives growth of the vector, since
// the row itself stays on the heap.
PropertyEditor& PropertiesDisplay::Group::addElement(std::unique_ptr<PropertyEditor> row)
{
    rows_.push_back(std::move(row));
    rows_.back()->addListener(this);
    broadcast();
    return *rows_.back();
}

void PropertiesDisplay::Group::broadcastReceived(Broadcaster&)
{
    broadcast();
}

// Broadcasts for the layout first and then tells the group listeners. Setting the current state
// again does neither.
void PropertiesDisplay::Group::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    broadcast();
    listeners_.forEach([this](Listener* listener) { listener->groupToggled(this, open_); });
}

void PropertiesDisplay::Group::addGroupListener(Listener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void PropertiesDisplay::Group::removeGroupListener(Listener* listener)
{
    listeners_.removeAll(listener);
}

// ---- style defaults ----

void PropertiesDisplay::Style::paintBackground(juce::Graphics&, PropertiesDisplay&) {}

void PropertiesDisplay::Style::paintProperty(juce::Graphics&, PropertiesDisplay&, PropertyEditor&,
                                             int, bool, bool)
{
}

void PropertiesDisplay::Style::paintGroupHeader(juce::Graphics&, PropertiesDisplay&, Group&, int,
                                                bool)
{
}

// An empty rectangle contains no point, so with this default a single click does not toggle a
// group; a double click on the header still does.
juce::Rectangle<int> PropertiesDisplay::Style::getGroupToggleArea(PropertiesDisplay&, Group&)
{
    return {};
}

// ---- focus ----

PropertiesDisplay::Focus::Focus() : Broadcaster(kFocusBroadcasterId) {}

// Null means that nothing is focused. Setting the same entry again is silent and so does not
// scroll the view back to it.
void PropertiesDisplay::Focus::set(PropertyObject* focused)
{
    if (focused == focused_)
        return;
    focused_ = focused;
    broadcast();
}

void PropertiesDisplay::Focus::propertyDisposed(PropertyObject* row)
{
    if (row == focused_)
        set(nullptr);
}

// Hands the focus to the replacement. replaceElement announces this before the disposal of the old
// row, so propertyDisposed then no longer finds that row focused.
void PropertiesDisplay::Focus::propertyReplaced(PropertyObject* oldRow, PropertyObject* newRow)
{
    if (oldRow == focused_)
        set(newRow);
}

void PropertiesDisplay::Focus::groupDisposed(Group* group)
{
    if (group == focused_)
        set(nullptr);
}

// ---- the mouse on the editors ----

/// Focuses the row whose editor (or a child of it) the mouse presses.
class PropertiesDisplay::ComponentMouseListener final : public juce::MouseListener
{
public:
    explicit ComponentMouseListener(PropertiesDisplay& display) : display_(display) {}

    void mouseDown(const juce::MouseEvent& e) override
    {
        // The event component may be nested deep inside an editor, hence the isParentOf test.
        // Groups fail the cast and are skipped.
        for (PropertyObject* entry : display_.getFocusOrder())
            if (auto* row = dynamic_cast<PropertyEditor*>(entry))
                if (&row->getEditor() == e.eventComponent ||
                    row->getEditor().isParentOf(e.eventComponent))
                {
                    display_.setFocusedElement(row);
                    return;
                }
    }

private:
    PropertiesDisplay& display_;
};

// ---- the display ----

PropertiesDisplay::PropertiesDisplay(Style& style)
    : style_(style), mouseListener_(std::make_unique<ComponentMouseListener>(*this))
{
    auto viewport = std::make_unique<juce::Viewport>();
    // The container takes ownership of the viewport below; this plain pointer is kept for the
    // layout and is valid as long as the container lives.
    viewport_ = viewport.get();
    // Keeps the viewport from taking the focus, so that key presses go to the content.
    viewport_->setWantsKeyboardFocus(false);
    container_ = std::make_unique<TitleContainerComp>(std::move(viewport));
    container_->getTitleComp().setSubtitle("Properties");
    content_ = std::make_unique<Content>(*this);
    // False leaves ownership with content_; otherwise the viewport would delete the content as
    // well.
    viewport_->setViewedComponent(content_.get(), false);
    addAndMakeVisible(*container_);
    propertyDisposals_.add(&focus_);
    groupDisposals_.add(&focus_);
}

PropertiesDisplay::~PropertiesDisplay()
{
    propertyDisposals_.removeAll(&focus_);
    groupDisposals_.removeAll(&focus_);
    // Let go of the focused row while it exists: the content, deleted after the rows, still
    // repaints the focused row when the keyboard focus leaves it.
    focus_.set(nullptr);
    // The rows go while the content still exists, since their editors may be its children.
    announceAndDelete();
    viewport_->setViewedComponent(nullptr, false);
    // The content's destructor unregisters from focus_, so it is run here, while that member is
    // still alive.
    content_.reset();
    container_.reset();
}

// Announces a group, then its rows, and only then deletes them together; loose rows follow one by
// one. Observers therefore receive pointers to objects that still exist.
void PropertiesDisplay::announceAndDelete()
{
    for (auto& group : groups_)
    {
        groupDisposals_.forEach([&group](GroupDisposal* observer)
                                { observer->groupDisposed(group.get()); });
        for (auto& row : group->rows_)
            propertyDisposals_.forEach([&row](PropertyDisposal* observer)
                                       { observer->propertyDisposed(row.get()); });
        group->removeListener(this);
        group.reset();
    }
    groups_.clear();
    for (auto& row : rows_)
    {
        propertyDisposals_.forEach([&row](PropertyDisposal* observer)
                                   { observer->propertyDisposed(row.get()); });
        row->removeListener(this);
        row.reset();
    }
    rows_.clear();
}

// The row must not be null. Loose rows stand above all groups, whatever the order in which rows
// and groups were added. The layout started here also attaches the row's editor to the content.
PropertyEditor& PropertiesDisplay::addElement(std::unique_ptr<PropertyEditor> row)
{
    rows_.push_back(std::move(row));
    rows_.back()->addListener(this);
    relayout();
    repaint();
    return *rows_.back();
}

// The group must not be null. Rows it already holds are laid out at once, and rows added to it
// later arrive through its broadcast.
PropertiesDisplay::Group& PropertiesDisplay::addGroup(std::unique_ptr<Group> group)
{
    groups_.push_back(std::move(group));
    Group& added = *groups_.back();
    added.addListener(this);
    relayout();
    repaint();
    return added;
}

void PropertiesDisplay::replaceElement(PropertyEditor* row,
                                       std::unique_ptr<PropertyEditor> replacement)
{
    // Searches one list and swaps the row in place, so position and order stay. The owner becomes
    // the listener of the new row: the display for a loose row, the group for a grouped one. The
    // replacement is moved only after a match, which leaves it intact for the next list.
    auto replaceIn =
        [&](std::vector<std::unique_ptr<PropertyEditor>>& list, Broadcaster::Listener* owner)
    {
        const auto found = std::find_if(list.begin(), list.end(),
                                        [row](const auto& listed) { return listed.get() == row; });
        if (found == list.end())
            return false;
        // Holds the old row until the lambda returns, so both notifications below can pass a
        // pointer to a living object.
        std::unique_ptr<PropertyEditor> old = std::move(*found);
        *found = std::move(replacement);
        (*found)->addListener(owner);
        old->getEditor().removeMouseListener(mouseListener_.get());
        propertyDisposals_.forEach([&](PropertyDisposal* observer)
                                   { observer->propertyReplaced(old.get(), found->get()); });
        propertyDisposals_.forEach([&](PropertyDisposal* observer)
                                   { observer->propertyDisposed(old.get()); });
        return true;
    };
    // A null argument changes nothing. If the row is found in no list, the replacement is simply
    // deleted on return.
    if (row == nullptr || replacement == nullptr)
        return;
    bool replaced = replaceIn(rows_, this);
    for (auto& group : groups_)
        replaced = replaced || replaceIn(group->rows_, group.get());
    if (!replaced)
        return;
    relayout();
    content_->repaint();
}

void PropertiesDisplay::setRowGap(int gap)
{
    if (gap == rowGap_)
        return;
    rowGap_ = gap;
    relayout();
    repaint();
}

void PropertiesDisplay::setLabelWidth(int width)
{
    if (width == labelWidth_)
        return;
    labelWidth_ = width;
    relayout();
    content_->repaint();
}

void PropertiesDisplay::setTitle(const juce::String& title)
{
    getTitleComp().setTitle(title);
}

void PropertiesDisplay::setTitleIcon(std::unique_ptr<juce::Drawable> icon)
{
    getTitleComp().setIcon(std::move(icon));
}

void PropertiesDisplay::setTitleBorders(int borderFlags)
{
    getTitleComp().setBorders(borderFlags);
}

TitleComp& PropertiesDisplay::getTitleComp() noexcept
{
    return container_->getTitleComp();
}

void PropertiesDisplay::addPropertyDisposal(PropertyDisposal* observer)
{
    if (observer != nullptr)
        propertyDisposals_.add(observer);
}

void PropertiesDisplay::removePropertyDisposal(PropertyDisposal* observer)
{
    propertyDisposals_.removeAll(observer);
}

void PropertiesDisplay::addGroupDisposal(GroupDisposal* observer)
{
    if (observer != nullptr)
        groupDisposals_.add(observer);
}

void PropertiesDisplay::removeGroupDisposal(GroupDisposal* observer)
{
    groupDisposals_.removeAll(observer);
}

// Lists the entries from top to bottom as they are laid out, with a closed group giving its header
// only. Loose rows A and B, an open group G holding C and a closed group H holding D give A, B, G,
// C, H. The pointers are not owned.
std::vector<PropertyObject*> PropertiesDisplay::getFocusOrder() const
{
    std::vector<PropertyObject*> order;
    for (const auto& row : rows_)
        order.push_back(row.get());
    for (const auto& group : groups_)
    {
        order.push_back(group.get());
        if (group->isOpen())
            for (const auto& row : group->rows_)
                order.push_back(row.get());
    }
    return order;
}

bool PropertiesDisplay::isKeyboardFocused() const noexcept
{
    return content_->isDisplayFocused();
}

int PropertiesDisplay::layOutRow(PropertyEditor& row, bool visible, int y, int width)
{
    juce::Component& editor = row.getEditor();
    // A row in a closed group gives up its editor and takes no height. Its old bounds stay stored,
    // so hit tests go through getFocusOrder, which leaves such rows out.
    if (!visible)
    {
        editor.removeMouseListener(mouseListener_.get());
        content_->removeChildComponent(&editor);
        return y;
    }
    // Having no parent marks an editor that is not shown yet, so the mouse listener is added once
    // per showing and not at every layout.
    if (editor.getParentComponent() == nullptr)
    {
        editor.addMouseListener(mouseListener_.get(), true);
        content_->addAndMakeVisible(editor);
    }
    const int h = row.getPreferredHeight();
    row.setBounds({0, y, width, h});
    // With a width of 300 and a label width of 100, the label gets x 0 to 100 and the editor 100
    // to 300. Without a label the editor gets the whole row.
    if (row.hasLabel())
        row.setAreas({0, y, labelWidth_, h}, {labelWidth_, y, width - labelWidth_, h});
    else
        row.setAreas({}, {0, y, width, h});
    return y + h + rowGap_;
}

void PropertiesDisplay::layOutOnce()
{
    const auto preferred = [this](const PropertyEditor& row)
    { return row.getPreferredWidth() + (row.hasLabel() ? labelWidth_ : 0); };

    // Rows fill the visible width unless one needs more. With 300 visible and a label width of
    // 100, a labelled row that prefers 250 makes the content 350 wide, and the view then scrolls
    // sideways. Closed groups do not count.
    int width = viewport_->getMaximumVisibleWidth();
    for (const auto& row : rows_)
        width = std::max(width, preferred(*row));
    for (const auto& group : groups_)
        if (group->isOpen())
            for (const auto& row : group->rows_)
                width = std::max(width, preferred(*row));

    int y = 0;
    for (const auto& row : rows_)
        y = layOutRow(*row, true, y, width);
    // Rows of closed groups are passed on too, because layOutRow is what detaches their editors.
    for (const auto& group : groups_)
    {
        group->setBounds({0, y, width, kGroupHeaderHeight});
        y = group->getBounds().getBottom() + rowGap_;
        for (const auto& row : group->rows_)
            y = layOutRow(*row, group->isOpen(), y, width);
    }
    // The gap follows the last entry too: two rows of height 24 with a gap of 2 start at 0 and 26
    // and give a height of 52.
    content_->setSize(width, y);
}

// Runs at most two passes. The second is not checked again, so a scroll bar that comes and goes
// with the width cannot cause an endless loop.
void PropertiesDisplay::relayout()
{
    const int visibleWidth = viewport_->getMaximumVisibleWidth();
    layOutOnce();
    // A scroll bar that came or went changed the width the rows may fill.
    if (viewport_->getMaximumVisibleWidth() != visibleWidth)
        layOutOnce();
}

void PropertiesDisplay::broadcastReceived(Broadcaster&)
{
    relayout();
    // Everything is repainted, since a change of one row can move the entries below it and a
    // toggled group also shifts their stripes.
    content_->repaint();
}

void PropertiesDisplay::paint(juce::Graphics& g)
{
    style_.paintBackground(g, *this);
}

void PropertiesDisplay::resized()
{
    // The container comes first, because the layout reads the visible width of the viewport inside
    // it.
    container_->setBounds(getLocalBounds());
    relayout();
}

// ---- the content ----

PropertiesDisplay::Content::Content(PropertiesDisplay& display) : display_(display)
{
    setWantsKeyboardFocus(true);
    display_.focus_.addListener(this);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

PropertiesDisplay::Content::~Content()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    display_.focus_.removeListener(this);
}

void PropertiesDisplay::Content::repaintRow(const PropertyObject* row)
{
    if (row != nullptr)
        repaint(row->getBounds());
}

void PropertiesDisplay::Content::broadcastReceived(Broadcaster&)
{
    // The broadcast does not carry the previous entry, so the content remembers it in order to
    // repaint the row that lost the highlight.
    const PropertyObject* old = lastFocused_;
    lastFocused_ = display_.focus_.get();
    if (lastFocused_ != nullptr)
        if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
        {
            const juce::Rectangle<int> row = lastFocused_->getBounds();
            const juce::Point<int> view = viewport->getViewPosition();
            // Scrolls by the least amount that brings the row in. With the view at 100 and 200
            // high, a row from 280 to 304 moves the view to 104, and a row starting at 80 moves it
            // to 80.
            if (row.getY() < view.y)
                viewport->setViewPosition(view.x, row.getY());
            else if (row.getBottom() > view.y + viewport->getViewHeight())
                viewport->setViewPosition(view.x, row.getBottom() - viewport->getViewHeight());
        }
    repaintRow(old);
    repaintRow(lastFocused_);
}

// The focus callbacks below all end here, and the stored flag makes repeated calls for one change
// harmless. A transition repaints everything because the focused entry's colour depends on it.
void PropertiesDisplay::Content::updateDisplayFocused()
{
    const bool focused = display_.hasKeyboardFocus(true);
    if (focused == displayFocused_)
        return;
    displayFocused_ = focused;
    repaint();
}

void PropertiesDisplay::Content::globalFocusChanged(juce::Component*)
{
    updateDisplayFocused();
}

void PropertiesDisplay::Content::focusGained(FocusChangeType)
{
    updateDisplayFocused();
}

void PropertiesDisplay::Content::focusLost(FocusChangeType)
{
    updateDisplayFocused();
}

void PropertiesDisplay::Content::focusOfChildComponentChanged(FocusChangeType)
{
    updateDisplayFocused();
    // Focus may pass between two editors while the display stays focused, which
    // updateDisplayFocused does not treat as a change, so the focused row is repainted here.
    repaintRow(display_.focus_.get());
}

bool PropertiesDisplay::Content::keyPressed(const juce::KeyPress& key)
{
    const bool up = isUpKey(key);
    if (up || isDownKey(key))
    {
        // Up and Down count as handled even when there is no entry to move to.
        const std::vector<PropertyObject*> order = display_.getFocusOrder();
        if (order.empty())
            return true;
        const auto found = std::find(order.begin(), order.end(), display_.focus_.get());
        // Signed, so that a step up from the first entry gives -1 and is clamped to 0 instead of
        // wrapping round.
        const auto last = static_cast<std::ptrdiff_t>(order.size()) - 1;
        std::ptrdiff_t index = 0;
        // Without a focus, or with the focused row hidden in a closed group, Up starts at the last
        // entry and Down at the first. Otherwise the step stops at the ends: with five entries,
        // Down on index 4 stays at 4.
        if (found == order.end())
            index = up ? last : 0;
        else
            index = std::clamp(found - order.begin() + (up ? -1 : 1), std::ptrdiff_t{0}, last);
        display_.focus_.set(order[static_cast<size_t>(index)]);
        return true;
    }
    PropertyObject* focused = display_.focus_.get();
    if (focused == nullptr)
        return false;
    if (isLeftKey(key))
        return focused->query2();
    if (isRightKey(key))
        return focused->query3();
    if (isReturnKey(key))
        return focused->startEditing();
    return false;
}

// A group's bounds cover its header only, so a point on one of its rows finds no group.
PropertiesDisplay::Group* PropertiesDisplay::Content::groupHeaderAt(juce::Point<int> point) const
{
    for (const auto& group : display_.groups_)
        if (group->getBounds().contains(point))
            return group.get();
    return nullptr;
}

// Handles presses on the content itself, such as on a label or header; presses on an editor arrive
// through ComponentMouseListener.
void PropertiesDisplay::Content::mouseDown(const juce::MouseEvent& e)
{
    const juce::Point<int> at = e.getPosition();
    for (PropertyObject* entry : display_.getFocusOrder())
        if (entry->getBounds().contains(at))
        {
            display_.focus_.set(entry);
            return;
        }
}

void PropertiesDisplay::Content::mouseUp(const juce::MouseEvent& e)
{
    if (Group* group = groupHeaderAt(e.getPosition()))
        if (display_.style_.getGroupToggleArea(display_, *group).contains(e.getPosition()))
            group->toggle();
}

// Works on the whole header, not just on the style's toggle area.
void PropertiesDisplay::Content::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (Group* group = groupHeaderAt(e.getPosition()))
        group->toggle();
}

void PropertiesDisplay::Content::paint(juce::Graphics& g)
{
    Style& style = display_.style_;
    const PropertyObject* focused = display_.focus_.get();
    // One index runs through loose rows, headers and the rows of open groups, so the stripes
    // continue across groups. For A, B, open G with C, then closed H, the indices are 0 to 4.
    int index = 0;
    for (const auto& row : display_.rows_)
        style.paintProperty(g, display_, *row, index++, row.get() == focused, false);
    for (const auto& group : display_.groups_)
    {
        style.paintGroupHeader(g, display_, *group, index++, group.get() == focused);
        if (group->isOpen())
            for (const auto& row : group->rows_)
                style.paintProperty(g, display_, *row, index++, row.get() == focused, true);
    }
}

// ---- the preset manager's style ----

namespace
{

// A missing icon is not fatal: the exception ends here and paintGroupHeader leaves the icon out
// when it gets null.
std::unique_ptr<juce::Drawable> iconOrNull(const char* path)
{
    try
    {
        return loadRecolouredIcon(path, juce::Colour(PropertiesDisplayStyle::kGroupNameColour));
    }
    catch (const std::exception& error)
    {
        DBG("Properties icon not loaded: " << error.what());
        return nullptr;
    }
}

} // namespace

PropertiesDisplayStyle::PropertiesDisplayStyle()
    : regular_(sharedFontOrDefault(&FontHolder::getRegular)),
      semibold_(sharedFontOrDefault(&FontHolder::getSemibold)),
      showIcon_(iconOrNull("framework/show.svg")), hideIcon_(iconOrNull("framework/hide.svg"))
{
}

PropertiesDisplayStyle::~PropertiesDisplayStyle() = default;

void PropertiesDisplayStyle::paintRowBackground(juce::Graphics& g, PropertiesDisplay& display,
                                                juce::Rectangle<int> bounds, int rowIndex,
                                                bool focused) const
{
    // Stripes alternate with the index, but the focus colour replaces them, in one of two shades
    // that show whether the display has the keyboard.
    juce::uint32 colour = rowIndex % 2 != 0 ? kOddRowColour : kEvenRowColour;
    if (focused)
        colour = display.isKeyboardFocused() ? kFocusedColour : kFocusedUnfocusedDisplayColour;
    g.setColour(juce::Colour(colour));
    g.fillRect(bounds);
}

void PropertiesDisplayStyle::paintBackground(juce::Graphics& g, PropertiesDisplay&)
{
    g.fillAll(juce::Colour(kBackgroundColour));
}

void PropertiesDisplayStyle::paintProperty(juce::Graphics& g, PropertiesDisplay& display,
                                           PropertyEditor& row, int rowIndex, bool focused,
                                           bool inGroup)
{
    paintRowBackground(g, display, row.getBounds(), rowIndex, focused);
    juce::Rectangle<int> label = row.getLabelArea();
    // Indents labels in a group. A label area 100 wide at x 0 then starts at 16 with width 84, and
    // its text is drawn at x 20 with width 76.
    if (inGroup)
        label.removeFromLeft(std::min(16, label.getWidth()));
    g.setColour(juce::Colour(row.isEnabled() ? kLabelColour : kDisabledLabelColour));
    g.setFont(regular_);
    g.drawText(row.getName(),
               juce::Rectangle<int>(label.getX() + 4, label.getY() + 2,
                                    std::max(0, label.getWidth() - 8), 20),
               juce::Justification::centredLeft, false);
}

void PropertiesDisplayStyle::paintGroupHeader(juce::Graphics& g, PropertiesDisplay& display,
                                              PropertiesDisplay::Group& group, int rowIndex,
                                              bool focused)
{
    paintRowBackground(g, display, group.getBounds(), rowIndex, focused);
    if (const juce::Drawable* icon = group.isOpen() ? hideIcon_.get() : showIcon_.get())
        icon->drawWithin(g, getGroupToggleArea(display, group).reduced(2).toFloat(),
                         juce::RectanglePlacement::stretchToFit, 1.0f);
    juce::Rectangle<int> header = group.getBounds();
    // The name starts at 14 + 4 = 18 from the header's left edge, clear of the toggle area, which
    // ends at 16.
    header.removeFromLeft(std::min(14, header.getWidth()));
    g.setColour(juce::Colour(kGroupNameColour));
    g.setFont(semibold_);
    g.drawText(group.getName(),
               juce::Rectangle<int>(header.getX() + 4, header.getY() + 2, header.getWidth() - 8,
                                    header.getHeight() - 4),
               juce::Justification::centredLeft, false);
}

// Used both for drawing the icon and for the click test in mouseUp, so the two agree. It is in
// content coordinates and follows the header: a group at y 52 has its toggle at y 58 to 70.
juce::Rectangle<int> PropertiesDisplayStyle::getGroupToggleArea(PropertiesDisplay&,
                                                                PropertiesDisplay::Group& group)
{
    const juce::Rectangle<int> header = group.getBounds();
    return {header.getX() + 4, header.getY() + 6, 12, 12};
}

} // namespace velmora
