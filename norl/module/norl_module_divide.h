#pragma once

#include "norl/module/norl_binary_operator.h"

namespace norl
{

struct Division;
extern template class BinaryOperator<Division>;

/// a / b, and 0 wherever the divisor is within 1e-6 of 0. The constant
/// operand c (event 12) stands in for an unconnected input: c / b without a
/// (also when neither is connected), a / c without b. Silent when the
/// divisor is zero or a silent input is divided.
class UG2Divide final : public BinaryOperator<Division>
{
};

} // namespace norl
