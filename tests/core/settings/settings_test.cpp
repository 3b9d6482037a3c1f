// The settings functions: defaults without settings, the stored texts, and what reads back.
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "tests/support/temporary_home.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

TEST(SettingsTest, WithoutSettingsGettersGiveTheirDefaultsAndSettersDoNothing)
{
    // The setters run first, with values that differ from the defaults, so the getters below would
    // show it if a setter had stored something somewhere.
    juce::PropertySet* none = nullptr;
    settings::setAuthor(none, "a");
    settings::setDefaultPreset(none, "[User]/a.xml");
    settings::setFavourites(none, LockedStringList("x"));
    settings::setDeletedFactoryPresets(none, LockedStringList("x"));
    settings::setDeletedFactoryPartsets(none, "Kind", juce::StringArray("x"));
    settings::setPresetCategories(none, juce::StringArray("x"));
    settings::setControllerBinding(none, "Mix", 7);

    EXPECT_EQ(settings::getLibraryRoot(none), "");
    EXPECT_EQ(settings::getAuthor(none), "");
    EXPECT_EQ(settings::getDefaultPreset(none), "[Fact]/23");
    EXPECT_TRUE(settings::getFavourites(none).isEmpty());
    EXPECT_TRUE(settings::getDeletedFactoryPresets(none).isEmpty());
    EXPECT_TRUE(settings::getDeletedFactoryPartsets(none, "Kind").isEmpty());
    EXPECT_TRUE(settings::getPresetCategories(none).isEmpty());
    EXPECT_FALSE(settings::getModalPresetBrowser(none));
    // No binding is nullopt and not 0, since 0 is a valid controller number.
    EXPECT_EQ(settings::getControllerBinding(none, "Mix"), std::nullopt);
}

TEST(SettingsTest, ValuesReadBackFromTheFile)
{
    const test::TemporaryHome home;
    const auto file = home.config().getChildFile("Tavrin/Velmora.xml");
    // juce::String expects plain ASCII from a bare char pointer, so UTF-8 bytes need this wrapper.
    // The second escape ends before "s", which is not a hex digit.
    const juce::String author(juce::CharPointer_UTF8("\xc3\x85sa"));
    {
        SettingsFile settings(file, -1);
        settings::setAuthor(&settings, author);
        settings::setDefaultPreset(&settings, "[User]/Live/a.xml");
        // The constructor splits its text at commas, so the entry with a comma in it has to go in
        // through add().
        LockedStringList favourites("[Fact]/1");
        favourites.add("[User]/Pads, warm/b.xml");
        settings::setFavourites(&settings, favourites);
        settings::setDeletedFactoryPresets(&settings, LockedStringList("[Fact]/3,[Fact]/4"));
        // Each kind has a key of its own, made by appending its name: "Filter" is stored under
        // "DeletedFactoryPartsetsFilter".
        settings::setDeletedFactoryPartsets(&settings, "Filter",
                                            juce::StringArray("[FPrt]/Filter/2"));
        settings::setDeletedFactoryPartsets(&settings, "Delay",
                                            juce::StringArray("[FPrt]/Delay/1"));
        settings::setPresetCategories(&settings, juce::StringArray("Bass", "Pads"));
        settings.setValue("LibraryRoot", "/srv/library");
        ASSERT_TRUE(settings.save());
        EXPECT_EQ(settings.getValue("DeletedFactoryPresets"), "[Fact]/3,[Fact]/4");
    }
    // A new object after the first is gone, so these values come from the disk and not from
    // memory.
    SettingsFile settings(file, -1);
    EXPECT_EQ(settings::getLibraryRoot(&settings), "/srv/library");
    EXPECT_EQ(settings::getAuthor(&settings), author);
    EXPECT_EQ(settings::getDefaultPreset(&settings), "[User]/Live/a.xml");
    EXPECT_EQ(settings::getFavourites(&settings).getStrings(),
              juce::StringArray("[Fact]/1", "[User]/Pads, warm/b.xml"));
    EXPECT_EQ(settings::getDeletedFactoryPresets(&settings).getStrings(),
              juce::StringArray("[Fact]/3", "[Fact]/4"));
    EXPECT_EQ(settings::getDeletedFactoryPartsets(&settings, "Filter"),
              juce::StringArray("[FPrt]/Filter/2"));
    EXPECT_EQ(settings::getPresetCategories(&settings), juce::StringArray("Bass", "Pads"));

    // An empty list of deleted factory partsets removes its key; the other lists keep theirs.
    settings::setDeletedFactoryPartsets(&settings, "Delay", {});
    EXPECT_FALSE(settings.containsKey("DeletedFactoryPartsetsDelay"));
    // Blank entries do not count, so this list is as good as empty and its key goes too.
    settings::setDeletedFactoryPartsets(&settings, "Filter", juce::StringArray("", " "));
    EXPECT_FALSE(settings.containsKey("DeletedFactoryPartsetsFilter"));
    // Favourites differ: an empty list keeps its key, with an empty text.
    settings::setFavourites(&settings, LockedStringList());
    EXPECT_TRUE(settings.containsKey("Favourites"));
    EXPECT_EQ(settings.getValue("Favourites"), "");

    // Text set directly, past the setters, is still tidied on reading: the gap and the repeated
    // "A" are dropped.
    settings.setValue("Favourites", "a,,b,A");
    EXPECT_EQ(settings::getFavourites(&settings).getStrings(), juce::StringArray("a", "b"));
    // An empty stored preset counts as none and gives the same default as missing settings.
    settings.setValue("DefaultPreset", "");
    EXPECT_EQ(settings::getDefaultPreset(&settings), "[Fact]/23");
}

TEST(SettingsTest, TextsOfFlagsAndControllerBindings)
{
    // A plain property set is enough, as these functions do not need a file behind it.
    juce::PropertySet settings;
    // One text is read in two ways. The flag is on for any number other than zero, so "2", "-2"
    // and " 7" all switch it on, while "abc" does not. A controller must lie between 0 and 127 and
    // begin with a digit: "12.5" gives 12, but "128", "-2" and " 7" give none.
    const struct
    {
        const char* text;
        bool modal;
        std::optional<int> controller;
    } cases[] = {
        {"1", true, 1},     {"0", false, 0},   {"2", true, 2},     {"abc", false, {}},
        {"", false, {}},    {"-", false, {}},  {"12.5", true, 12}, {" 7", true, {}},
        {"127", true, 127}, {"128", true, {}}, {"-2", true, {}},
    };
    for (const auto& c : cases)
    {
        settings.setValue("ModalPresetBrowser", c.text);
        // The binding's key is the parameter's name followed by "_CC".
        settings.setValue("Detune_CC", c.text);
        EXPECT_EQ(settings::getModalPresetBrowser(&settings), c.modal) << c.text;
        EXPECT_EQ(settings::getControllerBinding(&settings, "Detune"), c.controller) << c.text;
    }
    settings::setControllerBinding(&settings, "Mix", 64);
    EXPECT_EQ(settings.getValue("Mix_CC"), "64");
    // Clearing a binding removes the key instead of storing an empty text.
    settings::setControllerBinding(&settings, "Mix", std::nullopt);
    EXPECT_FALSE(settings.containsKey("Mix_CC"));
    EXPECT_EQ(settings::getControllerBinding(&settings, "Mix"), std::nullopt);
}

} // namespace
} // namespace velmora
