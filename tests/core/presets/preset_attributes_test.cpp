// The current program's attributes and the user's category list.
#include "core/presets/preset_attributes.h"

#include "tests/support/juce_printers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velmora
{
namespace
{

// The fixture listens itself and takes itself off the list in its destructor, while the attributes
// still exist.
class PresetAttributesTest : public testing::Test, private juce::ChangeListener
{
public:
    PresetAttributesTest() { attributes.addChangeListener(this); }
    ~PresetAttributesTest() override { attributes.removeChangeListener(this); }

protected:
    /// The change messages delivered since the last call; pending ones are delivered now, as
    /// the message loop would.
    int messages()
    {
        // A change message is asynchronous, and several changes before a delivery arrive as one
        // callback. The count is set back to zero here, so each call reports only what happened
        // since the one before.
        attributes.dispatchPendingMessages();
        return std::exchange(messages_, 0);
    }

    // Declared before the attributes so that the message system is up when they are built and is
    // shut down only after they are gone.
    juce::ScopedJuceInitialiser_GUI juce_; // the message thread is this one
    PresetAttributes attributes{"Ada"};

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++messages_; }
    int messages_ = 0;
};

TEST_F(PresetAttributesTest, AFreshProgramIsUntitledByItsAuthor)
{
    EXPECT_EQ(attributes.getName(), "untitled preset");
    EXPECT_EQ(attributes.getAuthor(), "Ada");
    EXPECT_EQ(attributes.getTags(), "");
    EXPECT_EQ(attributes.getNotes(), "");
    EXPECT_EQ(attributes.getPresetId(), "");
    EXPECT_EQ(messages(), 0);
}

TEST_F(PresetAttributesTest, OnlyARealChangeSendsAMessage)
{
    using Setter = void (PresetAttributes::*)(const juce::String&);
    using Getter = juce::String (PresetAttributes::*)() const;
    // Pairs of member pointers let one loop hold all five fields to the same rule.
    const struct
    {
        Setter set;
        Getter get;
    } fields[] = {{&PresetAttributes::setName, &PresetAttributes::getName},
                  {&PresetAttributes::setAuthor, &PresetAttributes::getAuthor},
                  {&PresetAttributes::setTags, &PresetAttributes::getTags},
                  {&PresetAttributes::setNotes, &PresetAttributes::getNotes},
                  {&PresetAttributes::setPresetId, &PresetAttributes::getPresetId}};
    // Three writes per field: "Value" is new and sends a message, "Value" again sends none, and
    // "value" sends one. Each step collects its messages, or they would be counted in the next.
    for (const auto& field : fields)
    {
        (attributes.*field.set)("Value");
        EXPECT_EQ((attributes.*field.get)(), "Value");
        EXPECT_EQ(messages(), 1);
        (attributes.*field.set)("Value");
        EXPECT_EQ(messages(), 0);
        (attributes.*field.set)("value"); // case counts
        EXPECT_EQ(messages(), 1);
    }
}

TEST_F(PresetAttributesTest, ResetSendsOneMessageOnlyWhenSomethingDiffered)
{
    // A new program already has the author Ada and default values, so this reset finds nothing to
    // change.
    attributes.reset("Ada");
    EXPECT_EQ(messages(), 0);

    attributes.reset("Bo");
    EXPECT_EQ(attributes.getAuthor(), "Bo");
    EXPECT_EQ(messages(), 1);

    attributes.setName("Thick");
    attributes.setTags("Pad");
    attributes.setPresetId("[Fact]/3");
    // Discards the message of the three setters, so that the count below belongs to the reset
    // alone.
    messages();
    // The author stays Bo, but name, tags and id go back to their defaults: three fields, one
    // message.
    attributes.reset("Bo");
    EXPECT_EQ(messages(), 1);
    EXPECT_EQ(attributes.getName(), "untitled preset");
    EXPECT_EQ(attributes.getTags(), "");
    EXPECT_EQ(attributes.getPresetId(), "");
}

// A host restores its state on a thread of its own while the editor reads the name: every copy
// the reader gets is whole, and the five fields it gets together belong to one program.
TEST_F(PresetAttributesTest, AReaderGetsWholeCopiesWhileAnotherThreadWrites)
{
    // All five fields get the same text, so a set of values mixed from two programs equals neither
    // of them.
    const auto program = [](const juce::String& text)
    {
        return PresetAttributes::Values{
            .name = text, .author = text, .tags = text, .notes = text, .presetId = text};
    };
    // The texts differ in both length and content, one letter against 200, so a partly written
    // copy matches neither.
    const PresetAttributes::Values programs[] = {program("a"),
                                                 program(juce::String::repeatedString("m", 200))};
    // Must come before the reader starts: the default name is neither of the two programs and
    // would count as mixed.
    attributes.setValues(programs[0]);
    std::atomic<bool> writing{true};
    std::thread host(
        [&]
        {
            for (int n = 0; n < 20000; ++n)
                attributes.setValues(programs[n % 2]);
            writing = false;
        });
    int mixed = 0;
    int reads = 0;
    // The second condition guarantees one read even if the writer has finished before the loop
    // begins.
    while (writing || reads == 0)
    {
        const juce::String name = attributes.getName();
        // The writer may switch programs between the two calls, so name and values can rightly
        // differ from each other. Each is therefore checked on its own.
        const auto values = attributes.getValues();
        mixed += name == programs[0].name || name == programs[1].name ? 0 : 1;
        mixed += values == programs[0] || values == programs[1] ? 0 : 1;
        ++reads;
    }
    // The thread uses the attributes and locals of this test, so it has to end before they do.
    // Destroying a thread that was not joined would also terminate the process.
    host.join();
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
}

using Categories = juce::StringArray;

TEST(PresetCategoriesTest, SplittingDropsBlanksAndExactDuplicatesAndSortsIgnoringCase)
{
    // The gap between the commas and the second "a" are dropped, then the rest is sorted: a, b, c.
    EXPECT_EQ(PresetAttributes::splitCategories("c,a,,b,a"), Categories({"a", "b", "c"}));
    EXPECT_EQ(PresetAttributes::splitCategories("a,A"), Categories({"a", "A"}));
    // An entry of one space counts as blank. A sort that respected case would put "lead" after
    // "Pad".
    EXPECT_EQ(PresetAttributes::splitCategories("Pad, ,lead,Bass"),
              Categories({"Bass", "lead", "Pad"}));
    EXPECT_TRUE(PresetAttributes::splitCategories("").isEmpty());
    EXPECT_EQ(PresetAttributes::joinCategories({"Bass", "lead", "Pad"}), "Bass,lead,Pad");
}

TEST(PresetCategoriesTest, Queries)
{
    const Categories list{"Bass", "Pad"};
    EXPECT_TRUE(PresetAttributes::hasNoCategories({}));
    EXPECT_FALSE(PresetAttributes::hasNoCategories(list));
    EXPECT_EQ(PresetAttributes::getNumCategories(list), 2);
    EXPECT_EQ(PresetAttributes::getCategory(list, 1), "Pad");
    // The list has indexes 0 and 1. Anything outside gives an empty string and no error.
    EXPECT_EQ(PresetAttributes::getCategory(list, 2), "");
    EXPECT_EQ(PresetAttributes::getCategory(list, -1), "");
    EXPECT_TRUE(PresetAttributes::hasCategory(list, "pad"));
    EXPECT_FALSE(PresetAttributes::hasCategory(list, "Lead"));
    EXPECT_FALSE(PresetAttributes::hasCategory({}, ""));
}

TEST(PresetCategoriesTest, AddingSortsRemovingIgnoresCase)
{
    Categories list{"Bass", "Pad"};
    PresetAttributes::addCategory(list, "lead");
    EXPECT_EQ(list, Categories({"Bass", "lead", "Pad"}));
    PresetAttributes::addCategory(list, "Bass"); // no duplicate test
    EXPECT_EQ(list, Categories({"Bass", "Bass", "lead", "Pad"}));
    PresetAttributes::removeCategory(list, "BASS");
    // Removing "BASS" takes out both "Bass" entries, not just the first.
    EXPECT_EQ(list, Categories({"lead", "Pad"}));
}

TEST(PresetCategoriesTest, RenamingRefusesOnlyAnExactDuplicate)
{
    // A successful rename sorts the list again, so "Drone" ends up between "Bass" and "lead". A
    // refused one leaves it as it was. Renaming to the same name succeeds, since an entry is no
    // duplicate of itself.
    const struct
    {
        const char* from;
        const char* to;
        bool result;
        Categories after;
    } cases[] = {
        {"Pad", "Pad", true, {"Bass", "lead", "Pad"}},
        {"Pad", "Drone", true, {"Bass", "Drone", "lead"}},
        {"Pad", "LEAD", true, {"Bass", "lead", "LEAD"}}, // differs in case: allowed
        {"Pad", "lead", false, {"Bass", "lead", "Pad"}},
        {"pad", "Strings", false, {"Bass", "lead", "Pad"}}, // the old name must match exactly
    };
    for (const auto& c : cases)
    {
        // A fresh list for each case, because a rename changes it in place.
        Categories list{"Bass", "lead", "Pad"};
        EXPECT_EQ(PresetAttributes::renameCategory(list, c.from, c.to), c.result)
            << c.from << " -> " << c.to;
        EXPECT_EQ(list, c.after) << c.from << " -> " << c.to;
    }
}

} // namespace
} // namespace velmora
