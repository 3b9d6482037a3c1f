#pragma once

#include "norl/module/norl_module.h"

#include <cstdint>

namespace norl
{

/// 1.0 where a test of a against b holds, else 0.0. b is input 1 when it is
/// connected, else the constant operand c (event 12). The test is chosen by
/// the mode (event 22, int):
///
///     0 and any value outside 1 to 5   |a - b| <= 1e-6
///     1                                |a - b| > 1e-6, or a - b is not a number
///     2  a < b    3  a > b    4  a <= b    5  a >= b
///
/// Never silent; constant when every operand in use is.
class UGCompare final : public Module
{
public:
    UGCompare() : Module(2, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

private:
    float c_ = 0.0f;
    std::int32_t mode_ = 0;
};

} // namespace norl
