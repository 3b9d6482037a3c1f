/*
 * Paints an opaque grey panel with a shadow attached, and lets its children alone take mouse
 * clicks.
 */
#include "ui/views/header_component.h"

namespace velmora
{

HeaderComponent::HeaderComponent()
{
    shadower_.setOwner(this);
    setInterceptsMouseClicks(false, true);
}

HeaderComponent::~HeaderComponent() = default;

void HeaderComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kFill));
}

} // namespace velmora
