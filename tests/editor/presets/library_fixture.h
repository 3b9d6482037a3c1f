#pragma once

// A library in a temporary home for the preset manager's tests: the presets folder, its file
// system and reader, and helpers that write programs into it.

#include "base/xml/xml_text.h"
#include "core/library/file_system.h"
#include "core/library/preset_file_writer.h"
#include "tests/core/library/library_files.h"
#include "tests/support/temporary_home.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdlib>

namespace velmora::test
{

class LibraryFixture
{
public:
    /// Writes a program named `name` at `path` below the presets folder.
    juce::File writeProgram(const juce::String& path, const juce::String& name,
                            const juce::String& tags = {}) const
    {
        auto file = presets.getChildFile(path);
        writeText(file, toDocumentText(*program(name, tags)));
        return file;
    }

    /// Makes the files in a folder undeletable while it lives: the folder is read-only, and
    /// immutable where the tests run as the superuser. `held` is false where neither holds.
    class Protection
    {
    public:
        explicit Protection(juce::File folder) : folder_(std::move(folder))
        {
            const auto probe = folder_.getChildFile(".probe");
            probe.replaceWithText("probe");
            folder_.setReadOnly(true);
            if (!probe.deleteFile())
            {
                held = true;
                return;
            }
            probe.replaceWithText("probe");
            attribute("+i");
            held = !probe.deleteFile();
        }
        ~Protection()
        {
            attribute("-i");
            folder_.setReadOnly(false);
        }
        Protection(const Protection&) = delete;
        Protection& operator=(const Protection&) = delete;

        bool held = false;

    private:
        void attribute(const char* change) const
        {
            const auto command = juce::String("chattr ") + change + " '" +
                                 folder_.getFullPathName() + "' 2>/dev/null";
            [[maybe_unused]] const int ignored = std::system(command.toRawUTF8());
        }

        juce::File folder_;
    };

    TemporaryHome home;
    filesystem::FileSystemImpl fileSystem{""};
    PresetFileWriter reader;
    juce::PropertySet settings;
    juce::File presets = juce::File(fileSystem.getLibraryFolder("Presets"));
};

} // namespace velmora::test
