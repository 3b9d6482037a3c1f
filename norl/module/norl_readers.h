#pragma once

#include "norl/module/norl_ports.h"

#include <cstddef>
#include <tuple>
#include <utility>

namespace norl
{

/// Readers let a kernel be written once for every input state: both index
/// like an array, so the loop carries no test and the compiler makes one
/// routine per combination of states.
struct ConstantReader
{
    float value;
    static constexpr bool varying = false;
    float operator[](int) const noexcept { return value; }
};

struct VaryingReader
{
    const float* __restrict data;
    static constexpr bool varying = true;
    float operator[](int i) const noexcept { return data[i]; }
};

/// An input read from the start of its sub-block, wherever its cursor stands: for a render
/// that always renders a whole sub-block (see Module::setRendersWholeSubBlocks).
struct FromStart
{
    InputPort& port;
};

/// The input as withReaders reads it: from the start of the sub-block, or from its cursor.
template <bool FromStartOfSubBlock> decltype(auto) readFrom(InputPort& port) noexcept
{
    if constexpr (FromStartOfSubBlock)
        return FromStart{port};
    else
        return (port);
}

namespace detail
{

template <typename Kernel, typename... Rest>
void readWith(int frames, Kernel&& kernel, InputPort& first, Rest&... rest);
template <typename Kernel, typename... Rest>
void readWith(int frames, Kernel&& kernel, FromStart first, Rest&... rest);
template <typename Kernel, typename... Rest>
void readWith(int frames, Kernel&& kernel, float constant, Rest&... rest);

template <typename Kernel> void readWith(int, Kernel&& kernel)
{
    kernel();
}

template <typename Kernel, typename... Rest>
void readWith(int frames, Kernel&& kernel, InputPort& first, Rest&... rest)
{
    if (first.isConstant())
    {
        const ConstantReader reader{first.value()};
        readWith(
            frames, [&](auto... more) { kernel(reader, more...); }, rest...);
    }
    else
    {
        const VaryingReader reader{first.take(frames)};
        readWith(
            frames, [&](auto... more) { kernel(reader, more...); }, rest...);
    }
}

template <typename Kernel, typename... Rest>
void readWith(int frames, Kernel&& kernel, FromStart first, Rest&... rest)
{
    InputPort& port = first.port;
    if (port.isConstant())
    {
        const ConstantReader reader{*port.takeFromStart(frames)};
        readWith(
            frames, [&](auto... more) { kernel(reader, more...); }, rest...);
    }
    else
    {
        const VaryingReader reader{port.takeFromStart(frames)};
        readWith(
            frames, [&](auto... more) { kernel(reader, more...); }, rest...);
    }
}

/// A plain number stands for an input that is constant at that value.
template <typename Kernel, typename... Rest>
void readWith(int frames, Kernel&& kernel, float constant, Rest&... rest)
{
    const ConstantReader reader{constant};
    readWith(
        frames, [&](auto... more) { kernel(reader, more...); }, rest...);
}

} // namespace detail

/// Calls the kernel (the last argument) with one reader per input, in the
/// order given, and moves every non-constant input on by `frames`. A float
/// in place of an input is read as a constant, and readFrom<true>(input)
/// reads from the start of the sub-block:
///
///     withReaders(frames, a, b, [&](auto ra, auto rb) { ... });
template <typename... Args> void withReaders(int frames, Args&&... args)
{
    auto all = std::forward_as_tuple(args...);
    constexpr std::size_t inputs = sizeof...(Args) - 1;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        detail::readWith(frames, std::get<inputs>(all), std::get<I>(all)...);
    }
    (std::make_index_sequence<inputs>{});
}

} // namespace norl
