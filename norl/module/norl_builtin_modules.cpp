#include "norl/module/norl_module.h"
#include "norl/module/norl_module_add.h"
#include "norl/module/norl_module_buffer.h"
#include "norl/module/norl_module_chain_state.h"
#include "norl/module/norl_module_crossfade.h"
#include "norl/module/norl_module_level_meter.h"
#include "norl/module/norl_module_lfo.h"
#include "norl/module/norl_module_mixer.h"
#include "norl/module/norl_module_pan.h"
#include "norl/module/norl_module_static.h"
#include "norl/module/norl_module_types.h"
#include "norl/module/norl_module_widen_stereo.h"

namespace norl
{

void registerBuiltInModules(std::function<void(int, ModuleFactory)> add)
{
    // In type-id order.
    add(kTypeBuffer, factoryOf<UGBuffer>());
    add(kTypeStatic, factoryOf<UGStatic>());
    add(kType2Add, factoryOf<UG2Add>());
    add(kTypeLinearCrossfade, factoryOf<UGLinearCrossfade>());
    add(kTypeMixer, factoryOf<UGMixer>());
    add(kTypePan, factoryOf<UGPan>());
    add(kTypeLFO, factoryOf<UGLFO>());
    add(kTypeWidenStereo, factoryOf<UGWidenStereo>());
    add(kTypeChainState, factoryOf<UGChainState>());
    add(kTypeLevelMeter, factoryOf<UGLevelMeter>());
}

} // namespace norl
