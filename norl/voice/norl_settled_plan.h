#pragma once

#include <cstddef>
#include <vector>

namespace norl
{

class Module;

/// What renders a sub-block in which the configuration of one chain, or of a run of chains,
/// stands (see Module::keepConfiguration): the cursors to set back where a sub-block starts,
/// then, in processing order, the modules to render and the constant frames to write again
/// into buffers that other chains' instances share (by the module that would have written
/// them). Room is reserved while the patch is built, so that filling and rendering never
/// allocate.
class SettledPlan
{
public:
    /// Set-up only: room for this many more of each.
    void reserve(std::size_t outputs, std::size_t inputs, std::size_t modules);
    void clear() noexcept;

    void addOutput(float** cursor, float* start) { outputs_.push_back({cursor, start}); }
    void addInput(const float** cursor, const float* start) { inputs_.push_back({cursor, start}); }
    void addHeldFrame(float* to, float value) { steps_.push_back({nullptr, to, value}); }
    void addRender(Module* module) { steps_.push_back({module, nullptr, 0.0f}); }
    /// Adds another plan's steps after these.
    void append(const SettledPlan& other);

    void render(int frames) const;

private:
    template <typename Frames> struct CursorStart
    {
        Frames** cursor;
        Frames* start;
    };
    /// A module to render, or else a frame to write.
    struct Step
    {
        Module* module;
        float* to;
        float value;
    };

    std::vector<CursorStart<float>> outputs_;
    std::vector<CursorStart<const float>> inputs_;
    std::vector<Step> steps_;
};

} // namespace norl
