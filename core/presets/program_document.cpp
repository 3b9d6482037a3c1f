/*
 * Turns the parameter store into XML documents and sets it from them again. Writing walks the
 * store and gives a parameter at most one attribute; applying goes back through the parameter
 * changer, with defaults where the document has no usable value. The two directions are tied:
 * before a program is applied, the current state is written out and compared with the document, so
 * a change to the written form also changes what counts as unchanged. applyProgram looks at no
 * version itself and relies on validate having run on the same document, while applyPartset checks
 * the version on its own.
 */
#include "core/presets/program_document.h"

#include "base/xml/xml_text.h"
#include "core/interfaces/alert_sink.h"
#include "core/interfaces/parameter_changer.h"
#include "core/parameters/internal_parameter.h"
#include "core/parameters/numeric.h"
#include "core/parameters/parameter_manager.h"
#include "core/presets/document_names.h"
#include "core/presets/modified_flag.h"
#include "core/presets/partset_registry.h"
#include "core/presets/preset_attributes.h"
#include "core/presets/preset_extension_list.h"

#include <algorithm>
#include <charconv>

namespace velmora
{

namespace
{
/// Parameters are applied in passes by kind: plain parameters first, then meta parameters,
/// which may depend on them.
constexpr int kPasses = 2;

/// A float as the shortest text that reads back to it ("0.3", not "0.30000001192092896").
juce::String floatText(float value)
{
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    // The plain widening remains the result if to_chars fails.
    double shortest = value;
    if (error == std::errc())
        std::from_chars(digits, end, shortest);
    // Reading the short digits back as a double gives numberText the double nearest to 0.3, not
    // the float's own value widened to 0.300000011920929.
    return numberText(shortest);
}

/// A document's number as a normalised value; none when missing or not a finite number.
std::optional<float> readValue(const juce::XmlElement& element, const juce::String& attribute)
{
    // An empty name counts as a missing value, which lets programValue move on to its next source.
    if (attribute.isEmpty())
        return std::nullopt;
    const auto number = readNumber(element, attribute);
    if (!number)
        return std::nullopt;
    // Clamped while still a double, so 1e300 becomes 1 and never has to fit a float; -0.2 becomes
    // 0.
    return static_cast<float>(std::clamp(*number, 0.0, 1.0));
}

int versionOf(const juce::XmlElement& document)
{
    // A document without a version counts as version 0, so with a positive format version validate
    // treats it as an older one.
    return document.getIntAttribute("Version", 0);
}
} // namespace

// Services holds references and a plain pointer for the alerts, so the objects behind them must
// outlive this one.
ProgramDocuments::ProgramDocuments(Services services) : s_(std::move(services)) {}

// Writing -------------------------------------------------------------------------------------

void ProgramDocuments::writeParameter(juce::XmlElement& parameters, const juce::String& attribute,
                                      int index) const
{
    // A parameter without a name cannot be an XML attribute. It is left out here, and loading then
    // gives it its default.
    if (attribute.isEmpty())
        return;
    if (s_.parameters.isExposed(index))
        parameters.setAttribute(attribute, floatText(s_.parameters.getValue(index)));
    else if (s_.parameters.getObjectValue(index) != nullptr)
    {
        // getObjectValue returns the default object and only shows that there is one; the bytes
        // saved are those of the current object. An index that is neither exposed nor has an
        // object writes nothing.
        juce::MemoryBlock saved;
        s_.parameters.writeCurrentObjectValue(index, saved);
        // MemoryBlock has its own text form, a byte count and a dot before the data, so it must be
        // read back with fromBase64Encoding.
        parameters.setAttribute(attribute, saved.toBase64Encoding());
    }
}

std::unique_ptr<juce::XmlElement> ProgramDocuments::writeProgram() const
{
    auto program = std::make_unique<juce::XmlElement>("Program");
    program->setAttribute("Version", s_.formatVersion);
    program->setAttribute("Application", kApplicationName);
    program->setAttribute("Name", s_.attributes.getName());
    program->setAttribute("Author", s_.attributes.getAuthor());
    program->setAttribute("Notes", s_.attributes.getNotes());
    program->setAttribute("Tags", s_.attributes.getTags());

    auto& parameters = *program->createNewChildElement("Parameters");
    const int total = s_.parameters.getNumParameters() + s_.parameters.getNumInternalParameters();
    // Exposed and internal parameters share one index range, the exposed ones first. applyProgram
    // and applyDefaults split the range at the same place.
    for (int index = 0; index < total; ++index)
        writeParameter(parameters, s_.parameters.getName(index), index);

    s_.extensions.writeAll(*program);
    return program;
}

std::unique_ptr<juce::XmlElement>
ProgramDocuments::writeProgram(const MidiProgramTable& midiList) const
{
    auto program = writeProgram();
    // The parent element takes ownership of the child, hence the release.
    if (midiList.hasAnyId())
        program->addChildElement(createMidiProgramChangeList(midiList).release());
    return program;
}

juce::String ProgramDocuments::writePartset(const PartsetInfo& partset,
                                            const juce::String& name) const
{
    juce::XmlElement document("Partset");
    document.setAttribute("Name", name);
    document.setAttribute("Version", s_.formatVersion);
    document.setAttribute("Application", kApplicationName);
    auto& parameters = *document.createNewChildElement("Parameters");
    for (const auto& entry : partset.parameters)
        writeParameter(parameters, entry.attributeName, entry.index);
    return toDocumentText(document);
}

// Validation ----------------------------------------------------------------------------------

bool ProgramDocuments::validate(juce::XmlElement& document) const
{
    // Returns false with or without an alert sink, so a refusal never depends on whether it can be
    // shown.
    const auto warn = [this](const char* message)
    {
        if (s_.alerts != nullptr)
            s_.alerts->showWarning(message);
        return false;
    };
    if (document.getStringAttribute("Application") != kApplicationName)
        return warn("Preset could not be loaded because it was not created for Velmora.");
    const int version = versionOf(document);
    if (version > s_.formatVersion)
        return warn(
            "Preset could not be loaded because it was created with a newer version of Velmora.");
    // With format version 3, a document of version 4 is refused above, one of version 3 skips the
    // hook, and one of version 2 goes through it. The hook may rewrite the document in place, so
    // the caller must apply this same object afterwards.
    if (version < s_.formatVersion && s_.upgradePreset && !s_.upgradePreset(document))
        return warn("Velmora preset could not be loaded because the specified file does not "
                    "appear to contain valid program data.");
    return true;
}

// Applying ------------------------------------------------------------------------------------

float ProgramDocuments::programValue(const juce::XmlElement& parameters, int index) const
{
    if (const auto value = readValue(parameters, s_.parameters.getName(index)))
        return *value;
    // Also reached when the first name holds text that is not a number. When both names give a
    // value, the first one wins.
    if (const auto value = readValue(parameters, s_.parameters.getSecondName(index)))
        return *value;
    // Falling back to the default, not to the current value, keeps the previous program from
    // showing through a document that lacks the parameter.
    return s_.parameters.getDefaultValue(index);
}

std::unique_ptr<InternalParameter> ProgramDocuments::objectValue(const juce::XmlElement& parameters,
                                                                 const juce::String& attribute,
                                                                 int index) const
{
    const auto* defaultValue = s_.parameters.getObjectValue(index);
    if (defaultValue == nullptr)
        return nullptr;
    if (attribute.isNotEmpty() && parameters.hasAttribute(attribute))
    {
        // Bytes from which createObjectValue makes no object end the same way as bad text: with
        // the default.
        juce::MemoryBlock saved;
        // Text that is not base64 counts as missing.
        if (saved.fromBase64Encoding(parameters.getStringAttribute(attribute)))
            if (auto value = s_.parameters.createObjectValue(index, saved))
                return value;
    }
    // The store keeps its default object, so the caller gets a copy to own.
    return defaultValue->clone();
}

bool ProgramDocuments::holdsCurrentProgram(const juce::XmlElement& document) const
{
    // Works on a copy, because applyProgram still reads the list from the document after this
    // comparison.
    juce::XmlElement sound(document);
    sound.deleteAllChildElementsWithTagName("MIDIProgramChangeList");
    // Attributes may come in any order, but child elements must match in sequence and values must
    // match as text: "0.30" differs from a written "0.3". Version and Application are compared
    // too.
    return writeProgram()->isEquivalentTo(&sound, true);
}

ProgramApplication ProgramDocuments::applyProgram(const juce::XmlElement& document,
                                                  const juce::String& id,
                                                  MidiProgramTable& midiList, MidiListUse use,
                                                  const BeforeChange& beforeChange)
{
    ProgramApplication result;
    if (!document.getTagName().equalsIgnoreCase("Program"))
        return result;
    // Must be worked out before anything is set, since it compares the document with the live
    // state.
    const bool unchanged = holdsCurrentProgram(document);
    const auto* parameters = document.getChildByName("Parameters");
    // Refusing here, ahead of beforeChange, means that the caller does not suspend processing for
    // nothing. It also guarantees that parameters is not null in the branch that applies them.
    if (!unchanged && parameters == nullptr)
        return result;

    if (unchanged)
    {
        // The id passed in is not stored in this case, and the modified flag stays as it was.
        result.outcome = ProgramApplication::Outcome::unchanged;
    }
    else
    {
        if (beforeChange)
            beforeChange();
        // Attributes missing from the document become empty texts, so none of the former program's
        // survive.
        s_.attributes.setValues({.name = document.getStringAttribute("Name"),
                                 .author = document.getStringAttribute("Author"),
                                 .tags = document.getStringAttribute("Tags"),
                                 .notes = document.getStringAttribute("Notes"),
                                 .presetId = id});

        s_.extensions.readAll(document);

        const int exposed = s_.parameters.getNumParameters();
        const int total = exposed + s_.parameters.getNumInternalParameters();
        // Each pass covers exposed and internal parameters before the next begins, so a meta
        // parameter of either sort finds all plain ones set. A kind other than 0 or 1 would be
        // matched by neither pass.
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (int index = 0; index < exposed; ++index)
                if (s_.parameters.getKind(index) == pass)
                    s_.changer.setValueAtOffset(index, 0, programValue(*parameters, index));
            // Internal parameters are looked up by their first name only. One without an object
            // gives null and is left alone.
            for (int index = exposed; index < total; ++index)
                if (s_.parameters.getKind(index) == pass)
                    if (const auto value =
                            objectValue(*parameters, s_.parameters.getName(index), index))
                        s_.changer.setObjectValue(index, *value);
        }
        result.outcome = ProgramApplication::Outcome::applied;
    }

    // The text is returned whatever the use, even when the table itself is to be left alone.
    if (const auto* list = document.getChildByName("MIDIProgramChangeList"))
        result.midiListText = toDocumentText(*list);
    // Under replace, the reader is called even with an empty text; under readIfPresent, an empty
    // text leaves the table as it is.
    if (use == MidiListUse::replace ||
        (use == MidiListUse::readIfPresent && result.midiListText.isNotEmpty()))
        result.midiList = readMidiProgramChangeList(result.midiListText, midiList);

    // Comes last, so that a flag raised by the changes above does not stay set.
    if (result.outcome == ProgramApplication::Outcome::applied)
        s_.modified.clear();
    return result;
}

std::optional<PartsetChanges> ProgramDocuments::applyPartset(const juce::XmlElement& document,
                                                             const PartsetInfo& partset)
{
    if (!document.getTagName().equalsIgnoreCase("Partset"))
        return std::nullopt;
    const auto* parameters = document.getChildByName("Parameters");
    // Older partsets are applied as they are; the upgrade hook is not called for them.
    if (parameters == nullptr || versionOf(document) > s_.formatVersion)
        return std::nullopt;

    PartsetChanges changes;
    for (int pass = 0; pass < kPasses; ++pass)
        for (const auto& [index, attribute] : partset.parameters)
        {
            // An entry whose index the store does not have is passed over and leaves no change
            // record.
            if (!s_.parameters.hasParameter(index) || s_.parameters.getKind(index) != pass)
                continue;
            if (s_.parameters.isExposed(index))
            {
                // Read just before the set, so for a kind 1 parameter this is the value after all
                // of pass 0.
                const float oldValue = s_.parameters.getValue(index);
                const float newValue = readValue(*parameters, attribute)
                                           .value_or(s_.parameters.getDefaultValue(index));
                if (!floatsEqual(oldValue, newValue))
                    changes.exposed.push_back({index, oldValue, newValue});
                // Set even when the value is equal; only the undo record is left out.
                s_.changer.setValueAtOffset(index, 0, newValue);
            }
            else if (auto value = objectValue(*parameters, attribute, index))
            {
                // Shared, because the undo record keeps the object after this function is done
                // with it.
                std::shared_ptr<const InternalParameter> newValue = std::move(value);
                auto oldValue = s_.parameters.getCurrentObjectValue(index);
                // The old object is compared before it is moved into the record. The new one is
                // copied there, since it is still needed for the set below.
                if (oldValue == nullptr || !oldValue->equals(*newValue))
                    changes.internal.push_back({index, std::move(oldValue), newValue});
                s_.changer.setObjectValue(index, *newValue);
            }
        }
    return changes;
}

// Touches parameter values only: attributes, extensions and the modified flag are not set here.
void ProgramDocuments::applyDefaults()
{
    const int exposed = s_.parameters.getNumParameters();
    const int total = exposed + s_.parameters.getNumInternalParameters();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        for (int index = 0; index < exposed; ++index)
            if (s_.parameters.getKind(index) == pass)
                s_.changer.setValueAtOffset(index, 0, s_.parameters.getDefaultValue(index));
        for (int index = exposed; index < total; ++index)
            if (s_.parameters.getKind(index) == pass)
                if (const auto* defaultValue = s_.parameters.getObjectValue(index))
                    s_.changer.setObjectValue(index, *defaultValue);
    }
}

} // namespace velmora
