/*
 * Runs one module on a real AudioStream, with test signals on its inputs and its outputs read as
 * host channels. The constructor gives each input a TestSource and maps each output to a channel,
 * through a TestTap when the module sits in a voice chain. feed() rewrites a Signal that the
 * harness owns and the source reads by pointer, and send() queues events for the next render().
 * Inputs and events are therefore set before rendering, and playback positions carry over from one
 * render() to the next.
 */
#include "module_harness.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace norl::test
{

struct ModuleHarness::Signal
{
    // Must hold at least one frame, because at() subtracts one from the size; feed() turns an
    // empty list into a single zero.
    std::vector<float> frames{0.0f};
    Mark mark = Mark::silent;
    // Advanced by TestSource::render() and set back to 0 by feed().
    std::size_t position = 0;

    // Past the end the last frame repeats: with {1, 2, 3}, frame 7 reads 3.
    float at(std::size_t frame) const { return frames[std::min(frame, frames.size() - 1)]; }
};

namespace
{

/// Plays a Signal with the state it is told to show.
class TestSource final : public Module
{
public:
    TestSource() : Module(0, 1) {}

    void receiveData(const void* data) override
    {
        // Keeps the pointer without copying, so later feed() calls take effect with no new
        // message. The const is cast away because render() moves the position.
        signal_ = static_cast<ModuleHarness::Signal*>(const_cast<void*>(data));
    }

    bool configure() override;
    void render(int frames) override;

private:
    ModuleHarness::Signal* signal_ = nullptr;
};

/// Passes a signal from a voice chain to the post chain, state and all.
class TestTap final : public Module
{
public:
    TestTap() : Module(1, 1) {}

    bool configure() override
    {
        // An input with none of the three states leaves the output unmarked too, so the post chain
        // sees what the voice chain produced.
        const InputPort& in = input(0);
        OutputPort& out = output(0);
        if (in.isSilent())
            out.markSilent();
        else if (in.isConstant())
            out.markConstant();
        else if (in.isVarying())
            out.markVarying();
        return true;
    }

    void render(int frames) override
    {
        InputPort& in = input(0);
        OutputPort& out = output(0);
        // Tests the same states as configure(), so what is written agrees with the mark; a varying
        // or unmarked input is copied frame by frame.
        if (in.isSilent())
            out.skip();
        else if (in.isConstant())
            out.write(in.value());
        else
            std::copy_n(in.take(frames), frames, out.take(frames));
    }
};

} // namespace
} // namespace norl::test

namespace norl::test
{
namespace
{

bool TestSource::configure()
{
    OutputPort& out = output(0);
    // Mark::unmarked matches no branch, which lets a test present an input that declares no state.
    if (signal_ == nullptr || signal_->mark == Mark::silent)
        out.markSilent();
    else if (signal_->mark == Mark::constant)
        out.markConstant();
    else if (signal_->mark == Mark::varying)
        out.markVarying();
    return true;
}

void TestSource::render(int frames)
{
    OutputPort& out = output(0);
    if (signal_ == nullptr || signal_->mark == Mark::silent)
    {
        out.skip();
    }
    else if (signal_->mark == Mark::constant)
    {
        // One value stands for the whole call. With frames {1, 2} and two calls of 4 frames, the
        // first writes 1 and the second, from position 4, writes 2.
        out.write(signal_->at(signal_->position));
    }
    else
    {
        float* to = out.take(frames);
        for (int i = 0; i < frames; ++i)
            to[i] = signal_->at(signal_->position + static_cast<std::size_t>(i));
    }
    // The position moves on even while silent or constant, keeping the signal in step with the
    // frames rendered.
    if (signal_ != nullptr)
        signal_->position += static_cast<std::size_t>(frames);
}

} // namespace

ModuleHarness::ModuleHarness(int typeId) : ModuleHarness(typeId, Options{}) {}

ModuleHarness::ModuleHarness(int typeId, Options options)
    : stream_(std::make_unique<AudioStream>()), chain_(options.inVoiceChain ? 0 : kPostChain)
{
    stream_->registerModuleType(kSourceType, factoryOf<TestSource>());
    stream_->registerModuleType(kTapType, factoryOf<TestTap>());
    if (options.inVoiceChain)
    {
        stream_->setVoiceManager(std::make_shared<VoiceManager_Unmanaged>(options.voices));
        stream_->getChain(0)->setActive(true);
    }
    stream_->addModule(typeId, chain_, kModuleId);
    Module* tested = stream_->getModule(chain_, kModuleId);
    if (tested == nullptr)
        throw std::invalid_argument("module type is not registered");

    for (int i = 0; i < tested->inputCount(); ++i)
    {
        // Each Signal has its own allocation, so the pointer sent to the source stays valid when
        // the vector grows.
        auto& signal = signals_.emplace_back(std::make_unique<Signal>());
        // Sources take ids from 1 upwards, which must stay clear of kModuleId.
        stream_->addModule(kSourceType, chain_, i + 1);
        stream_->sendData(chain_, i + 1, signal.get());
        stream_->connect(chain_, i + 1, 0, chain_, kModuleId, i);
    }

    outputs_ = tested->outputCount();
    stream_->setOutputChannelCount(outputs_);
    for (int o = 0; o < outputs_; ++o)
    {
        std::int32_t mapped = kModuleId;
        std::int32_t index = o;
        if (options.inVoiceChain)
        {
            // Each output gets its own tap with a single output: output 1 is read from module 201,
            // index 0, instead of module 100, index 1.
            mapped = 200 + o;
            index = 0;
            stream_->keepOutputPrivate(kModuleId, o);
            stream_->addModule(kTapType, kPostChain, mapped);
            stream_->connect(chain_, kModuleId, o, kPostChain, mapped, 0);
        }
        stream_->mapOutput(o, mapped, index);
        stream_->setOutputChannelEnabled(o, true);
    }
    stream_->setSampleRate(options.sampleRate);
    stream_->start();
}

// Defined here because destroying the signals needs the full Signal type, which the header only
// declares.
ModuleHarness::~ModuleHarness() = default;

ModuleHarness& ModuleHarness::feed(int index, std::vector<float> frames, Mark mark)
{
    // A bad index throws std::out_of_range; a negative one becomes a huge size and throws too.
    Signal& signal = *signals_.at(static_cast<std::size_t>(index));
    signal.frames = frames.empty() ? std::vector<float>{0.0f} : std::move(frames);
    signal.mark = mark;
    signal.position = 0;
    return *this;
}

ModuleHarness& ModuleHarness::send(Event event, int time)
{
    // Overwrites whatever address the caller set, so a test fills in only the kind of event and
    // its value.
    event.chain = chain_ == kPostChain ? kPostChain : kVoiceRange;
    event.rangeStart = 0;
    event.rangeEnd = 1;
    event.moduleId = kModuleId;
    event.time = time;
    events_.push_back(event);
    return *this;
}

std::vector<std::vector<float>> ModuleHarness::render(int frames, int block)
{
    if (block <= 0)
        block = std::max(frames, 1);
    std::vector<std::vector<float>> result(static_cast<std::size_t>(outputs_),
                                           std::vector<float>(static_cast<std::size_t>(frames)));
    std::vector<float*> channels(static_cast<std::size_t>(outputs_));
    if (frames <= 0)
    {
        for (auto& channel : result)
            channels[static_cast<std::size_t>(&channel - result.data())] = channel.data();
        // A render of zero frames still calls process(), so queued events are delivered.
        stream_->process(nullptr, channels.data(), 0, events_, false);
        events_.clear();
        return result;
    }
    for (int done = 0; done < frames; done += block)
    {
        // The last block may be shorter: 600 frames in blocks of 128 give four full blocks and one
        // of 88.
        const int length = std::min(block, frames - done);
        for (int o = 0; o < outputs_; ++o)
            channels[static_cast<std::size_t>(o)] =
                result[static_cast<std::size_t>(o)].data() + done;
        stream_->process(nullptr, channels.data(), length, events_, false);
        // Cleared after the first block so that later blocks do not apply the same events again.
        events_.clear();
    }
    return result;
}

Module& ModuleHarness::module() const
{
    return *stream_->getModule(chain_, kModuleId);
}

float maxDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float worst = a.size() == b.size() ? 0.0f : INFINITY;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        const float d = std::fabs(a[i] - b[i]);
        // The negated test also catches NaN, which fails every comparison. It is stored as
        // infinity, so a later finite difference cannot replace it.
        if (!(d <= worst))
            worst = std::isnan(d) ? INFINITY : d;
    }
    return worst;
}

} // namespace norl::test
