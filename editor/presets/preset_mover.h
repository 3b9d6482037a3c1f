#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace velmora
{

namespace filesystem
{
class FileSystem;
}

/// Asks the user about one dropped preset. An answer may never come (the window it belonged to
/// went away): the prompt then drops its function, and with it the mover. Message thread.
class PresetMoverPrompts
{
public:
    virtual ~PresetMoverPrompts() = default;
    /// A question with "Yes" and "No"; `answer(true)` for "Yes".
    virtual void askOverwrite(const juce::String& message, std::function<void(bool)> answer) = 0;
    /// A warning with "OK"; `resume` once it is closed.
    virtual void reportFailure(const juce::String& message, std::function<void()> resume) = 0;
};

/// Moves or copies the presets of one drop into a user folder, one after the other, pausing at
/// every question or failure until it is answered. The drop is the drag description: the
/// parent id of the dragged presets, then per preset its id and "move" or "copy".
///
/// Presets inside bank files, single-program FXB files, factory presets and host-bank presets
/// have no file of their own: their document is exported and written as "<Name>.xml" (a copy;
/// the source stays). A name that cannot be a file name is refused. Every target is replaced
/// only once the new file is complete and checked; a preset dropped onto its own file (also
/// through a link) is skipped. Message thread; keeps itself alive while a prompt is open.
class PresetMover final : public std::enable_shared_from_this<PresetMover>
{
public:
    struct Services
    {
        const filesystem::FileSystem& fileSystem;
        /// The document text of a preset id; empty when it cannot be read.
        std::function<juce::String(const juce::String&)> exportPreset;
        /// A preset was moved away from its place: its row leaves the result list.
        std::function<void(const juce::String&)> presetMoved;
        std::shared_ptr<PresetMoverPrompts> prompts;
    };

    /// Starts a drop of `description` onto the user folder `targetFolderId`; `copyAll` (Shift
    /// held) copies every preset.
    static void start(Services services, const juce::String& description,
                      const juce::String& targetFolderId, bool copyAll);

    PresetMover(Services services, juce::StringArray lines, juce::String targetFolderId,
                bool copyAll);

    /// Whether the id's preset is written from its exported document rather than copied as
    /// its file.
    static bool isExported(const juce::String& id);

private:
    /// Handles presets from the next line on until one needs the user, or the drop ends.
    void resume();
    /// Moves one preset; false when it waits for a prompt.
    bool moveOne(bool overwrite);
    bool failed(const juce::String& name);
    bool writeExported(const juce::String& text, bool overwrite);
    bool askFirst(const juce::String& name);

    Services s_;
    juce::StringArray lines_;
    juce::String targetFolderId_;
    bool copyAll_;
    int next_ = 1;
    juce::String id_;
    bool move_ = false;
};

} // namespace velmora
