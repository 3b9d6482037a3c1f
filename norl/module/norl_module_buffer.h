#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// The module into whose output the stream copies a host input channel
/// before each sub-block. With the host-input flag (event 28) a sub-block of
/// exact zeros is marked silent; otherwise the output stays unmarked.
class UGBuffer final : public Module
{
public:
    UGBuffer() : Module(0, 1) {}

    void handleEvent(const Event& event) override;
    bool configure() override;
    void render(int frames) override;

private:
    bool hostInput_ = false;
};

} // namespace norl
