#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

namespace vex
{

/// A list box that repaints when the keyboard focus enters or leaves it (itself or one of its
/// children), so that it can draw its selection differently while focused. Message thread.
class ListBox : public juce::ListBox, private juce::FocusChangeListener
{
public:
    /// As `juce::ListBox`: `listModel` is not owned.
    ListBox(const juce::String& name, juce::ListBoxModel* listModel);
    ~ListBox() override;

    /// Whether the focus was inside the list at the last focus change.
    bool isFocused() const noexcept { return focused_; }

private:
    void globalFocusChanged(juce::Component* focusedComponent) override;

    bool focused_ = false;
};

} // namespace vex

/// A tree view that repaints when the keyboard focus enters or leaves it. Message thread.
class VEXTreeView : public juce::TreeView, private juce::FocusChangeListener
{
public:
    VEXTreeView();
    ~VEXTreeView() override;

    bool isFocused() const noexcept { return focused_; }

private:
    void globalFocusChanged(juce::Component* focusedComponent) override;

    bool focused_ = false;
};

} // namespace velmora
