/*
 * Hands each built-in module type to a caller-supplied callback as a pair: an integer type id and
 * a factory made by factoryOf for the class that implements it. It keeps no table of its own, so
 * storing the pairs and looking them up is up to the callback. The headers are included here
 * because every class has to be declared before it can be named as a template argument.
 */
#include "norl/module/norl_module.h"
#include "norl/module/norl_module_4add.h"
#include "norl/module/norl_module_add.h"
#include "norl/module/norl_module_adsr.h"
#include "norl/module/norl_module_bounds.h"
#include "norl/module/norl_module_buffer.h"
#include "norl/module/norl_module_chain_state.h"
#include "norl/module/norl_module_compare.h"
#include "norl/module/norl_module_copy.h"
#include "norl/module/norl_module_crossfade.h"
#include "norl/module/norl_module_dbgdump.h"
#include "norl/module/norl_module_delay.h"
#include "norl/module/norl_module_divide.h"
#include "norl/module/norl_module_dlfilter.h"
#include "norl/module/norl_module_echo.h"
#include "norl/module/norl_module_fadein.h"
#include "norl/module/norl_module_fadeout.h"
#include "norl/module/norl_module_genfilter.h"
#include "norl/module/norl_module_inertiav.h"
#include "norl/module/norl_module_level_meter.h"
#include "norl/module/norl_module_lfo.h"
#include "norl/module/norl_module_mixer.h"
#include "norl/module/norl_module_multiply.h"
#include "norl/module/norl_module_noise.h"
#include "norl/module/norl_module_pan.h"
#include "norl/module/norl_module_phasor_hz.h"
#include "norl/module/norl_module_phasor_tempo.h"
#include "norl/module/norl_module_phasor_tuned.h"
#include "norl/module/norl_module_sampleandhold.h"
#include "norl/module/norl_module_selectin.h"
#include "norl/module/norl_module_smoother.h"
#include "norl/module/norl_module_state.h"
#include "norl/module/norl_module_static.h"
#include "norl/module/norl_module_subtract.h"
#include "norl/module/norl_module_superosc.h"
#include "norl/module/norl_module_types.h"
#include "norl/module/norl_module_widen_stereo.h"
#include "norl/module/norl_module_wrap.h"

namespace norl
{

// `add` is called directly, once per line below, and is not kept after the return, so it may
// capture the caller's locals by reference. An empty std::function throws std::bad_function_call
// at the first line. If `add` throws part way, the exception passes through and the pairs already
// handed over are not taken back.
void registerBuiltInModules(const std::function<void(int, ModuleFactory)>& add)
{
    // In type-id order.
    add(kTypeDbgDump, factoryOf<UGDbgDump>());
    // Id and class are matched only by being written on the same line. The parameter types are the
    // same for every pair, so two swapped classes would still compile, and each id would then come
    // with the other's factory.
    add(kTypeInertiaV, factoryOf<UGInertiaV>());
    add(kTypeADSR, factoryOf<UGADSR>());
    add(kTypeFadeIn, factoryOf<UGFadeIn>());
    add(kTypeFadeOut, factoryOf<UGFadeOut>());
    add(kTypeCopy, factoryOf<UGCopy>());
    add(kTypeBuffer, factoryOf<UGBuffer>());
    add(kType2Multiply, factoryOf<UG2Multiply>());
    add(kTypeSmoother, factoryOf<UGSmoother>());
    add(kTypeNoise, factoryOf<UGNoise>());
    add(kTypeStatic, factoryOf<UGStatic>());
    add(kType2Add, factoryOf<UG2Add>());
    add(kType4Add, factoryOf<UG4Add>());
    add(kType2Subtract, factoryOf<UG2Subtract>());
    add(kType2Divide, factoryOf<UG2Divide>());
    add(kTypeLinearCrossfade, factoryOf<UGLinearCrossfade>());
    add(kTypePhasorHz, factoryOf<UGPhasorHz>());
    add(kTypePhasorTuned, factoryOf<UGPhasorTuned>());
    add(kTypePhasorTempo, factoryOf<UGPhasorTempo>());
    add(kTypeDelay, factoryOf<UGDelay>());
    // The one class here without the UG prefix, so a search for that prefix misses it.
    add(kTypeEcho, factoryOf<EchoModule>());
    add(kTypeMixer, factoryOf<UGMixer>());
    add(kTypePan, factoryOf<UGPan>());
    add(kTypeWrap, factoryOf<UGWrap>());
    add(kTypeDLFilter, factoryOf<UGDLFilter>());
    add(kTypeSampleAndHold, factoryOf<UGSampleAndHold>());
    add(kTypeBounds, factoryOf<UGBounds>());
    add(kTypeLFO, factoryOf<UGLFO>());
    add(kTypeWidenStereo, factoryOf<UGWidenStereo>());
    add(kTypeState, factoryOf<UGState>());
    add(kTypeChainState, factoryOf<UGChainState>());
    add(kTypeCompare, factoryOf<UGCompare>());
    add(kTypeSelectIn, factoryOf<UGSelectIn>());
    add(kTypeLevelMeter, factoryOf<UGLevelMeter>());
    add(kTypeGenFilter, factoryOf<UGGenFilter>());
    add(kTypeSuperOsc, factoryOf<UGSuperOsc>());
}

} // namespace norl
