#pragma once

#include "norl/module/norl_binary_operator.h"

namespace norl
{

struct Subtraction;
extern template class BinaryOperator<Subtraction>;

/// a - b. The constant operand c (event 12) stands in for an unconnected
/// input: c - b without a (also when neither is connected), a - c without b.
/// Silent when every operand in use is zero (silent, or c within 1e-6 of 0);
/// a - c with c within 1e-6 of 0 passes a through unchanged.
class UG2Subtract final : public BinaryOperator<Subtraction>
{
};

} // namespace norl
