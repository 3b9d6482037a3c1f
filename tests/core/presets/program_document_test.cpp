// Program and partset documents, written from and applied to the product's parameter store.
#include "core/presets/program_document.h"

#include "base/xml/xml_text.h"
#include "core/presets/partset_registry.h"
#include "program_document_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/juce_printers.h"

#include <gtest/gtest.h>

namespace velmora::presets_test
{
namespace
{

class ProgramDocumentsTest : public ProgramDocumentFixture
{
protected:
    // The order matters: applying the defaults goes through the changer and fills `calls`, so the
    // flag and the list are cleared afterwards and each test starts from an unedited program with
    // an empty record.
    ProgramDocumentsTest()
    {
        documents.applyDefaults(); // the processor's initial program
        modified.clear();
        changer.calls.clear();
    }

    /// The current program as one-line text, without the MIDI list.
    juce::String currentText() const { return toDocumentText(*documents.writeProgram()); }

    // Applies under the fixed id "[User]/a.xml", which tests can look for in the attributes. Text
    // that does not parse fails the test and gives a default result, since ASSERT_NE cannot be
    // used in a function that returns a value.
    ProgramApplication apply(const juce::String& text, MidiListUse use = MidiListUse::ignore)
    {
        const auto document = parseXml(text);
        EXPECT_NE(document, nullptr) << text;
        return document != nullptr
                   ? documents.applyProgram(*document, "[User]/a.xml", midiTable, use)
                   : ProgramApplication{};
    }
};

// Compared character by character, so it depends on the names, the order, the defaults and the way
// numbers are printed. A change to any of these in the product has to be made here too.
const juce::String kSevenAtDefaults = R"(<Parameters Highpass="0" Lowpass="1" Voices="0" )"
                                      R"(Detune="0.15" Stereo="0.5" Mix="0.5" Volume="0.8695"/>)";

TEST_F(ProgramDocumentsTest, AProgramHoldsItsAttributesThenTheSevenParametersByName)
{
    EXPECT_EQ(currentText(), R"(<Program Version="1" Application="Velmora" )"
                             R"(Name="untitled preset" Author="Ada" Notes="" Tags="">)" +
                                 kSevenAtDefaults + "</Program>");

    attributes.setName("Wide");
    attributes.setNotes("for pads");
    attributes.setTags("Pad,Wide");
    set(P::kMix, 0.3f);
    set(P::kVoices, 1.0f);
    const auto program = documents.writeProgram();
    EXPECT_EQ(program->getStringAttribute("Name"), "Wide");
    EXPECT_EQ(program->getStringAttribute("Notes"), "for pads");
    EXPECT_EQ(program->getStringAttribute("Tags"), "Pad,Wide");
    const auto* parameters = program->getChildByName("Parameters");
    ASSERT_NE(parameters, nullptr);
    // The float 0.3f is slightly more than 0.3 when widened to double. The text must be the short
    // "0.3", not a long run of digits.
    EXPECT_EQ(parameters->getStringAttribute("Mix"), "0.3");
    EXPECT_EQ(parameters->getStringAttribute("Voices"), "1");
    EXPECT_EQ(program->getNumChildElements(), 1); // no extension, no MIDI list
}

TEST_F(ProgramDocumentsTest, ApplyingAProgramSetsEveryParameterAndTheAttributesAndClearsTheFlag)
{
    const auto text = R"(<Program Version="1" Application="Velmora" Name="Thick" Author="Bo" )"
                      R"(Notes="n" Tags="t"><Parameters Highpass="0.1" Lowpass="0.9" )"
                      R"(Voices="0.75" Detune="0.4" Stereo="0.6" Mix="0.7" Volume="0.5"/>)"
                      R"(</Program>)";
    set(P::kMix, 0.2f); // an edit: the flag is set
    // Without an edit before the load, the check below that the flag is clear would prove nothing.
    ASSERT_TRUE(modified.isSet());

    const auto applied = apply(text);
    EXPECT_EQ(applied.outcome, ProgramApplication::Outcome::applied);
    // In index order, from Highpass at 0 to Volume at 6. The loop reads one entry for each of
    // `kParameterCount` parameters, so a new parameter needs a value here as well.
    const float expected[] = {0.1f, 0.9f, 0.75f, 0.4f, 0.6f, 0.7f, 0.5f};
    for (int i = 0; i < P::kParameterCount; ++i)
        EXPECT_FLOAT_EQ(store.getValue(i), expected[i]) << store.getName(i);
    EXPECT_EQ(attributes.getName(), "Thick");
    EXPECT_EQ(attributes.getAuthor(), "Bo");
    EXPECT_EQ(attributes.getNotes(), "n");
    EXPECT_EQ(attributes.getTags(), "t");
    EXPECT_EQ(attributes.getPresetId(), "[User]/a.xml");
    EXPECT_FALSE(modified.isSet());
    EXPECT_TRUE(applied.midiListText.isEmpty());

    // What was applied is written back the same.
    EXPECT_TRUE(parseXml(currentText())->isEquivalentTo(parseXml(text).get(), true));
}

TEST_F(ProgramDocumentsTest, ApplyingTheCurrentStateAgainChangesNothingNotEvenTheFlag)
{
    set(P::kDetune, 0.35f);
    const auto saved = currentText();
    // Both states of the flag are tried because an unchanged program must neither set it nor clear
    // it. Starting from one state alone would miss one of the two mistakes.
    for (const bool edited : {true, false})
    {
        if (edited)
            modified.set();
        else
            modified.clear();
        changer.calls.clear();
        EXPECT_EQ(apply(saved).outcome, ProgramApplication::Outcome::unchanged);
        EXPECT_TRUE(changer.calls.empty());
        EXPECT_EQ(modified.isSet(), edited);
        // `apply` passed "[User]/a.xml", but an unchanged program does not take over the id
        // either, so it is still empty.
        EXPECT_TRUE(attributes.getPresetId().isEmpty());
    }

    // Attribute order does not matter; a different value does.
    auto reordered = parseXml(saved);
    // Removing and setting the attribute again moves it to the end of the list, which changes the
    // text but not the content.
    reordered->removeAttribute("Version");
    reordered->setAttribute("Version", 1);
    EXPECT_EQ(apply(toDocumentText(*reordered)).outcome, ProgramApplication::Outcome::unchanged);
    // All parameter values are equal here and the tags alone differ, so the comparison must cover
    // the attributes as well as the parameters.
    EXPECT_EQ(apply(saved.replace("Tags=\"\"", "Tags=\"x\"")).outcome,
              ProgramApplication::Outcome::applied);
}

TEST_F(ProgramDocumentsTest, AMissingValueComesFromTheSecondNameThenTheDefault)
{
    // The store knows the parameter as "Mix" and now also as "Blend". With Mix="junk" and
    // Blend="0.25" the first name yields no number, so the second is read and gives 0.25.
    store.setSecondName(P::kMix, "Blend");
    const struct
    {
        const char* parameters;
        float mix;
    } cases[] = {
        {R"(Detune="0.2")", 0.5f},               // no "Mix": its default
        {R"(Mix="nan")", 0.5f},                  // not a number counts as missing
        {R"(Mix="1e999")", 0.5f},                // nor does an infinity
        {R"(Mix="junk" Blend="0.25")", 0.25f},   // the second name
        {R"(Mix="0.125" Blend="0.25")", 0.125f}, // the name comes first
        {R"(Mix="1.5")", 1.0f},                  // clamped to the normalised range
    };
    // Mix is set to 0.9 before each case. No case expects that value, so a parameter left
    // untouched cannot pass for one that was set, and the document differs from the current state,
    // so it is not reported as unchanged.
    for (const auto& c : cases)
    {
        set(P::kMix, 0.9f);
        const auto text = juce::String(R"(<Program Version="1" Application="Velmora">)") +
                          "<Parameters " + c.parameters + "/></Program>";
        // The number 1e999 overflows to infinity and gives the default 0.5, whereas the finite 1.5
        // is clamped to 1. The check for a finite number therefore has to come before the
        // clamping.
        EXPECT_EQ(apply(text).outcome, ProgramApplication::Outcome::applied) << c.parameters;
        EXPECT_FLOAT_EQ(store.getValue(P::kMix), c.mix) << c.parameters;
    }
    // Every other parameter took its default.
    EXPECT_FLOAT_EQ(store.getValue(P::kLowpass), 1.0f);
    // The last document names Mix alone, so Volume has come from its default.
    EXPECT_FLOAT_EQ(store.getValue(P::kVolume), 0.8695f);
}

// The first document has the wrong root, the second has the right root but no "Parameters" child.
// The last one is applied although it has neither a version nor an application name: those are the
// business of `validate`, not of `applyProgram`.
TEST_F(ProgramDocumentsTest, AnotherRootOrNoParametersIsRefusedWithoutAChange)
{
    for (const auto* text : {R"(<Bank Version="1" Application="Velmora"><Parameters/></Bank>)",
                             R"(<Program Version="1" Application="Velmora" Name="x"/>)"})
    {
        EXPECT_EQ(apply(text).outcome, ProgramApplication::Outcome::refused) << text;
        EXPECT_TRUE(changer.calls.empty());
        // The second document carries Name="x", so this also shows that attributes are not taken
        // over before the document has been accepted.
        EXPECT_EQ(attributes.getName(), "untitled preset");
    }
    // The root's case does not matter.
    EXPECT_EQ(apply(R"(<PROGRAM Name="x"><Parameters/></PROGRAM>)").outcome,
              ProgramApplication::Outcome::applied);
    EXPECT_EQ(attributes.getName(), "x");
}

// The fixture's current version is 1. An equal version passes without the hook, a higher one is
// refused without it, and a lower one is decided by the hook. The application name is compared
// with regard to case, so "velmora" counts as foreign.
TEST_F(ProgramDocumentsTest, ValidationRefusesForeignAndNewerDocumentsAndUpgradesOlderOnes)
{
    const juce::String foreign =
        "Preset could not be loaded because it was not created for Velmora.";
    const juce::String newer =
        "Preset could not be loaded because it was created with a newer version of Velmora.";
    const juce::String refused = "Velmora preset could not be loaded because the specified file "
                                 "does not appear to contain valid program data.";
    const struct
    {
        const char* root;
        bool hookAccepts;
        bool valid;
        int hookCalls;
        juce::String alert;
    } cases[] = {
        {R"(<Program Application="Velmora" Version="1"/>)", true, true, 0, {}},
        {R"(<Program Application="Velmora" Version="2"/>)", true, false, 0, newer},
        {R"(<Program Application="Velmora" Version="0"/>)", true, true, 1, {}},
        {R"(<Program Application="Velmora"/>)", true, true, 1, {}}, // no version: 0
        {R"(<Program Application="Velmora" Version="0"/>)", false, false, 1, refused},
        {R"(<Program Application="Other" Version="1"/>)", true, false, 0, foreign},
        {R"(<Program Application="velmora" Version="1"/>)", true, false, 0, foreign},
        {R"(<Program Version="1"/>)", true, false, 0, foreign},
    };
    for (const auto& c : cases)
    {
        // The fixture's hook reads `upgradeAccepts` when it is called, so the switch must be set
        // and the records emptied before `validate` runs.
        upgradeAccepts = c.hookAccepts;
        upgradeCalls = 0;
        alerts.shown.clear();
        auto document = parseXml(c.root);
        EXPECT_EQ(documents.validate(*document), c.valid) << c.root;
        EXPECT_EQ(upgradeCalls, c.hookCalls) << c.root;
        // The whole list is compared, so a refusal must show exactly one message and an accepted
        // document none.
        EXPECT_EQ(alerts.shown,
                  c.alert.isEmpty() ? juce::StringArray() : juce::StringArray(c.alert))
            << c.root;
    }
}

TEST_F(ProgramDocumentsTest, ValidationWithoutAnAlertSinkOrHookStillDecides)
{
    // Current version 3, a null alert sink and an empty hook. Version 2 is then accepted as it is,
    // with nothing to upgrade it, and version 4 is refused without a message. The objects are
    // shared with the fixture's own `documents`.
    ProgramDocuments bare{{store, changer, attributes, extensions, modified, 3, nullptr, {}}};
    auto older = parseXml(R"(<Program Application="Velmora" Version="2"/>)");
    auto newer = parseXml(R"(<Program Application="Velmora" Version="4"/>)");
    EXPECT_TRUE(bare.validate(*older));
    EXPECT_FALSE(bare.validate(*newer));
    EXPECT_EQ(bare.writeProgram()->getIntAttribute("Version"), 3);
}

// Kind 1 marks a parameter as meta. Highpass has the lowest index and would come first in a single
// pass, but as a meta parameter it must wait until the plain ones are set. Within each pass the
// order is by index.
TEST_F(ProgramDocumentsTest, MetaParametersAreAppliedInTheSecondPass)
{
    store.setKind(P::kHighpass, 1);
    store.setKind(P::kVoices, 1);
    // The new name makes the program differ from the current one, so it is applied. The values are
    // the defaults that the store already holds, and still all seven are expected in `calls`.
    ASSERT_EQ(apply(R"(<Program Name="m"><Parameters/></Program>)").outcome,
              ProgramApplication::Outcome::applied);
    EXPECT_EQ(changer.calls, (std::vector<int>{P::kLowpass, P::kDetune, P::kStereo, P::kMix,
                                               P::kVolume, P::kHighpass, P::kVoices}));

    changer.calls.clear();
    // The defaults must follow the same two passes as a loaded program.
    documents.applyDefaults();
    EXPECT_EQ(changer.calls, (std::vector<int>{P::kLowpass, P::kDetune, P::kStereo, P::kMix,
                                               P::kVolume, P::kHighpass, P::kVoices}));
}

TEST_F(ProgramDocumentsTest, TheMidiListTravelsOnlyWhenAnEntryNamesAPreset)
{
    // The second field is the preset's id. With a name but no id the entry links to nothing, so
    // the list is left out.
    midiTable.set(5, {"Only names", ""});
    EXPECT_EQ(documents.writeProgram(midiTable)->getChildByName("MIDIProgramChangeList"), nullptr);

    midiTable.set(9, {"Thick", "[Fact]/3"});
    const auto program = documents.writeProgram(midiTable);
    const auto* list = program->getChildByName("MIDIProgramChangeList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getStringAttribute("Application"), "Velmora");
    EXPECT_EQ(list->getStringAttribute("Version"), "1");
    const auto* links = list->getChildByName("Links");
    ASSERT_NE(links, nullptr);
    // The list has a link for each of the 128 MIDI program numbers, including the empty ones, so a
    // link's position is its program number. That is why entries 5 and 9 are found at children 5
    // and 9.
    EXPECT_EQ(links->getNumChildElements(), 128);
    EXPECT_EQ(links->getChildElement(9)->getStringAttribute("Url"), "[Fact]/3");
    EXPECT_EQ(links->getChildElement(9)->getStringAttribute("Name"), "Thick");
    // Once the list is written, entry 5 is in it too, although it would not have caused the list
    // by itself.
    EXPECT_EQ(links->getChildElement(5)->getStringAttribute("Name"), "Only names");
    EXPECT_EQ(documents.writeProgram()->getChildByName("MIDIProgramChangeList"), nullptr);
}

// The Mix value is changed between the steps so that a program differs from the current state
// before it is read. `withList` holds Mix 0.7 and is read at 0.2, and `withoutList` holds 0.1 and
// is read at 0.7.
TEST_F(ProgramDocumentsTest, TheMidiListIsReadAsTheCallerSays)
{
    MidiProgramTable stored;
    stored.set(0, {"Thick", "[Fact]/3"});
    stored.set(1, {"Wide", "[User]/Wide.xml"});
    set(P::kMix, 0.7f);
    const auto withList = toDocumentText(*documents.writeProgram(stored));
    set(P::kMix, 0.1f);
    const auto withoutList = currentText();
    set(P::kMix, 0.7f);

    // The tables overlap on purpose. Entry 0 is in `stored` alone, entry 1 is in both with
    // different contents, and entry 2 is in `before` alone, so reading must add, replace and
    // clear.
    const MidiProgramTable before = []
    {
        MidiProgramTable t;
        t.set(1, {"Old", "[User]/Old.xml"});
        t.set(2, {"Kept", "[User]/Kept.xml"});
        return t;
    }();

    // Not read: the table stays, but the list text is the program's.
    midiTable = before;
    auto applied = apply(withList, MidiListUse::ignore);
    EXPECT_EQ(midiTable, before);
    EXPECT_FALSE(applied.midiList.has_value());
    EXPECT_EQ(applied.midiListText, toDocumentText(*createMidiProgramChangeList(stored)));

    // Read: every entry comes from the list's 128 links.
    for (const auto use : {MidiListUse::readIfPresent, MidiListUse::replace})
    {
        midiTable = before;
        set(P::kMix, 0.2f);
        applied = apply(withList, use);
        EXPECT_EQ(midiTable, stored);
        ASSERT_TRUE(applied.midiList.has_value());
        EXPECT_EQ(applied.midiList->outcome, MidiListReading::Outcome::read);
        // One bit per entry, the lowest for entry 0. Going from `before` to `stored` fills 0,
        // changes 1 and clears 2, which gives 0b111.
        EXPECT_EQ(applied.midiList->changed, MidiProgramTable::Changes(0b111));
    }

    // A program without a list keeps the table, unless it replaces it (a host's state).
    midiTable = before;
    applied = apply(withoutList, MidiListUse::readIfPresent);
    EXPECT_EQ(midiTable, before);
    EXPECT_FALSE(applied.midiList.has_value());
    EXPECT_TRUE(applied.midiListText.isEmpty());

    set(P::kMix, 0.7f);
    applied = apply(withoutList, MidiListUse::replace);
    EXPECT_EQ(midiTable, MidiProgramTable());
    ASSERT_TRUE(applied.midiList.has_value());
    EXPECT_EQ(applied.midiList->outcome, MidiListReading::Outcome::emptied);
    // Emptying `before` changes entries 1 and 2. Entry 0 was empty already, so its bit stays 0.
    EXPECT_EQ(applied.midiList->changed, MidiProgramTable::Changes(0b110));
}

TEST_F(ProgramDocumentsTest, InternalParametersTravelAsTheirSavedObjects)
{
    declareShape();
    // Runs after `declareShape`, since the constructor applied its defaults before this parameter
    // existed.
    documents.applyDefaults();
    EXPECT_EQ(shape(), "sine");
    ASSERT_TRUE(store.hasParameter(kShape));

    store.setObjectValue(kShape, TextValue("triangle"));
    const auto saved = documents.writeProgram();
    const auto encoded = saved->getChildByName("Parameters")->getStringAttribute("Shape");
    juce::MemoryBlock expected;
    TextValue("triangle").saveTo(expected);
    // JUCE's encoding is not plain Base64: it puts the byte count and a point in front. The 8
    // bytes of "triangle" give a text that starts with "8.", so the expected value is made with
    // the same JUCE call.
    EXPECT_EQ(encoded, expected.toBase64Encoding());

    store.setObjectValue(kShape, TextValue("square"));
    changer.calls.clear();
    EXPECT_EQ(documents.applyProgram(*saved, "id", midiTable, MidiListUse::ignore).outcome,
              ProgramApplication::Outcome::applied);
    EXPECT_EQ(shape(), "triangle");
    EXPECT_EQ(changer.calls.back(), kShape); // after the exposed ones of its pass

    // A missing or undecodable object gives the default.
    for (const auto* parameters : {R"(<Parameters/>)", R"(<Parameters Shape="%%%"/>)"})
    {
        // Set back to "square" for each case, or the "sine" left by the first would make the
        // second pass by itself. The text "%%%" lacks the byte count and point that JUCE's decoder
        // looks for.
        store.setObjectValue(kShape, TextValue("square"));
        EXPECT_EQ(apply(juce::String("<Program>") + parameters + "</Program>").outcome,
                  ProgramApplication::Outcome::applied);
        EXPECT_EQ(shape(), "sine") << parameters;
    }
}

// Presets move between machines, so their numbers must not depend on the host's locale, neither
// when written nor when read.
TEST_F(ProgramDocumentsTest, NumbersUseAPointUnderACommaLocale)
{
    const test::CommaLocale comma;
    // Both assertions are preconditions. If the locale could not be set, or JUCE still printed a
    // point, the checks below would pass without testing anything.
    ASSERT_TRUE(comma.madeC()) << comma.failure();
    ASSERT_EQ(juce::String(0.25), "0,25"); // JUCE's own conversion follows the host's locale

    set(P::kMix, 0.25f);
    set(P::kVolume, 0.8125f);
    const auto program = documents.writeProgram();
    const auto* parameters = program->getChildByName("Parameters");
    EXPECT_EQ(parameters->getStringAttribute("Mix"), "0.25");
    EXPECT_EQ(parameters->getStringAttribute("Volume"), "0.8125");

    apply(R"(<Program><Parameters Mix="0.75" Volume="0.5"/></Program>)");
    // A reader that followed the locale would stop at the point and take "0.75" as 0.
    EXPECT_FLOAT_EQ(store.getValue(P::kMix), 0.75f);
    EXPECT_FLOAT_EQ(store.getValue(P::kVolume), 0.5f);
}

/// Program data of its own beyond the parameters: a colour.
class ColourExtension final : public PresetExtension, private Broadcaster::Listener
{
public:
    // Listens to its own broadcaster to count what is announced. Neither `read` nor `reset` below
    // announces anything, so the count shows what is sent around them.
    ColourExtension() : PresetExtension("Colour", 7) { getBroadcaster().addListener(this); }
    // The broadcaster is reached through the base class, so the listener has to be taken off here,
    // while the base still exists.
    ~ColourExtension() override { getBroadcaster().removeListener(this); }

    bool write(juce::XmlElement& child) override
    {
        // Returning false means there is nothing to store, and the child is then left out of the
        // program.
        if (colour.isEmpty())
            return false;
        child.setAttribute("Value", colour);
        return true;
    }
    void read(const juce::XmlElement& child) override
    {
        colour = child.getStringAttribute("Value");
    }
    void reset() override { colour = {}; }

    juce::String colour;
    int announced = 0;

private:
    void broadcastReceived(Broadcaster&) override { ++announced; }
};

TEST_F(ProgramDocumentsTest, ExtensionsWriteTheirChildrenAndReadThemBack)
{
    ColourExtension colour;
    extensions.add(colour);
    EXPECT_EQ(documents.writeProgram()->getChildByName("Colour"), nullptr); // nothing to store

    colour.colour = "amber";
    auto program = documents.writeProgram();
    ASSERT_NE(program->getChildByName("Colour"), nullptr);
    EXPECT_EQ(program->getChildElement(1)->getTagName(), "Colour"); // after "Parameters"
    // The colour and the Mix value are moved away from the saved ones, so that "amber" can only
    // come back by reading the child.
    colour.colour = "teal";
    set(P::kMix, 0.9f);
    apply(toDocumentText(*program));
    EXPECT_EQ(colour.colour, "amber");
    EXPECT_EQ(colour.announced, 1);

    // A program without the child resets the extension.
    apply(R"(<Program><Parameters/></Program>)");
    EXPECT_EQ(colour.colour, "");
    // A reset caused by a missing child is announced just like a read, so listeners do not keep
    // showing the old data.
    EXPECT_EQ(colour.announced, 2);

    colour.colour = "red";
    extensions.resetAll();
    EXPECT_EQ(colour.colour, "");
    // Setting `colour` directly announces nothing. The third announcement comes from `resetAll`.
    EXPECT_EQ(colour.announced, 3);
}

// Partsets ------------------------------------------------------------------------------------

const PartsetInfo kModulation{"Modulation", "Voices", {{PluginProcess::kDetune, "Detune"}}, 10, 20};

TEST_F(ProgramDocumentsTest, APartsetHoldsItsParametersUnderTheirAttributeNames)
{
    set(P::kDetune, 0.25f);
    set(P::kStereo, 0.75f);
    // Stereo is stored as "Width", a name that belongs to this partset and not to the store. The
    // attributes follow the order of this list, so Width comes before Detune although its index is
    // higher.
    const PartsetInfo spread{"Spread", "", {{P::kStereo, "Width"}, {P::kDetune, "Detune"}}, 0, 0};
    EXPECT_EQ(documents.writePartset(spread, "Wide"),
              R"(<Partset Name="Wide" Version="1" Application="Velmora">)"
              R"(<Parameters Width="0.75" Detune="0.25"/></Partset>)");
}

TEST_F(ProgramDocumentsTest, APartsetChangesOnlyItsParametersAndReportsTheChanges)
{
    set(P::kDetune, 0.7f);
    // Saved at Detune 0.7. The store is then moved to 0.3, so applying the partset must report a
    // change from 0.3 to 0.7. Mix is set to 0.9 to show that a parameter outside the partset keeps
    // its value.
    const auto partset = documents.writePartset(kModulation, "Slow");
    set(P::kDetune, 0.3f);
    set(P::kMix, 0.9f);
    modified.clear();
    changer.calls.clear();

    auto changes = documents.applyPartset(*parseXml(partset), kModulation);
    ASSERT_TRUE(changes.has_value());
    EXPECT_FLOAT_EQ(store.getValue(P::kDetune), 0.7f);
    EXPECT_FLOAT_EQ(store.getValue(P::kMix), 0.9f);
    EXPECT_EQ(changer.calls, std::vector<int>{P::kDetune});
    ASSERT_EQ(changes->exposed.size(), 1u);
    EXPECT_EQ(changes->exposed[0].index, P::kDetune);
    EXPECT_FLOAT_EQ(changes->exposed[0].oldValue, 0.3f);
    EXPECT_FLOAT_EQ(changes->exposed[0].newValue, 0.7f);
    EXPECT_TRUE(changes->internal.empty());
    EXPECT_TRUE(modified.isSet()); // a partset is an edit of the program

    // Undoing the step brings the old value back; applying it again changes nothing.
    store.setValue(0, changes->exposed[0].index, changes->exposed[0].oldValue);
    EXPECT_FLOAT_EQ(store.getValue(P::kDetune), 0.3f);
    // The first call takes Detune from 0.3 back to 0.7, and the second finds it there already. The
    // second result holds a value with no changes in it, which is not the same as the missing
    // value that stands for a refusal.
    documents.applyPartset(*parseXml(partset), kModulation);
    EXPECT_TRUE(documents.applyPartset(*parseXml(partset), kModulation)->empty());

    // A missing attribute gives the default.
    changes = documents.applyPartset(*parseXml("<partset><Parameters/></partset>"), kModulation);
    ASSERT_TRUE(changes.has_value());
    EXPECT_FLOAT_EQ(store.getValue(P::kDetune), 0.15f);
}

TEST_F(ProgramDocumentsTest, APartsetOfAnotherRootOrANewerVersionIsNotApplied)
{
    set(P::kDetune, 0.3f);
    changer.calls.clear();
    // In turn: a wrong root, version 2 where the current one is 1, and no "Parameters" child. The
    // first two carry Detune 0.7, so a value that slipped through would show against the 0.3 in
    // the store.
    for (const auto* text : {R"(<Program><Parameters Detune="0.7"/></Program>)",
                             R"(<Partset Version="2"><Parameters Detune="0.7"/></Partset>)",
                             R"(<Partset Version="1"/>)"})
    {
        EXPECT_FALSE(documents.applyPartset(*parseXml(text), kModulation).has_value()) << text;
        EXPECT_TRUE(changer.calls.empty());
        EXPECT_FLOAT_EQ(store.getValue(P::kDetune), 0.3f);
    }
    // A refused partset is reported through the empty result alone. The alert sink is there, but
    // nothing is sent to it.
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(ProgramDocumentsTest, APartsetReportsTheObjectsItReplaced)
{
    declareShape();
    documents.applyDefaults();
    const PartsetInfo shaped{"Shaped", "", {{kShape, "Form"}, {P::kMix, "Mix"}}, 0, 0};
    store.setObjectValue(kShape, TextValue("triangle"));
    // As a meta parameter Mix goes to the second pass, while the object, whose kind is left as
    // declared, is set in the first.
    store.setKind(P::kMix, 1);
    const auto partset = documents.writePartset(shaped, "Tri");
    store.setObjectValue(kShape, TextValue("square"));
    set(P::kMix, 0.1f);
    changer.calls.clear();

    const auto changes = documents.applyPartset(*parseXml(partset), shaped);
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(changer.calls, (std::vector<int>{kShape, P::kMix})); // by pass, then list order
    EXPECT_EQ(shape(), "triangle");
    ASSERT_EQ(changes->internal.size(), 1u);
    EXPECT_EQ(changes->internal[0].index, kShape);
    // The change holds both objects, so the old one can still be read after the store has moved on
    // to "triangle". An undo step needs it.
    EXPECT_EQ(dynamic_cast<const TextValue&>(*changes->internal[0].oldValue).get(), "square");
    EXPECT_EQ(dynamic_cast<const TextValue&>(*changes->internal[0].newValue).get(), "triangle");
    ASSERT_EQ(changes->exposed.size(), 1u);
    // Mix was still at its default 0.5 when the partset was written, and was moved to 0.1
    // afterwards.
    EXPECT_FLOAT_EQ(changes->exposed[0].newValue, 0.5f);
}

} // namespace
} // namespace velmora::presets_test
