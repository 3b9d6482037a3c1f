#pragma once

// Readable test failures for JUCE's value types (found by argument-dependent lookup).

#include <juce_core/juce_core.h>

#include <ostream>

namespace juce
{

inline void PrintTo(const StringArray& list, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < list.size(); ++i)
        *os << (i > 0 ? ", \"" : "\"") << list[i] << '"';
    *os << '}';
}

} // namespace juce
