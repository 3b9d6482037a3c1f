/*
 * Funnels the events of a text field and of the button inside it into one listener interface. Up
 * and Down are caught before the editor handles them, text changes, Return and Escape come through
 * the editor's callbacks, and clicks through the button's; each path ends in `notify`. The
 * constructor registers this object with both children and the destructor takes it off again.
 */
#include "ui/views/search_component.h"

#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/views/key_predicates.h"

#include <algorithm>

namespace velmora
{
namespace
{

constexpr const char* kSearchIcon = "framework/search.svg";
constexpr juce::uint32 kFieldColour = 0xfffafafa;
constexpr juce::uint32 kFieldTextColour = 0xff404040;

/// The button's look in `colour`; the look stays undrawn when the package lacks the icon.
void setIcon(SVGControlButton& button, int index, juce::uint32 colour)
{
    // Each look is loaded by its own call, so one failure neither skips the other looks nor leaves
    // the `SearchComponent` constructor as an exception.
    try
    {
        button.setDrawable(index, loadRecolouredIcon(kSearchIcon, juce::Colour(colour)));
    }
    catch (const std::exception& error)
    {
        DBG("Search icon not loaded: " << error.what());
    }
}

} // namespace

void SearchComponent::Listener::searchTextChanged(SearchComponent*, const juce::String&) {}
void SearchComponent::Listener::searchUpKeyPressed(SearchComponent*) {}
void SearchComponent::Listener::searchDownKeyPressed(SearchComponent*) {}
void SearchComponent::Listener::searchReturnKeyPressed(SearchComponent*) {}
void SearchComponent::Listener::searchEscapeKeyPressed(SearchComponent*) {}
void SearchComponent::Listener::searchButtonClicked(SearchComponent*) {}

SearchComponent::SpecialTextEditor::SpecialTextEditor(SearchComponent& owner)
    : juce::TextEditor(juce::String(), 0), owner_(owner)
{
}

bool SearchComponent::SpecialTextEditor::keyPressed(const juce::KeyPress& key)
{
    if (isUpKey(key))
    {
        owner_.notify([&](SearchComponent::Listener* listener)
                      { listener->searchUpKeyPressed(&owner_); });
        return true;
    }
    if (isDownKey(key))
    {
        owner_.notify([&](SearchComponent::Listener* listener)
                      { listener->searchDownKeyPressed(&owner_); });
        return true;
    }
    // Other keys, Return and Escape among them, keep the editor's own handling, which leads to the
    // `textEditor...` callbacks below.
    return juce::TextEditor::keyPressed(key);
}

SearchComponent::SearchComponent()
    : editor_(std::make_unique<SpecialTextEditor>(*this)),
      button_(std::make_unique<SVGControlButton>())
{
    // A `TextEditor` applies its font and text colour to text inserted afterwards, so both are set
    // while the field is still empty.
    editor_->setFont(sharedFontOrDefault(&FontHolder::getRegular));
    // A light field in every window, so that the dark magnifier stays legible also where a
    // dialog window's own look would draw the field dark.
    editor_->setColour(juce::TextEditor::backgroundColourId, juce::Colour(kFieldColour));
    editor_->setColour(juce::TextEditor::textColourId, juce::Colour(kFieldTextColour));
    editor_->addListener(this);
    addAndMakeVisible(*editor_);

    setIcon(*button_, SVGControlButton::kNormal, kIconColour);
    setIcon(*button_, SVGControlButton::kOver, kIconOverColour);
    setIcon(*button_, SVGControlButton::kPressed, kIconPressedColour);
    button_->setWantsKeyboardFocus(false);
    button_->addListener(this);
    // A child of the editor, so it is drawn over the field and its bounds are in the editor's
    // coordinates.
    editor_->addAndMakeVisible(*button_);
}

SearchComponent::~SearchComponent()
{
    // Members go in reverse order: button, listener list, editor. Unregistering first keeps a late
    // editor callback from reaching the list after it is gone.
    button_->removeListener(this);
    editor_->removeListener(this);
}

void SearchComponent::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void SearchComponent::removeListener(Listener* listener)
{
    listeners_.removeAll(listener);
}

juce::String SearchComponent::getText() const
{
    return editor_->getText();
}

template <typename Notify> void SearchComponent::notify(Notify&& call)
{
    listeners_.forEach(call);
}

void SearchComponent::textEditorTextChanged(juce::TextEditor&)
{
    // The text is read anew for each listener, so one that changes the field affects what the next
    // receives.
    notify([this](Listener* listener) { listener->searchTextChanged(this, editor_->getText()); });
}

void SearchComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    notify([this](Listener* listener) { listener->searchReturnKeyPressed(this); });
}

void SearchComponent::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    notify([this](Listener* listener) { listener->searchEscapeKeyPressed(this); });
}

void SearchComponent::controlButtonClicked(ControlButton*)
{
    notify([this](Listener* listener) { listener->searchButtonClicked(this); });
}

void SearchComponent::focusOfChildComponentChanged(FocusChangeType)
{
    repaint();
}

void SearchComponent::resized()
{
    editor_->setBounds(getLocalBounds());
    const int side = std::max(0, getHeight() - 6);
    // Leaves 3 pixels above, below and to the right: at 200 by 24 the side is 18 and x is 179,
    // ending at 197.
    button_->setBounds(getWidth() - getHeight() + 3, 3, side, side);
}

} // namespace velmora
