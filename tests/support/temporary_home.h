#pragma once

// A fresh, empty home folder for one test: HOME and XDG_CONFIG_HOME point into it while the
// object lives, and are restored (and the folder removed) afterwards.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmora::test
{

class TemporaryHome
{
public:
    TemporaryHome()
        : root_(makeUniqueFolder()), savedHome_(read("HOME")),
          savedConfigHome_(read("XDG_CONFIG_HOME"))
    {
        home().createDirectory();
        config().createDirectory();
        scratch().createDirectory();
        ::setenv("HOME", home().getFullPathName().toRawUTF8(), 1);
        setConfigHome(config().getFullPathName().toStdString());
    }

    ~TemporaryHome()
    {
        restore("HOME", savedHome_);
        restore("XDG_CONFIG_HOME", savedConfigHome_);
        root_.deleteRecursively();
    }

    TemporaryHome(const TemporaryHome&) = delete;

    /// A new folder of its own, made in one step: tests that run side by side never share one.
    static juce::File makeUniqueFolder()
    {
        std::string pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("velmora-home-XXXXXX")
                                  .getFullPathName()
                                  .toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder could be made");
        return juce::File(pattern);
    }
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    /// A folder beside home and config for anything else the test needs.
    juce::File scratch() const { return root_.getChildFile("scratch"); }
    juce::File home() const { return root_.getChildFile("home"); }
    /// Where XDG_CONFIG_HOME points at first.
    juce::File config() const { return root_.getChildFile("config"); }

    static void setConfigHome(const std::optional<std::string>& value)
    {
        restore("XDG_CONFIG_HOME", value);
    }

private:
    static std::optional<std::string> read(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    juce::File root_;
    std::optional<std::string> savedHome_;
    std::optional<std::string> savedConfigHome_;
};

} // namespace velmora::test
