// The settings file: where it lives, what a first start takes over from the older locations,
// the version check, and instances that write only their own changes.
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "tests/support/temporary_home.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <utility>

namespace velmora
{
namespace
{

using Values = std::initializer_list<std::pair<const char*, const char*>>;

// Gives each test its own home folder and a running JUCE. Older files are written, and results
// read back, through JUCE's own class rather than SettingsFile, so the tests check the format on
// disk and not just that SettingsFile agrees with itself.
class SettingsFileTest : public ::testing::Test
{
protected:
    /// Writes a file as JUCE's own properties file does, as the older versions did.
    static void writeWithJuce(const juce::File& file, Values values)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. It also needs a
        // function returning void, which is why the reading helper below uses EXPECT.
        ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        juce::PropertiesFile::Options options;
        // A negative delay turns off the timed save, so the file is written at the explicit save()
        // below.
        options.millisecondsBeforeSaving = -1;
        juce::PropertiesFile properties(file, options);
        for (const auto& [key, value] : values)
            properties.setValue(key, value);
        ASSERT_TRUE(properties.save());
    }

    /// Reads a file back with JUCE's own properties file, as an older version would.
    static juce::String readWithJuce(const juce::File& file, const char* key)
    {
        juce::PropertiesFile::Options options;
        options.millisecondsBeforeSaving = -1;
        // Keeps this reader from ever writing, so looking at the file cannot change it.
        options.doNotSave = true;
        const juce::PropertiesFile properties(file, options);
        EXPECT_TRUE(properties.isValidFile());
        // The fallback text tells an absent key from one stored with an empty value.
        return properties.getValue(key, "(missing)");
    }

    /// The default locations, but with the all-users file in the scratch folder.
    SettingsLocations locations() const
    {
        // The second older location lies under /var, outside the temporary home, so it is
        // redirected before a test writes or deletes anything there.
        auto where = defaultSettingsLocations();
        where.olderFiles.at(1) = home.scratch().getChildFile("var/Tavrin/Velmora.xml");
        return where;
    }

    test::TemporaryHome home;
    // Properties files are JUCE timers and change broadcasters, which need the message manager. As
    // the later member, this is destroyed before the home folder object.
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F(SettingsFileTest, LivesInTheConfigFolderAndOlderVersionsKeptItInJucesPlaces)
{
    // Uses the real defaults, because the paths themselves are being checked; the file is then
    // created through the redirected locations.
    const auto where = defaultSettingsLocations();
    EXPECT_EQ(where.file, home.config().getChildFile("Tavrin/Velmora.xml"));
    ASSERT_EQ(where.olderFiles.size(), 2u);
    EXPECT_EQ(where.olderFiles[0], home.home().getChildFile("Tavrin/Velmora.xml"));
    EXPECT_EQ(where.olderFiles[1], juce::File("/var/Tavrin/Velmora.xml"));

    {
        const auto settings = createSettingsFile(locations());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->getFile(), where.file);
        EXPECT_EQ(settings->getValue("Version"), "1.7.3");
    }
    // The destructor saved.
    EXPECT_EQ(readWithJuce(where.file, "Version"), "1.7.3");
}

TEST_F(SettingsFileTest, AFirstStartMovesTheOlderFilesValuesAndDeletesThemAfterSaving)
{
    const auto where = locations();
    writeWithJuce(where.olderFiles[0], {{"Author", "Ana"},
                                        {"Favourites", "[Fact]/2,[User]/a.xml"},
                                        {"Highpass_CC", "7"},
                                        {"Window", "<Bounds x=\"1\"/>"}});
    writeWithJuce(where.olderFiles[1],
                  {{"Author", "Everyone"}, {"DeletedFactoryPresets", "[Fact]/9"}});

    // The object stays alive through all the checks, so the new file read below was written inside
    // createSettingsFile and not by the destructor.
    const auto settings = createSettingsFile(where, -1);
    EXPECT_FALSE(where.olderFiles[0].exists());
    EXPECT_FALSE(where.olderFiles[1].exists());
    // The all-users file comes second, so its values win.
    EXPECT_EQ(settings->getValue("Author"), "Everyone");
    EXPECT_EQ(settings->getValue("Favourites"), "[Fact]/2,[User]/a.xml");
    EXPECT_EQ(settings->getValue("DeletedFactoryPresets"), "[Fact]/9");
    EXPECT_EQ(settings->getValue("Highpass_CC"), "7");
    // JUCE kept a value that held XML as an element; it reads back as the same text.
    EXPECT_EQ(settings->getValue("Window"), "<Bounds x=\"1\"/>");
    // The new file must stay readable for JUCE's class, including the value that holds XML.
    for (const auto* key : {"Author", "Favourites", "Highpass_CC", "Window"})
        EXPECT_EQ(readWithJuce(where.file, key), settings->getValue(key)) << key;
}

TEST_F(SettingsFileTest, AnOlderFileStaysWhenTheNewFileCannotBeSaved)
{
    auto where = locations();
    // An ordinary file stands where the parent folder should be, so the folder cannot be created
    // and every save fails.
    const auto blocker = home.scratch().getChildFile("not-a-folder");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    where.file = blocker.getChildFile("Velmora.xml");
    writeWithJuce(where.olderFiles[0], {{"Author", "Ana"}});

    const auto settings = createSettingsFile(where, -1);
    // The older value is in use although nothing could be stored; the older file is still the only
    // copy on disk, so it has to remain.
    EXPECT_EQ(settings->getValue("Author"), "Ana");
    EXPECT_EQ(readWithJuce(where.olderFiles[0], "Author"), "Ana");
    EXPECT_FALSE(settings->save());
    // A failed save keeps the changes marked as unsaved, so a later one can still write them.
    EXPECT_TRUE(settings->needsToBeSaved());
}

TEST_F(SettingsFileTest, TheNewFileIsNeverDeletedWhenAnOlderLocationIsTheSameFile)
{
    auto where = locations();
    // The link reaches the new file by a different path, so comparing path texts alone would not
    // show that both are one file. The list below also names the new file directly.
    const auto alias = home.scratch().getChildFile("alias");
    ASSERT_TRUE(where.file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(where.file.getParentDirectory().createSymbolicLink(alias, false));
    where.olderFiles = {where.olderFiles[0], alias.getChildFile("Velmora.xml"), where.file};
    writeWithJuce(where.olderFiles[0], {{"Author", "Ana"}});

    {
        // The scope ends at once, so the destructor has run as well before the files are checked.
        const auto settings = createSettingsFile(where, -1);
    }
    EXPECT_FALSE(where.olderFiles[0].exists());
    EXPECT_EQ(readWithJuce(where.file, "Author"), "Ana");

    // Settings in the home folder itself: the older per-user place is the new file.
    test::TemporaryHome::setConfigHome(home.home().getFullPathName().toStdString());
    // The locations are computed again because the config folder has changed; the new file and the
    // first older one are now the same path.
    auto same = locations();
    ASSERT_EQ(same.file, same.olderFiles[0]);
    writeWithJuce(same.file, {{"Author", "Bo"}});
    const auto settings = createSettingsFile(same, -1);
    EXPECT_EQ(settings->getValue("Author"), "Bo");
    EXPECT_TRUE(same.file.existsAsFile());
}

TEST_F(SettingsFileTest, AnotherMajorOrMinorVersionForgetsAFactoryDefaultPreset)
{
    // The current version is 1.7.3, and only its first two numbers count. "1.7.0" and "1.7" keep
    // "[Fact]/5", while "1.6.2", "2.7.3" and "1", which has no second number, fall back to
    // "[Fact]/23". An empty version changes nothing. Presets without the exact prefix "[Fact]" are
    // kept, so "[fact]/5" survives.
    const struct
    {
        const char* version;
        const char* defaultPreset;
        const char* expected;
    } cases[] = {
        {"1.6.2", "[Fact]/5", "[Fact]/23"}, {"1.6.2", "[User]/Live/a.xml", "[User]/Live/a.xml"},
        {"1.7.0", "[Fact]/5", "[Fact]/5"},  {"2.7.3", "[Fact]/5", "[Fact]/23"},
        {"1", "[Fact]/5", "[Fact]/23"},     {"1.7", "[Fact]/5", "[Fact]/5"},
        {"", "[Fact]/5", "[Fact]/5"},       {"1.6.2", "[fact]/5", "[fact]/5"},
    };
    const auto where = locations();
    for (const auto& c : cases)
    {
        where.file.deleteFile();
        writeWithJuce(where.file, {{"Version", c.version}, {"DefaultPreset", c.defaultPreset}});
        {
            const auto settings = createSettingsFile(where, -1);
            // The local variable does not hide the namespace of the same name, because a name
            // before :: is looked up only among namespaces and types.
            EXPECT_EQ(settings::getDefaultPreset(settings.get()), c.expected) << c.version;
        }
        // The current version is stored in every case, also where the preset was kept.
        EXPECT_EQ(readWithJuce(where.file, "Version"), "1.7.3");
    }
}

TEST_F(SettingsFileTest, TwoInstancesEachWriteOnlyTheirOwnChanges)
{
    const auto file = home.config().getChildFile("Tavrin/Velmora.xml");
    writeWithJuce(file, {{"Author", "x"}, {"Highpass_CC", "5"}, {"Mix_CC", "6"}});
    // Both read the same file now, so each starts with the same three values and knows nothing of
    // the other's later changes.
    SettingsFile first(file, -1);
    SettingsFile second(file, -1);

    first.setValue("Author", "First");
    second.setValue("Favourites", "[Fact]/1");
    second.removeValue("Highpass_CC");
    ASSERT_TRUE(second.save());
    EXPECT_EQ(first.getValue("Favourites"), ""); // not read anew yet
    // The first still holds the old binding, but did not change it: the removal stands.
    ASSERT_TRUE(first.save());
    // The file now holds the changes of both: Author from the first, Favourites and the removal
    // from the second, and Mix_CC, which neither touched, as it was.
    EXPECT_EQ(readWithJuce(file, "Author"), "First");
    EXPECT_EQ(readWithJuce(file, "Favourites"), "[Fact]/1");
    EXPECT_EQ(readWithJuce(file, "Highpass_CC"), "(missing)");
    EXPECT_EQ(readWithJuce(file, "Mix_CC"), "6");
    // Saving brought the other's changes in.
    EXPECT_EQ(first.getValue("Favourites"), "[Fact]/1");
    EXPECT_FALSE(first.containsKey("Highpass_CC"));

    // The second last met the file at its own save, before the first wrote Author, so it still has
    // the old value.
    EXPECT_EQ(second.getValue("Author"), "x");
    second.setValue("Mix_CC", "9");
    ASSERT_TRUE(second.reload());
    EXPECT_EQ(second.getValue("Author"), "First");
    EXPECT_EQ(second.getValue("Mix_CC"), "9"); // kept over the file's value
    // The 9 is not in the file yet, so reloading must not mark the second as saved. The first has
    // nothing left to write.
    EXPECT_TRUE(second.needsToBeSaved());
    EXPECT_FALSE(first.needsToBeSaved());

    {
        // No save() here: the destructor writes the change, and it too must keep what the others
        // stored.
        SettingsFile third(file, -1);
        third.setValue("UiScale", "1.5");
    }
    EXPECT_EQ(readWithJuce(file, "UiScale"), "1.5");
    EXPECT_EQ(readWithJuce(file, "Author"), "First");
}

TEST_F(SettingsFileTest, AFileThatIsNotSettingsIsReplacedWholeByTheNextSave)
{
    const auto file = home.config().getChildFile("Velmora.xml");
    // The first text has the right root element but is refused for its document type declaration;
    // the second is no XML at all, and the third has another root.
    for (const char* text :
         {"<!DOCTYPE p [<!ENTITY a \"a\">]><PROPERTIES/>", "not xml", "<Other/>"})
    {
        ASSERT_TRUE(file.replaceWithText(text));
        SettingsFile settings(file, -1);
        EXPECT_FALSE(settings.isValidFile()) << text;
        // The value is full of characters that XML must escape, and it has to come back unchanged
        // through both readers.
        settings.setValue("Author", "a & \"b\" <c/>");
        ASSERT_TRUE(settings.save());
        EXPECT_TRUE(settings.isValidFile());
        EXPECT_EQ(readWithJuce(file, "Author"), "a & \"b\" <c/>");
        EXPECT_EQ(SettingsFile(file, -1).getValue("Author"), "a & \"b\" <c/>");
    }
}

} // namespace
} // namespace velmora
