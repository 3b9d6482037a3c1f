#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// x modulo m (event 12, default 1): for m > 0 the output lies in [0, m),
/// except that a negative whole multiple of m gives m itself. m = 0 passes x
/// through. A quotient x / m too large for an int32 takes the exact
/// remainder instead; an input that is not finite gives a value that is not
/// a number.
class UGWrap final : public Module
{
public:
    UGWrap() : Module(1, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;

private:
    float modulus_ = 1.0f;
};

} // namespace norl
