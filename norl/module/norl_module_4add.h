#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// a + b + c + d. Silent when all four inputs are, constant when all four
/// are; otherwise the constant inputs are summed once per sub-block and the
/// others added to that sum frame by frame, in input order.
class UG4Add final : public Module
{
public:
    UG4Add() : Module(4, 1) {}

    bool configure() override;
    void render(int frames) override;
    void renderOneFrame() override;
};

} // namespace norl
