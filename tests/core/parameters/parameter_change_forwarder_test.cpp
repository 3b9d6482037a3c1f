/*
 * Checks how parameter changes reach the listeners registered for an index. The tests register
 * widgets, call the forward methods by hand and compare one log that the widgets share, so a
 * single comparison covers who was told, with what and in which order. Registrations may also
 * change while a forward is running, and the last test fixes what the running pass and the next
 * one then deliver.
 */
#include "core/parameters/parameter_change_forwarder.h"

#include "parameter_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora
{

namespace parameter_test
{
namespace
{
class Widget final : public ParameterValueListener
{
public:
    Widget(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    // Runs after the log line is written, so a test can change the registrations in the middle of
    // a forward.
    std::function<void()> onChange;

    void exposedParameterChanged(int index, float value) override
    {
        log_.push_back(name_ + " " + std::to_string(index) + " " +
                       juce::String(value, 2).toStdString());
        if (onChange)
            onChange();
    }
    void internalParameterChanged(int index, const InternalParameter* value) override
    {
        // The cast gives null both for a null value and for an object of another type, so both are
        // logged as "none".
        const auto* intValue = dynamic_cast<const IntValue*>(value);
        log_.push_back(name_ + " " + std::to_string(index) + " object " +
                       (intValue != nullptr ? std::to_string(intValue->get()) : "none"));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class ForwarderTest : public ::testing::Test
{
protected:
    using Log = std::vector<std::string>;
    // Declared before the widgets, which keep a reference to it.
    Log log;
    Widget knob{"knob", log};
    Widget button{"button", log};
    Widget label{"label", log};
    // Declared last and so destroyed first, while the widgets registered with it still exist.
    ParameterChangeForwarder forwarder;
};

TEST_F(ForwarderTest, TellsOnlyTheListenersOfTheIndexInOrder)
{
    // The two indices are interleaved, so the expected order is that of registration within one
    // index: label comes second on both.
    forwarder.addListener(1, &knob);
    forwarder.addListener(2, &button);
    forwarder.addListener(1, &label);
    forwarder.addListener(2, &label);

    forwarder.forwardExposed(1, 0.5f);
    EXPECT_EQ(log, (Log{"knob 1 0.50", "label 1 0.50"}));

    log.clear();
    const IntValue value(4);
    forwarder.forwardInternal(2, &value);
    forwarder.forwardInternal(2, nullptr);
    EXPECT_EQ(log, (Log{"button 2 object 4", "label 2 object 4", "button 2 object none",
                        "label 2 object none"}));
}

TEST_F(ForwarderTest, RemovingAListenerTakesEveryIndexOfIt)
{
    forwarder.addListener(1, &label);
    forwarder.addListener(1, &knob);
    forwarder.addListener(2, &label);
    forwarder.removeListener(&label);
    // Removing an unknown listener must leave the other registrations alone.
    forwarder.removeListener(&button); // never added

    std::vector<std::pair<int, const ParameterValueListener*>> visited;
    forwarder.forEach([&](int index, ParameterValueListener& listener)
                      { visited.emplace_back(index, &listener); });
    EXPECT_EQ(visited, (std::vector<std::pair<int, const ParameterValueListener*>>{{1, &knob}}));
}

TEST_F(ForwarderTest, ListenersThatComeAndGoDuringAForward)
{
    // The knob removes the button, which comes later, and adds the label.
    knob.onChange = [&]
    {
        knob.onChange = nullptr;
        forwarder.removeListener(&button);
        forwarder.addListener(1, &label);
    };
    forwarder.addListener(1, &knob);
    forwarder.addListener(1, &button);

    forwarder.forwardExposed(1, 0.25f);
    // The button is dropped from the pass already under way, while the label added in that pass
    // has to wait for the next one.
    EXPECT_EQ(log, (Log{"knob 1 0.25"}));

    log.clear();
    forwarder.forwardExposed(1, 0.75f);
    EXPECT_EQ(log, (Log{"knob 1 0.75", "label 1 0.75"}));
}
} // namespace
} // namespace parameter_test

} // namespace velmora
