/*
 * Takes the chain id once, when the ports are bound, and the voice tag in each configure; render
 * then writes both as single constant frames.
 */
#include "norl/module/norl_module_chain_state.h"

#include "norl/voice/norl_chain.h"

namespace norl
{

void UGChainState::bindPorts()
{
    chain_ = static_cast<float>(chainId());
}

bool UGChainState::configure()
{
    const Chain* chain = ownChain();
    voiceTag_ = chain != nullptr ? static_cast<float>(chain->getVoiceTag()) : 0.0f;
    output(0).markConstant();
    output(1).markConstant();
    return true;
}

void UGChainState::render(int)
{
    output(0).write(chain_);
    output(1).write(voiceTag_);
}

} // namespace norl
