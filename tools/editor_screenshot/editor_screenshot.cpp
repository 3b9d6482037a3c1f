// editor_screenshot OUTPUT_PREFIX [--preset-manager] [PERCENT ...]
// Writes OUTPUT_PREFIX-PERCENT.png for every zoom (default 100), each the whole editor at that
// zoom; with --preset-manager the editor shows its "Load Preset" manager on a small user
// library made for the picture. Runs in a scratch home, so that no settings of the user are
// read or written.

#include "core/library/file_system.h"
#include "core/plugin_core.h"
#include "core/presets/preset_manager_model.h"
#include "editor/ui_editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace
{

/// A few user folders with presets of the factory's sound, the manager opening on "Pads";
/// false when a preset could not be written.
bool makeLibrary(velmora::PluginCore& core)
{
    const juce::String program = core.getPresetManagerModel()->getProgramXmlText(false);
    const struct
    {
        const char* folder;
        const char* name;
        const char* tags;
    } presets[] = {{"Pads", "Wide Strings", "warm, wide"}, {"Pads", "Glass Choir", "bright"},
                   {"Pads", "Slow Bloom", "warm"},         {"Pads", "Night Drift", "dark, wide"},
                   {"Pads", "Velvet Sky", "warm"},         {"Keys", "Tine Chorus", "bright"},
                   {"Keys", "Soft Rhodes", "warm"},        {"Guitars", "Clean Shimmer", "wide"},
                   {"Guitars", "Twelve String", "bright"}};
    for (const auto& preset : presets)
    {
        const juce::String folder = juce::String("[User]/") + preset.folder;
        juce::File(core.getFileSystem()->getFolderForId(folder)).createDirectory();
        try
        {
            core.savePreset(folder + "/" + preset.name, program, preset.name, "Velmora",
                            preset.tags, {});
        }
        catch (const std::exception& error)
        {
            std::cerr << preset.name << ": " << error.what() << "\n";
            return false;
        }
    }
    core.loadPreset("[Fact]/1", false);
    core.lastBrowsedId = "[User]/Pads";
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: editor_screenshot OUTPUT_PREFIX [--preset-manager] [PERCENT ...]\n";
        return 2;
    }
    const juce::File home = juce::File::createTempFile("home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        velmora::PluginCore core;
        core.setPlayConfigDetails(2, 2, 48000.0, 512);
        core.prepareToPlay(48000.0, 512);
        juce::StringArray percents;
        bool presetManager = false;
        for (int i = 2; i < argc; ++i)
        {
            if (juce::String(argv[i]) == "--preset-manager")
                presetManager = true;
            else
                percents.add(argv[i]);
        }
        if (presetManager && !makeLibrary(core))
            status = 1;
        velmora::UIEditor editor(&core);
        if (presetManager)
        {
            editor.handleCommand(1021, 0);
            // The tree lays its items out on the message loop.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
        }
        if (percents.isEmpty())
            percents.add("100");

        for (const auto& percent : percents)
        {
            editor.setUiScale(percent.getIntValue() / 100.0);
            const juce::Image image =
                editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
            const juce::File out(juce::File::getCurrentWorkingDirectory().getChildFile(
                juce::String(argv[1]) + "-" + percent + ".png"));
            out.deleteFile();
            juce::FileOutputStream stream(out);
            juce::PNGImageFormat png;
            if (!stream.openedOk() || !png.writeImageToStream(image, stream))
            {
                std::cerr << "could not write " << out.getFullPathName() << "\n";
                status = 1;
                continue;
            }
            std::cout << out.getFullPathName() << " " << image.getWidth() << "x"
                      << image.getHeight() << "\n";
        }
    }
    home.deleteRecursively();
    return status;
}
