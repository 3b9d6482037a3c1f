#pragma once

#include "norl/module/norl_binary_operator.h"

namespace norl
{

struct Multiplication;
extern template class BinaryOperator<Multiplication>;

/// a * b: the volume stage of the product's output. With input b
/// unconnected, the constant operand c (event 12) takes its place. Silent
/// when an operand in use is zero (a or b silent, or c within 1e-6 of 0).
/// Frame by frame, a constant operand within 1e-6 of 1 passes the other
/// through unchanged.
class UG2Multiply final : public BinaryOperator<Multiplication>
{
};

} // namespace norl
