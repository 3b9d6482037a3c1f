/*
 * Reads text resources through a StringResourceHolder whose lookup goes to a ResourceManager and
 * counts its calls. The count shows when the holder answers from its cache and when it asks again.
 * The package is registered by addPackage, not by the fixture's constructor, so a test can first
 * look things up while it is absent.
 */
#include "base/resources/resource_manager.h"
#include "base/resources/string_resource_holder.h"
#include "tests/base/resources/package_builder.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmora
{
namespace
{

using test::buildPackage;
using test::PackageTree;

/// A "plugin" package behind a lookup that counts its calls.
class StringHolderTest : public ::testing::Test
{
protected:
    StringHolderTest()
    {
        PackageTree tree;
        // The literal is split before "e" because a hex escape takes all hex digits that follow
        // it.
        tree.file("greeting.txt", "Gr\xc3\xbc\xc3\x9f"
                                  "e \xe2\x99\xaa")
            .file("first", "abc")
            .file("second", "def")
            .file("empty", "");
        bytes_ = buildPackage(tree);
    }

    ResourceLookup lookup()
    {
        return [this](const juce::String& path)
        {
            // Counted before the lookup, so calls that throw count as well.
            ++calls_;
            return manager_.getResourceData(path.toStdString());
        };
    }

    void addPackage() { manager_.addPackage("plugin", bytes_.data(), bytes_.size()); }

    // Declared before the manager, which reads from these bytes, and so destroyed after it.
    std::string bytes_;
    ResourceManager manager_;
    int calls_ = 0;
};

TEST_F(StringHolderTest, DecodesExactlyTheResourcesBytesOnce)
{
    addPackage();
    StringResourceHolder holder(lookup());
    const juce::String* greeting = holder.get("plugin/greeting.txt");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(*greeting, juce::String(juce::CharPointer_UTF8("Gr\xc3\xbc\xc3\x9f"
                                                             "e \xe2\x99\xaa")));
    // Seven characters from eleven bytes: two letters take two bytes each and the note takes
    // three.
    EXPECT_EQ(greeting->length(), 7);
    // The same pointer comes back, and the lookup ran once for both calls.
    EXPECT_EQ(holder.get("plugin/greeting.txt"), greeting);
    EXPECT_EQ(calls_, 1);

    EXPECT_EQ(*holder.get("plugin/first"), "abc"); // not running on into "def"
    EXPECT_EQ(*holder.get("plugin/empty"), "");
}

TEST_F(StringHolderTest, AMissingResourceThrowsOrGivesNullAndIsAskedForAgain)
{
    StringResourceHolder holder(lookup());
    try
    {
        holder.get("plugin/first");
        // Without this the test would pass silently if get returned instead of throwing.
        FAIL() << "found a resource in no package";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Could not find file plugin/first");
    }
    EXPECT_EQ(holder.tryGet("plugin/first"), nullptr);
    EXPECT_EQ(calls_, 2);

    // Nothing was cached, and the holder's lock is free for another thread.
    addPackage();
    const juce::String* found = nullptr;
    // The join comes before found is read, so there is no race; a lock still held after the
    // earlier exception would leave the thread waiting here.
    std::thread([&] { found = holder.tryGet("plugin/first"); }).join();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "abc");
    EXPECT_EQ(holder.tryGet("plugin/missing"), nullptr);
}

} // namespace
} // namespace velmora
