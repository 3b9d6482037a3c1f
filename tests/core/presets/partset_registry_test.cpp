// Partset definitions and the user's deleted factory partsets.
#include "core/presets/partset_registry.h"

#include "tests/support/juce_printers.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace velmora
{
namespace
{

/// Settings of deleted partsets in memory, listing every write.
struct SettingsRecorder
{
    std::map<juce::String, juce::StringArray> stored;
    std::vector<std::pair<juce::String, juce::StringArray>> writes;
    juce::StringArray reads;

    // The functions capture this recorder by pointer, so it has to outlive the registry that is
    // given them. The tests declare it outside the registry's scope.
    DeletedPartsetSettings functions()
    {
        return {[this](const juce::String& kind)
                {
                    // The kind is noted before the lookup, so a read that finds nothing is listed
                    // too.
                    reads.add(kind);
                    const auto found = stored.find(kind);
                    return found != stored.end() ? found->second : juce::StringArray();
                },
                [this](const juce::String& kind, const juce::StringArray& ids)
                {
                    writes.emplace_back(kind, ids);
                    // An empty list removes the key, so a kind with nothing deleted looks the same
                    // as one that was never stored.
                    if (ids.isEmpty())
                        stored.erase(kind);
                    else
                        stored[kind] = ids;
                }};
    }
};

// Only the name varies, since the name is the kind under which deleted lists are kept.
PartsetInfo kind(const juce::String& name)
{
    return {name, "group", {{1, "A"}}, 4, 8};
}

// Turns the error into text so that a test can compare the message. An exception that is not a
// runtime_error passes through and fails the test.
template <typename Call> juce::String errorOf(Call call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    // Differs from the messages the tests expect, so a call that does not throw shows up as a
    // mismatch.
    return "no exception";
}

TEST(PartsetRegistryTest, DefinitionsAreFoundByIdAndByIndexInIdOrder)
{
    PartsetRegistry registry;
    EXPECT_EQ(errorOf([&] { registry.getPartsetIdByIndex(0); }), "Invalid partset index");
    // With no partset there is no first one to fall back on, so a negative index fails here, while
    // -5 further down gives the first id.
    EXPECT_EQ(errorOf([&] { registry.getPartsetIdByIndex(-1); }), "Invalid partset index");

    // Added as 7, 3, 5 to show that the index follows the ids and not the order of adding: 0 is 3,
    // 1 is 5, 2 is 7. Ids 7 and 5 share a name, which is allowed.
    registry.addPartset(7, kind("Filter"));
    registry.addPartset(3, {"Modulation", "Voices", {{3, "Detune"}, {4, "Stereo"}}, 12, 34});
    registry.addPartset(5, kind("Filter"));
    EXPECT_EQ(registry.getNumPartsets(), 3);
    EXPECT_EQ(registry.getPartsetIdByIndex(0), 3);
    EXPECT_EQ(registry.getPartsetIdByIndex(-5), 3);
    EXPECT_EQ(registry.getPartsetIdByIndex(1), 5);
    EXPECT_EQ(registry.getPartsetIdByIndex(2), 7);
    // A negative index falls back to the first id, but one past the end is an error: three
    // partsets end at index 2.
    EXPECT_EQ(errorOf([&] { registry.getPartsetIdByIndex(3); }), "Invalid partset index");

    const auto modulation = registry.getPartset(3);
    EXPECT_EQ(modulation.name, "Modulation");
    EXPECT_EQ(modulation.groupName, "Voices");
    ASSERT_EQ(modulation.parameters.size(), 2u);
    EXPECT_EQ(modulation.parameters[1].index, 4);
    EXPECT_EQ(modulation.parameters[1].attributeName, "Stereo");
    EXPECT_EQ(modulation.getWidth(), 12);
    EXPECT_EQ(modulation.getHeight(), 34);
    EXPECT_EQ(errorOf([&] { registry.getPartset(4); }), "Invalid partsetId");
}

TEST(PartsetRegistryTest, FactoryPartsetsAndDeletedListsAreKeptPerKind)
{
    PartsetRegistry registry;
    EXPECT_EQ(registry.getFactoryPartsetsXml("Filter"), "");
    EXPECT_TRUE(registry.getDeletedFactoryPartsets("Filter").isEmpty());

    registry.setFactoryPartsetsXml("Filter", "<Partsets/>");
    registry.setDeletedFactoryPartsets("Filter", {"[FPrt]/Filter/2"});
    EXPECT_EQ(registry.getFactoryPartsetsXml("Filter"), "<Partsets/>");
    EXPECT_EQ(registry.getDeletedFactoryPartsets("Filter"), juce::StringArray("[FPrt]/Filter/2"));
    EXPECT_TRUE(registry.getDeletedFactoryPartsets("filter").isEmpty()); // kinds are exact
}

TEST(PartsetRegistryTest, DeletedListsAreReadBackAndOnlyChangedOnesWrittenOncePerKind)
{
    SettingsRecorder settings;
    settings.stored["Filter"] = {"[FPrt]/Filter/1"};
    settings.stored["Modulation"] = {"[FPrt]/Modulation/4"};
    {
        // The inner scope ends the registry before the writes are counted, so whatever it writes
        // on destruction is included.
        PartsetRegistry registry(settings.functions());
        registry.addPartset(1, kind("Filter"));
        registry.addPartset(2, kind("Filter"));
        registry.addPartset(3, kind("Modulation"));
        registry.addPartset(4, kind("Empty"));
        // Two Filter partsets cause a single read, and Empty is asked for although nothing is
        // stored for it.
        EXPECT_EQ(settings.reads, juce::StringArray({"Filter", "Modulation", "Empty"}));
        EXPECT_EQ(registry.getDeletedFactoryPartsets("Filter"),
                  juce::StringArray("[FPrt]/Filter/1"));

        // Adds a second id to the one read from the settings, so this kind differs from its stored
        // list and must be written.
        registry.setDeletedFactoryPartsets("Filter", {"[FPrt]/Filter/1", "[FPrt]/Filter/3"});
        registry.setDeletedFactoryPartsets("Modulation", {"[FPrt]/Modulation/4"}); // unchanged
        // No partset of this kind was added, so its list must not reach the settings.
        registry.setDeletedFactoryPartsets("Undefined", {"[FPrt]/Undefined/1"});

        // Another instance restores the Modulation partsets meanwhile: this one must keep off.
        settings.stored.erase("Modulation");
    }
    ASSERT_EQ(settings.writes.size(), 1u);
    EXPECT_EQ(settings.writes[0].first, "Filter");
    EXPECT_EQ(settings.writes[0].second, juce::StringArray({"[FPrt]/Filter/1", "[FPrt]/Filter/3"}));
    // Writing the unchanged Modulation list would have brought back the entry that was erased in
    // the meantime.
    EXPECT_EQ(settings.stored.count("Modulation"), 0u);
    EXPECT_EQ(settings.stored.count("Undefined"), 0u);

    // Restoring every partset of a kind writes the empty list, which removes the setting.
    {
        PartsetRegistry registry(settings.functions());
        registry.addPartset(1, kind("Filter"));
        registry.setDeletedFactoryPartsets("Filter", {});
    }
    // The recorder still holds the write from the first registry, so the last element is the one
    // to look at.
    EXPECT_EQ(settings.writes.back().first, "Filter");
    EXPECT_TRUE(settings.writes.back().second.isEmpty());
    EXPECT_EQ(settings.stored.count("Filter"), 0u);
}

TEST(PartsetRegistryTest, WithoutSettingsNothingIsReadOrWritten)
{
    SettingsRecorder settings;
    settings.stored["Filter"] = {"[FPrt]/Filter/1"};
    {
        // Reading still works and the list does change, from one id to none, but there is no
        // function to write it with. The registry must notice that and not call it.
        auto readOnly = settings.functions();
        readOnly.write = nullptr;
        PartsetRegistry registry(readOnly);
        registry.addPartset(1, kind("Filter"));
        registry.setDeletedFactoryPartsets("Filter", {});
    }
    EXPECT_TRUE(settings.writes.empty());

    // A registry built without settings has nothing to read from either, so adding a partset
    // leaves its deleted list empty.
    PartsetRegistry registry;
    registry.addPartset(1, kind("Filter"));
    EXPECT_TRUE(registry.getDeletedFactoryPartsets("Filter").isEmpty());
}

} // namespace
} // namespace velmora
