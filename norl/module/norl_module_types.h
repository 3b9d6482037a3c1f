/*
 * Numbers the built-in unit generators from 0 upwards without a gap, so the ids cover the whole
 * range below the count that follows them.
 */
#pragma once

namespace norl
{

/// Type ids of the built-in unit generators, as registered by the stream.
enum ModuleTypeId : int
{
    kTypeDbgDump = 0,
    kTypeInertiaV = 1,
    kTypeADSR = 2,
    kTypeFadeIn = 3,
    kTypeFadeOut = 4,
    kTypeCopy = 5,
    kTypeBuffer = 6,
    kType2Multiply = 7,
    kTypeSmoother = 8,
    kTypeNoise = 9,
    kTypeStatic = 10,
    kType2Add = 11,
    kType4Add = 12,
    kType2Subtract = 13,
    kType2Divide = 14,
    kTypeLinearCrossfade = 15,
    kTypePhasorHz = 16,
    kTypePhasorTuned = 17,
    kTypePhasorTempo = 18,
    kTypeDelay = 19,
    kTypeEcho = 20,
    kTypeMixer = 21,
    kTypePan = 22,
    kTypeWrap = 23,
    kTypeDLFilter = 24,
    kTypeSampleAndHold = 25,
    kTypeBounds = 26,
    kTypeLFO = 27,
    kTypeWidenStereo = 28,
    kTypeState = 29,
    kTypeChainState = 30,
    kTypeCompare = 31,
    kTypeSelectIn = 32,
    kTypeLevelMeter = 33,
    kTypeGenFilter = 34,
    kTypeSuperOsc = 35,
};

// One more than the highest id: kTypeSuperOsc is 35, so the count is 36. A type added at the end
// must raise it too.
inline constexpr int kBuiltInModuleTypeCount = 36;

} // namespace norl
