/*
 * Turns JUCE's repeating timer into a single delayed repaint by stopping it in its first callback.
 */
#include "ui/views/paint_me_later.h"

namespace velmora
{

PaintMeLater::PaintMeLater(juce::Component* component) : component_(component) {}

PaintMeLater::~PaintMeLater()
{
    stopTimer();
}

void PaintMeLater::timerCallback()
{
    stopTimer();
    if (component_ != nullptr)
        component_->repaint();
}

} // namespace velmora
