#include "ui/widgets/program_name_component.h"

#include "core/interfaces/ui_command_handler.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/svg_resource_holder.h"

#include <exception>

namespace velmora
{

ProgramNameComponent::ProgramNameComponent(UICommandHandler* handler)
    : handler_(handler), font_(sharedFontOrDefault(&FontHolder::getSemibold))
{
    // The header is built inside the host's call to open the editor: nothing may throw there.
    try
    {
        arrow_ = SvgResourceHolder::getInstance()->get("framework/drop.svg");
    }
    catch (const std::exception& error)
    {
        DBG("Program name arrow not loaded: " << error.what());
    }
}

void ProgramNameComponent::setProgramName(const juce::String& name)
{
    if (name == name_)
        return;
    name_ = name;
    repaint();
}

void ProgramNameComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(hover_ ? 0xffeaeaeaU : 0xfff0f0f0U));
    if (arrow_ != nullptr)
        arrow_->drawWithin(
            g, juce::Rectangle<float>(static_cast<float>(getWidth() - 12), 7.0f, 8.0f, 6.0f),
            juce::RectanglePlacement::stretchToFit, 1.0f);
    g.setColour(juce::Colour(0xff555555));
    g.setFont(font_);
    g.drawText(name_, juce::Rectangle<int>(4, 1, getWidth() - 12, getHeight() - 2),
               juce::Justification::centredLeft, true);
}

void ProgramNameComponent::mouseEnter(const juce::MouseEvent& /*event*/)
{
    hover_ = true;
    repaint();
}

void ProgramNameComponent::mouseExit(const juce::MouseEvent& /*event*/)
{
    hover_ = false;
    repaint();
}

void ProgramNameComponent::mouseUp(const juce::MouseEvent& /*event*/)
{
    if (handler_ != nullptr)
        handler_->handleCommand(kOpenPresetManager, 0);
}

void ProgramNameComponent::mouseWheelMove(const juce::MouseEvent& event,
                                          const juce::MouseWheelDetails& wheel)
{
    if (handler_ == nullptr)
        return;
    // Some systems turn a shifted wheel into a horizontal one and some do not: with shift the
    // axis that moved counts. A wheel event that does not move on that axis (a sideways swipe
    // on a touchpad) changes no program.
    float delta = wheel.deltaY;
    if (event.mods.isShiftDown() && wheel.deltaX != 0.0f)
        delta = wheel.deltaX;
    if (delta == 0.0f)
        return;
    handler_->handleCommand(delta < 0.0f ? kNextProgram : kPreviousProgram, 0);
}

} // namespace velmora
