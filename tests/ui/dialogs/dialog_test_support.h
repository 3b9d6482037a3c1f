#pragma once

// What the dialog tests share: JUCE's message loop, the log lines that alerts write where there
// is no display, and callbacks that record what they were told.

#include "tests/ui/message_loop.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/modal_dialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace velmora::test
{

/// Collects the log lines while it is installed.
class CapturingLogger final : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger(this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger(nullptr); }

    juce::StringArray lines;

private:
    void logMessage(const juce::String& message) override { lines.add(message); }
};

struct AlertRecord
{
    std::optional<int> result;
    bool deleted = false;
};

class RecordingAlertCallback final : public PopupAlertDialogCallback
{
public:
    explicit RecordingAlertCallback(AlertRecord& record) : record_(record) {}
    ~RecordingAlertCallback() override { record_.deleted = true; }
    void alertClosed(int result) override { record_.result = result; }

private:
    AlertRecord& record_;
};

class RecordingDialogCallback final : public ModalDialogCallback
{
public:
    void dialogClosed(bool confirmed) override
    {
        ++calls;
        ok = confirmed;
        if (throwing)
            throw std::runtime_error("The partset could not be saved.");
    }

    int calls = 0;
    bool ok = false;
    bool throwing = false;
};

} // namespace velmora::test
