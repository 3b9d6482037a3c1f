// The host's state block: PluginCore::setStateInformation on any bytes, then the host bank's
// members by id, then noise through the processor.
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& core = velmora::fuzz::processor();
    core.setStateInformation(data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    velmora::fuzz::playNoise(core);
    for (const char* id : {"[BkCk]/1", "[BkCk]/2"})
    {
        core.setParameterNotifyingHost(5, 0.5f); // modified, so that the load is not skipped
        core.loadPreset(id, true);
    }
    velmora::fuzz::playNoise(core);
    juce::MemoryBlock written;
    core.getStateInformation(written);
    velmora::fuzz::pumpMessages();
    return 0;
}
