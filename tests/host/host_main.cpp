// Runs the host tests with JUCE's message thread on the main thread, as the
// VST3 host needs. Every test gets a fresh, empty HOME (with XDG_CONFIG_HOME
// below it), removed when it ends, so that no plug-in instance reads or
// writes the settings of whoever runs the tests.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace
{

namespace fs = std::filesystem;

fs::path makeFolder(const fs::path& parent, const std::string& prefix)
{
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder in " + parent.string());
    return pattern;
}

void setHome(const fs::path& home)
{
    const fs::path config = home / ".config";
    std::error_code ignored; // a missing config folder only means nothing is kept there
    fs::create_directories(config, ignored);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

class FreshHomePerTest final : public testing::EmptyTestEventListener
{
public:
    explicit FreshHomePerTest(fs::path root) : root_(std::move(root)) {}

    void OnTestStart(const testing::TestInfo&) override
    {
        try
        {
            home_ = makeFolder(root_, "test-");
            setHome(home_);
        }
        catch (const std::exception& error)
        {
            // Never run a test against the real user's settings.
            std::cerr << "host tests: " << error.what() << '\n';
            std::abort();
        }
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        setHome(root_);
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

private:
    fs::path root_;
    fs::path home_;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    try
    {
        // Set before JUCE starts, for whatever runs outside a test.
        const fs::path root = makeFolder(fs::temp_directory_path(), "velmora-host-");
        setHome(root);

        int result = 0;
        {
            const juce::ScopedJuceInitialiser_GUI juce;
            testing::UnitTest::GetInstance()->listeners().Append(
                std::make_unique<FreshHomePerTest>(root).release());
            result = RUN_ALL_TESTS();
        }

        std::error_code ignored;
        fs::remove_all(root, ignored);
        return result;
    }
    catch (const std::exception& error)
    {
        std::cerr << "host tests: " << error.what() << '\n';
        return 1;
    }
}
