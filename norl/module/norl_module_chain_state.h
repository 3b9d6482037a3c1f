#pragma once

#include "norl/module/norl_module.h"

namespace norl
{

/// Publishes where it runs as two constant signals: output 0 its chain's id
/// (-2 pre chain, -1 post chain, 0 and up the voice chains), output 1 the
/// voice tag of its chain, read afresh every sub-block.
class UGChainState final : public Module
{
public:
    UGChainState() : Module(0, 2) {}

    void bindPorts() override;
    bool configure() override;
    void render(int frames) override;

private:
    float chain_ = 0.0f;
    float voiceTag_ = 0.0f;
};

} // namespace norl
