#include "base/resources/bundle_reader.h"
#include "base/resources/shared_resources.h"
#include "base/resources/string_resource_holder.h"
#include "tests/base/resources/package_builder.h"
#include "tests/base/resources/temporary_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

using test::buildPackage;
using test::PackageTree;
using test::TemporaryFolder;

/// An LV2 bundle in a temporary folder, read through the real bundle reader; each request
/// is recorded as "identifier name type".
class TemporaryBundle
{
public:
    // The module file comes first because the reader finds the packages from its path; writing it
    // also makes the bundle folder.
    TemporaryBundle() { module_ = temporary_.write("Velmora.lv2/libVelmora.so", "code"); }

    void put(const char* fileName, const std::string& bytes) const
    {
        temporary_.write(juce::String("Velmora.lv2/") + fileName, bytes);
    }

    // The returned function holds a pointer to this bundle, so the bundle must outlive it.
    SharedResources::BundleReader reader()
    {
        return [this](const juce::String& identifier, const juce::String& name,
                      const juce::String& type)
        {
            // Recorded before the read, so a request that then throws is counted too.
            requests.push_back((identifier + " " + name + " " + type).toStdString());
            return readModuleBundleResource(module_, name, type);
        };
    }

    std::vector<std::string> requests;

private:
    TemporaryFolder temporary_;
    juce::File module_;
};

// A version other than 1 makes a package that is well formed but refused on opening.
std::string frameworkPackage(std::uint32_t version = 1)
{
    PackageTree tree;
    tree.folder("icons").file("undo.svg", "<svg/>");
    return buildPackage(tree, version);
}

std::string pluginPackage()
{
    PackageTree tree;
    tree.file("default.xml", "<Bank/>");
    return buildPackage(tree);
}

/// What the lookup finds at `path`, or the message it throws.
std::string lookup(const SharedResources& resources, const char* path)
{
    // Contents and error message share one return value, so a test can compare either with a plain
    // string.
    try
    {
        const ResourceData data = resources.getResourceData(path);
        return std::string(reinterpret_cast<const char*>(data.data), data.size);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
}

TEST(SharedResources, LoadsBothPackagesFromTheBundle)
{
    TemporaryBundle bundle;
    bundle.put("framework.vrb", frameworkPackage());
    bundle.put("plugin.vrb", pluginPackage());
    const SharedResources resources(bundle.reader());
    EXPECT_EQ(bundle.requests, (std::vector<std::string>{"com.tavrin.velmora framework vrb",
                                                         "com.tavrin.velmora plugin vrb"}));
    // The second lookup in each package fails inside it, which the bare file name in the message
    // shows; an unloaded package would give the whole path.
    EXPECT_EQ(lookup(resources, "framework/icons/undo.svg"), "<svg/>");
    EXPECT_EQ(lookup(resources, "framework/undo.svg"), "Could not find file undo.svg");
    EXPECT_EQ(lookup(resources, "plugin/default.xml"), "<Bank/>");
    EXPECT_EQ(lookup(resources, "plugin/logo.svg"), "Could not find file logo.svg");
}

TEST(SharedResources, StopsQuietlyAtTheFirstPackageThatFails)
{
    struct Case
    {
        const char* what;
        // An empty optional writes no file, while an empty string writes a file of zero bytes,
        // which is there but does not open.
        std::optional<std::string> framework; // none: no such file in the bundle
        std::optional<std::string> plugin;
        std::size_t requests;
        bool frameworkLoaded;
        bool pluginLoaded;
    };
    // With a bad framework the request count stays at 1: the plugin package is not asked for
    // although it is intact. With a good framework the count is 2, and the framework stays usable
    // when the plugin fails. Six bytes end in the middle of the version word, and 30 keep the
    // header whole but lose part of what follows.
    const Case cases[] = {
        {"no framework package", std::nullopt, pluginPackage(), 1, false, false},
        {"framework of version 2", frameworkPackage(2), pluginPackage(), 1, false, false},
        {"framework of 6 bytes", frameworkPackage().substr(0, 6), pluginPackage(), 1, false, false},
        {"truncated framework", frameworkPackage().substr(0, 30), pluginPackage(), 1, false, false},
        {"no plugin package", frameworkPackage(), std::nullopt, 2, true, false},
        {"plugin of version 2", frameworkPackage(), frameworkPackage(2), 2, true, false},
        {"empty plugin package", frameworkPackage(), std::string(), 2, true, false},
    };
    for (const Case& c : cases)
    {
        TemporaryBundle bundle;
        if (c.framework)
            bundle.put("framework.vrb", *c.framework);
        if (c.plugin)
            bundle.put("plugin.vrb", *c.plugin);
        // An optional lets the object be built inside the assertion, which has a scope of its own,
        // and still be used after it.
        std::optional<SharedResources> resources;
        ASSERT_NO_THROW(resources.emplace(bundle.reader())) << c.what;
        EXPECT_EQ(bundle.requests.size(), c.requests) << c.what;
        EXPECT_EQ(lookup(*resources, "framework/icons/undo.svg"),
                  c.frameworkLoaded ? "<svg/>" : "Could not find file framework/icons/undo.svg")
            << c.what;
        EXPECT_EQ(lookup(*resources, "plugin/default.xml"),
                  c.pluginLoaded ? "<Bank/>" : "Could not find file plugin/default.xml")
            << c.what;
    }
}

TEST(SharedResources, WithoutPackagesTheFactoryBankIsAbsentAndNothingThrows)
{
    // Nothing is put into the bundle, so loading stops at the first request and the holder's
    // lookup throws for the path.
    TemporaryBundle bundle;
    const SharedResources resources(bundle.reader());
    StringResourceHolder texts([&resources](const juce::String& path)
                               { return resources.getResourceData(path); });
    // tryGet turns that exception into null, and a second call gives null again.
    EXPECT_EQ(texts.tryGet("plugin/default.xml"), nullptr);
    EXPECT_EQ(texts.tryGet("plugin/default.xml"), nullptr);
}

TEST(SharedResources, LetsOtherFailuresOfTheReaderThrough)
{
    // The return type is written out because a body that only throws would deduce void.
    const auto reader = [](const juce::String&, const juce::String&,
                           const juce::String&) -> juce::MemoryBlock
    { throw std::logic_error("not a missing package"); };
    // std::logic_error is not a std::runtime_error, so the constructor must not swallow it as it
    // does a package that cannot be loaded.
    EXPECT_THROW(SharedResources resources(reader), std::logic_error);
}

} // namespace
} // namespace velmora
