// The application-support folder follows XDG_CONFIG_HOME, and folder locks exclude each other.
#include "base/platform/application_folders.h"
#include "base/platform/folder_lock.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora
{
namespace
{

TEST(ApplicationFoldersTest, ConfigHomeCountsOnlyWhenItIsAnAbsolutePath)
{
    const test::TemporaryHome home;
    const auto fallback = home.home().getChildFile(".config");
    const auto absolute = home.scratch().getFullPathName().toStdString();
    const struct
    {
        // An empty optional means the variable is not set at all, a separate case from one set to
        // an empty string.
        std::optional<std::string> configHome;
        juce::File expected;
    } cases[] = {
        {std::nullopt, fallback},      {"", fallback},
        {"relative/config", fallback}, {"~/config", fallback},
        {absolute, home.scratch()},
    };
    for (const auto& c : cases)
    {
        test::TemporaryHome::setConfigHome(c.configHome);
        EXPECT_EQ(applicationSupportFolder(), c.expected) << c.configHome.value_or("(unset)");
    }
}

TEST(FolderLockTest, ASecondLockOnTheFolderWaitsUntilTheFirstIsReleased)
{
    const test::TemporaryHome home;
    const auto folder = home.scratch();
    {
        const ScopedFolderLock first(folder, 0);
        ASSERT_TRUE(first.isLocked());
        // The same thread already holds the first lock, so this attempt has to give up; waiting
        // for the release would never end.
        const ScopedFolderLock second(folder, 0);
        EXPECT_FALSE(second.isLocked());
        // The lock belongs to one folder, so another can be taken meanwhile.
        const ScopedFolderLock elsewhere(home.config(), 0);
        EXPECT_TRUE(elsewhere.isLocked());
    }
    // The locks above were released by their destructors at the end of the block.
    const ScopedFolderLock again(folder, 0);
    EXPECT_TRUE(again.isLocked());
    EXPECT_FALSE(ScopedFolderLock(folder.getChildFile("missing"), 0).isLocked());
}

} // namespace
} // namespace velmora
