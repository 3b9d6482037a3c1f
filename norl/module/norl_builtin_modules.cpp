#include "norl/module/norl_module.h"
#include "norl/module/norl_module_add.h"
#include "norl/module/norl_module_buffer.h"
#include "norl/module/norl_module_dbgdump.h"
#include "norl/module/norl_module_mixer.h"
#include "norl/module/norl_module_noise.h"
#include "norl/module/norl_module_sampleandhold.h"
#include "norl/module/norl_module_selectin.h"
#include "norl/module/norl_module_smoother.h"
#include "norl/module/norl_module_state.h"
#include "norl/module/norl_module_static.h"
#include "norl/module/norl_module_types.h"
#include "norl/module/norl_module_wrap.h"

namespace norl
{

void registerBuiltInModules(std::function<void(int, ModuleFactory)> add)
{
    // In type-id order.
    add(kTypeDbgDump, factoryOf<UGDbgDump>());
    add(kTypeBuffer, factoryOf<UGBuffer>());
    add(kTypeSmoother, factoryOf<UGSmoother>());
    add(kTypeNoise, factoryOf<UGNoise>());
    add(kTypeStatic, factoryOf<UGStatic>());
    add(kType2Add, factoryOf<UG2Add>());
    add(kTypeMixer, factoryOf<UGMixer>());
    add(kTypeWrap, factoryOf<UGWrap>());
    add(kTypeSampleAndHold, factoryOf<UGSampleAndHold>());
    add(kTypeState, factoryOf<UGState>());
    add(kTypeSelectIn, factoryOf<UGSelectIn>());
}

} // namespace norl
