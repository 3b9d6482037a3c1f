#pragma once

namespace velmora
{

/// How the value text of a parameter whose display scaling is not "enum" is made.
enum class DisplayOption : int
{
    numberAndUnit = 0, ///< the display value with its decimals, then the unit label
    stepText = 1,      ///< the owner's step text for the truncated display value
    valueText = 2,     ///< the owner's text for the display value
};

} // namespace velmora
