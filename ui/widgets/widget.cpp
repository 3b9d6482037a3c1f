#include "ui/widgets/widget.h"

#include "ui/widgets/widget_factory.h"

namespace velmora
{

Widget::~Widget()
{
    // Whatever its id, a widget never stays behind in its factory's set.
    if (factory_ != nullptr)
        factory_->forgetWidget(this);
    // The widgets that the factory made children of this one; a subclass's own child members
    // have already left.
    deleteAllChildren();
}

void Widget::applySkin(int /*requestedWidth*/, int /*requestedHeight*/) {}
void Widget::refresh() {}
void Widget::userGestureStarted() {}
void Widget::userValueChanged() {}

void Widget::setContext(juce::Component* owner, WidgetFactory* factory,
                        MidiControlConfig* midiConfig) noexcept
{
    owner_ = owner;
    factory_ = factory;
    midiConfig_ = midiConfig;
}

void Widget::setPreferredSize(int width, int height) noexcept
{
    preferredWidth_ = width;
    preferredHeight_ = height;
}

void ExposedWidget::paintControl(juce::Graphics& /*g*/) {}
void ExposedWidget::paintOverlayText(juce::Graphics& /*g*/, const juce::String& /*text*/) {}
void ExposedWidget::paintMidiAssignment(juce::Graphics& /*g*/, bool /*assigned*/,
                                        int /*controllerNumber*/)
{
}
void ExposedWidget::paintLabel(juce::Graphics& /*g*/) {}

} // namespace velmora
