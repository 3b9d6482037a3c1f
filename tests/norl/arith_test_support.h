// Fixtures shared by the tests of the arithmetic and comparison modules.
#pragma once

#include "module_harness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace norl::test
{

inline void PrintTo(Mark mark, std::ostream* os)
{
    static const char* const names[] = {"silent", "constant", "varying", "unmarked"};
    *os << names[static_cast<int>(mark)];
}

/// The state an output shows, read the way its readers read it.
inline Mark stateOf(const OutputPort& out)
{
    if (out.isSilent())
        return Mark::silent;
    if (out.isConstant())
        return Mark::constant;
    return out.isVarying() ? Mark::varying : Mark::unmarked;
}

/// One input of a case: a signal with its state, or no connection at all.
struct Operand
{
    Mark mark = Mark::silent;
    std::vector<float> frames;
    bool connected = true;
};

inline Operand varying(std::vector<float> frames)
{
    return {Mark::varying, std::move(frames)};
}
inline Operand unmarked(std::vector<float> frames)
{
    return {Mark::unmarked, std::move(frames)};
}
inline Operand constant(float value)
{
    return {Mark::constant, {value}};
}
inline Operand silent()
{
    return {};
}
inline Operand unconnected()
{
    return {Mark::silent, {}, false};
}

/// An event with a float value, such as the constant operand (event 12).
inline Event floatEvent(std::int32_t type, float value)
{
    Event e(type);
    e.floatValue = value;
    return e;
}
inline Event intEvent(std::int32_t type, std::int32_t value)
{
    Event e(type);
    e.intValue = value;
    return e;
}

/// Wires the module under test as `inputs` say. Call before the first render.
inline void wire(ModuleHarness& h, const std::vector<Operand>& inputs)
{
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i)
    {
        const Operand& in = inputs[static_cast<std::size_t>(i)];
        if (in.connected)
            h.feed(i, in.frames, in.mark);
        else
            h.stream().connect(kNoChain, 0, 0, h.chain(), ModuleHarness::kModuleId, i);
    }
    h.stream().markGraphDirty();
}

/// Feeds input `index` from the module's own output: a cycle with one frame
/// of delay, so that the module is rendered frame by frame.
inline void feedBack(ModuleHarness& h, int index)
{
    h.stream().connect(h.chain(), ModuleHarness::kModuleId, 0, h.chain(), ModuleHarness::kModuleId,
                       index);
    h.stream().markGraphDirty();
}

/// Inputs and events in, output state and frames out.
struct Case
{
    std::string name;
    std::vector<Operand> inputs;
    std::vector<Event> events;
    Mark state;
    std::vector<float> frames;
};

inline void expectCase(int type, const Case& c)
{
    SCOPED_TRACE(c.name);
    ModuleHarness h(type);
    wire(h, c.inputs);
    for (const Event& e : c.events)
        h.send(e);
    EXPECT_EQ(h.render0(static_cast<int>(c.frames.size())), c.frames);
    EXPECT_EQ(stateOf(h.module().output(0)), c.state);
}

/// Input `index` carries `value` once as a constant signal and once as a
/// signal marked varying (or left unmarked); the output frames must agree.
inline void expectSameFramesAsConstant(int type, std::vector<Operand> inputs, int index,
                                       float value, const std::vector<Event>& events = {})
{
    for (const Mark mark : {Mark::varying, Mark::unmarked})
    {
        SCOPED_TRACE("input " + std::to_string(index) + " = " + std::to_string(value));
        ModuleHarness fixed(type), moving(type);
        inputs[static_cast<std::size_t>(index)] = constant(value);
        wire(fixed, inputs);
        inputs[static_cast<std::size_t>(index)] = {mark, {value}};
        wire(moving, inputs);
        for (const Event& e : events)
        {
            fixed.send(e);
            moving.send(e);
        }
        EXPECT_EQ(fixed.render0(300, 100), moving.render0(300, 100));
    }
}

/// Renders `frames` frames in host blocks of `block` frames and checks each
/// against `step(previous frame, n)`, the previous frame of frame 0 being 0.
template <typename Step> void expectRecursion(ModuleHarness& h, int frames, int block, Step step)
{
    const std::vector<float> out = h.render0(frames, block);
    float previous = 0.0f;
    for (int n = 0; n < frames; ++n)
    {
        const float frame = out[static_cast<std::size_t>(n)];
        EXPECT_FLOAT_EQ(frame, step(previous, n)) << "frame " << n;
        previous = frame;
    }
}

} // namespace norl::test
