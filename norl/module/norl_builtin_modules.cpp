#include "norl/module/norl_module.h"
#include "norl/module/norl_module_add.h"
#include "norl/module/norl_module_buffer.h"
#include "norl/module/norl_module_mixer.h"
#include "norl/module/norl_module_static.h"
#include "norl/module/norl_module_superosc.h"
#include "norl/module/norl_module_types.h"

namespace norl
{

void registerBuiltInModules(std::function<void(int, ModuleFactory)> add)
{
    // In type-id order.
    add(kTypeBuffer, factoryOf<UGBuffer>());
    add(kTypeStatic, factoryOf<UGStatic>());
    add(kType2Add, factoryOf<UG2Add>());
    add(kTypeMixer, factoryOf<UGMixer>());
    add(kTypeSuperOsc, factoryOf<UGSuperOsc>());
}

} // namespace norl
