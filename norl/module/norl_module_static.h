#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// A constant set by event 12. Output 0 is constant, or silent when the
/// value is within 1e-6 of 0.
class UGStatic final : public Module
{
public:
    UGStatic() : Module(0, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

private:
    float value_ = 0.0f;
};

} // namespace norl
