/*
 * Keeps a flag in a list box and a tree view that says whether the keyboard focus is inside them.
 * Each view listens to the desktop's focus changes for its whole lifetime, and updateFocus
 * repaints on a transition only.
 */
#include "ui/views/focus_aware_views.h"

namespace velmora
{
namespace
{

// Repaints only when the flag changes, so typing inside a focused view costs nothing.
void updateFocus(juce::Component& view, bool& focused)
{
    // True counts the children too, so focus moving between the view and its own child is no
    // change.
    const bool now = view.hasKeyboardFocus(true);
    if (now == focused)
        return;
    focused = now;
    view.repaint();
}

} // namespace

namespace vex
{

ListBox::ListBox(const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox(name, listModel)
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ListBox::~ListBox()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void ListBox::globalFocusChanged(juce::Component*)
{
    updateFocus(*this, focused_);
}

} // namespace vex

VEXTreeView::VEXTreeView() : juce::TreeView(juce::String())
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

VEXTreeView::~VEXTreeView()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void VEXTreeView::globalFocusChanged(juce::Component*)
{
    updateFocus(*this, focused_);
}

} // namespace velmora
