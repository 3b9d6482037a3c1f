#pragma once

// What the Audio Unit and RTAS modules' entry tables share: the calls of ModuleCalls over a
// FormatInstance, and the guard that keeps every call from throwing.

#include "plugin/format_instance.h"
#include "plugin/module_calls.h"

#include <memory>

namespace velmora
{

/// Runs `call` (which answers a status) on `instance`; a null instance or an exception answers
/// `failure`.
template <typename Instance, typename Status, typename Call>
Status guarded(Instance* instance, Status failure, Call&& call) noexcept
{
    if (instance == nullptr)
        return failure;
    try
    {
        return call(*instance);
    }
    catch (...)
    {
        return failure;
    }
}

/// A format's statuses for what the shared calls answer.
template <typename Status> struct StatusCodes
{
    Status done;
    Status formatNotSupported;
    Status uninitialized;
    Status tooManyFrames;
    /// For an initialisation that throws.
    Status failedInitialization;

    constexpr Status operator()(FormatInstance::Outcome outcome) const noexcept
    {
        using Outcome = FormatInstance::Outcome;
        switch (outcome)
        {
        case Outcome::done:
            return done;
        case Outcome::formatNotSupported:
            return formatNotSupported;
        case Outcome::uninitialized:
            return uninitialized;
        case Outcome::tooManyFrames:
            return tooManyFrames;
        }
        return failedInitialization;
    }
};

/// The ModuleCalls of a format whose instances are `Instance`, a default-constructible
/// FormatInstance (its constructor may throw), answering the StatusCodes `codes`.
template <typename Instance, StatusCodes codes> constexpr auto moduleCalls(std::uint32_t version)
{
    using Status = decltype(codes.done);
    return ModuleCalls<Instance, Status>{
        version,
        []() noexcept -> Instance*
        {
            try
            {
                return std::make_unique<Instance>().release();
            }
            catch (...)
            {
                return nullptr;
            }
        },
        [](Instance* instance) noexcept
        {
            try
            {
                const std::unique_ptr<Instance> owned(instance);
            }
            catch (...) // nothing is left to answer
            {
            }
        },
        [](Instance* instance, double sampleRate, std::uint32_t maxFrames, std::uint32_t inputs,
           std::uint32_t outputs) noexcept -> Status
        {
            return guarded(
                instance, codes.failedInitialization,
                [&](Instance& format)
                { return codes(format.initialize(sampleRate, maxFrames, inputs, outputs)); });
        },
        [](Instance* instance, std::uint32_t frames, const float* const* inputs,
           float* const* outputs) noexcept -> Status
        {
            return instance == nullptr ? codes.uninitialized
                                       : codes(instance->render(frames, inputs, outputs));
        },
        [](Instance* instance, std::uint32_t statusByte, std::uint32_t data1, std::uint32_t data2,
           std::uint32_t offset) noexcept -> Status
        {
            return instance == nullptr
                       ? codes.uninitialized
                       : codes(instance->midiEvent(statusByte, data1, data2, offset));
        },
    };
}

} // namespace velmora
