// Damaged resource packages: a package laid out as the bundles' packages are, damaged with a
// fixed seed, either refuses to open with one of its errors or opens, and then every lookup
// either finds bytes that lie wholly inside the package or throws its error. The packages sit
// in heap blocks of their exact size, so that the address sanitizer sees any read past the end.
#include "base/resources/resource_manager.h"
#include "base/resources/resource_package.h"
#include "tests/base/resources/package_builder.h"
#include "tests/support/mutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

constexpr int kRounds = 3000;

const char* const kPaths[] = {
    "undo.svg",
    "icons/redo.svg",
    "icons/small/dot.png",
    "fonts/Font-Regular.ttf",
    "default.xml",
    "icons",
    "icons/",
    "/",
    "",
    "icons/small/",
    "missing/undo.svg",
    "icons/small/dot.png/x",
};

test::PackageTree layout()
{
    test::PackageTree tree;
    tree.file("undo.svg", "<svg width=\"20\" height=\"20\"/>").file("default.xml", "<Bank/>");
    auto& icons = tree.folder("icons");
    icons.file("redo.svg", "<svg/>").file("next.svg", std::string(300, 'n'));
    icons.folder("small").file("dot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "data");
    tree.folder("fonts").file("Font-Regular.ttf", std::string(1000, '\0'));
    tree.folder("empty");
    return tree;
}

TEST(PackageMutation, ADamagedPackageOpensOrFailsAndNoLookupLeavesIt)
{
    const std::string intact = test::buildPackage(layout());
    const std::vector<std::string> errors = {
        "Could not open resource file.", "Resource file contains invalid header id.",
        "Resource file is truncated.", "Resource file contains newer version."};

    test::Mutator mutator(0x5eed0101);
    int opened = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        const std::string damaged = mutator.damageBytes(intact);
        const auto bytes = test::exactCopy(damaged, damaged.size());
        ResourceManager manager;
        try
        {
            manager.addPackage("framework", bytes.data(), bytes.size());
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::find(errors.begin(), errors.end(), error.what()), errors.end())
                << error.what();
            continue;
        }
        ++opened;
        for (const char* path : kPaths)
        {
            try
            {
                const ResourceData data = manager.getResourceData(std::string("framework/") + path);
                ASSERT_GE(data.data, bytes.data());
                ASSERT_LE(data.size,
                          static_cast<std::size_t>(bytes.data() + bytes.size() - data.data));
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_EQ(std::string(error.what()).rfind("Could not find file ", 0), 0u)
                    << error.what();
            }
        }
    }
    // Both outcomes were met often enough to mean something.
    EXPECT_GT(opened, kRounds / 10);
    EXPECT_LT(opened, kRounds - kRounds / 10);
}

} // namespace
} // namespace velmora
