#pragma once

#include "norl/module/norl_binary_operator.h"

namespace norl
{

struct Addition;
extern template class BinaryOperator<Addition>;

/// a + b. With input b unconnected, the constant operand c (event 12)
/// takes its place. Silent when every operand in use is zero (silent, or c
/// within 1e-6 of 0).
class UG2Add final : public BinaryOperator<Addition>
{
};

} // namespace norl
