// editor_screenshot OUTPUT_PREFIX [PERCENT ...]
// Writes OUTPUT_PREFIX-PERCENT.png for every zoom (default 100), each the whole editor at that
// zoom. Runs in a scratch home, so that no settings of the user are read or written.

#include "core/plugin_core.h"
#include "editor/ui_editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: editor_screenshot OUTPUT_PREFIX [PERCENT ...]\n";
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
        velmora::UIEditor editor(&core);

        juce::StringArray percents;
        for (int i = 2; i < argc; ++i)
            percents.add(argv[i]);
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
