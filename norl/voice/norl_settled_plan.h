#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norl
{

class Module;

/// What renders a sub-block in which the configuration of one chain, or of a run of chains,
/// stands (see Module::keepConfiguration): the cursors to set back where a sub-block starts,
/// then, in processing order, the modules to render and the constant frames to write again
/// into buffers that other chains' instances share (by the module that would have written
/// them). A run of linked chains with the same steps may render module by module instead of
/// chain by chain (see canRunWith). Room is reserved while the patch is built, so that
/// filling and rendering never allocate.
class SettledPlan
{
public:
    /// Set-up only: room for this many more of each.
    void reserve(std::size_t outputs, std::size_t inputs, std::size_t modules);
    void clear() noexcept;

    void addOutput(float** cursor, float* start) { outputs_.push_back({cursor, start}); }
    void addInput(const float** cursor, const float* start) { inputs_.push_back({cursor, start}); }
    void addHeldFrame(float* to, float value) { steps_.push_back({nullptr, to, value, 0, 0}); }
    void addRender(Module* module) { steps_.push_back({module, nullptr, 0.0f, 0, 0}); }
    /// Adds another plan's steps after these.
    void append(const SettledPlan& other);

    /// Whether this chain's plan and another's, both in the run of voice chains [first, last],
    /// may render module by module: the same steps with modules of the same types that render
    /// in runs (Module::setRendersInRuns), no buffer that the two share, and no input of either
    /// read from another chain of the run. Each module then sees what it would see rendered
    /// chain by chain.
    bool canRunWith(const SettledPlan& other, int first, int last) const;
    /// Adds the plans of such a run, step by step: each step renders the instances of every
    /// chain of the run one after another; the frames they hold are their own.
    void appendRun(const SettledPlan* const* plans, int count);

    void render(int frames) const;

private:
    template <typename Frames> struct CursorStart
    {
        Frames** cursor;
        Frames* start;
    };
    /// A module to render; or `count` instances from `instances_[first]` on; or else a
    /// frame to write.
    struct Step
    {
        Module* module;
        float* to;
        float value;
        std::uint32_t first;
        std::uint32_t count;
    };

    bool readsFromRun(int first, int last) const;

    std::vector<CursorStart<float>> outputs_;
    std::vector<CursorStart<const float>> inputs_;
    std::vector<Step> steps_;
    std::vector<Module*> instances_;
};

} // namespace norl
