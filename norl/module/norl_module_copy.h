#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// Passes its input through, state and all.
class UGCopy final : public Module
{
public:
    UGCopy() : Module(1, 1) {}

    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
};

} // namespace norl
