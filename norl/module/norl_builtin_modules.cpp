#include "norl/module/norl_module.h"
#include "norl/module/norl_module_4add.h"
#include "norl/module/norl_module_add.h"
#include "norl/module/norl_module_bounds.h"
#include "norl/module/norl_module_buffer.h"
#include "norl/module/norl_module_compare.h"
#include "norl/module/norl_module_copy.h"
#include "norl/module/norl_module_divide.h"
#include "norl/module/norl_module_mixer.h"
#include "norl/module/norl_module_multiply.h"
#include "norl/module/norl_module_phasor_hz.h"
#include "norl/module/norl_module_phasor_tempo.h"
#include "norl/module/norl_module_phasor_tuned.h"
#include "norl/module/norl_module_static.h"
#include "norl/module/norl_module_subtract.h"
#include "norl/module/norl_module_types.h"

namespace norl
{

void registerBuiltInModules(const std::function<void(int, ModuleFactory)>& add)
{
    // In type-id order.
    add(kTypeCopy, factoryOf<UGCopy>());
    add(kTypeBuffer, factoryOf<UGBuffer>());
    add(kType2Multiply, factoryOf<UG2Multiply>());
    add(kTypeStatic, factoryOf<UGStatic>());
    add(kType2Add, factoryOf<UG2Add>());
    add(kType4Add, factoryOf<UG4Add>());
    add(kType2Subtract, factoryOf<UG2Subtract>());
    add(kType2Divide, factoryOf<UG2Divide>());
    add(kTypePhasorHz, factoryOf<UGPhasorHz>());
    add(kTypePhasorTuned, factoryOf<UGPhasorTuned>());
    add(kTypePhasorTempo, factoryOf<UGPhasorTempo>());
    add(kTypeMixer, factoryOf<UGMixer>());
    add(kTypeBounds, factoryOf<UGBounds>());
    add(kTypeCompare, factoryOf<UGCompare>());
}

} // namespace norl
