// The library's files: the first byte chooses what the rest is (a program file, an XML bank,
// an FXP or an FXB), which is written into the library and loaded by id as the preset browser
// and MIDI program changes load it; then the library scan over it, and noise through the
// processor.
#include "core/library/preset_finder.h"
#include "core/settings/locked_string_list.h"
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace
{

struct Kind
{
    const char* file;
    std::vector<const char*> ids;
};

const Kind kinds[] = {
    {"m.xml", {"[User]/m.xml"}},
    {"bank.xml", {"[UsBk]/bank.xml/1", "[UsBk]/bank.xml/2"}},
    {"m.fxp", {"[UsFp]/m.fxp"}},
    {"b.fxb", {"[UsFb]/b.fxb/0", "[UsFb]/b.fxb/1", "[UsFb]/b.fxb/2"}},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto& core = velmora::fuzz::processor();
    const Kind& kind = kinds[data[0] % std::size(kinds)];
    const juce::File folder(core.getFileSystem()->getLibraryFolder("Presets"));
    folder.getChildFile(kind.file).replaceWithData(data + 1, size - 1);
    for (const char* id : kind.ids)
    {
        core.setParameterNotifyingHost(5, 0.5f); // modified, so that the load is not skipped
        core.loadPreset(id, true);
    }
    velmora::fuzz::playNoise(core);

    const velmora::LockedStringList favourites;
    std::vector<velmora::FoundPreset> found;
    velmora::presetfinder::scan(velmora::presetfinder::wordsMode, favourites, *core.getFileSystem(),
                                *core.getPresetFileWriter(), {}, "[User]", false, found, nullptr);
    for (const auto& preset : found)
        core.exportPreset(preset.id);
    folder.getChildFile(kind.file).deleteFile();
    velmora::fuzz::pumpMessages();
    return 0;
}
