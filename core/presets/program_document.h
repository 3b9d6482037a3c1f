#pragma once

#include "core/presets/midi_program_table.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora
{

class AlertSink;
class InternalParameter;
class ModifiedFlag;
class ParameterChanger;
class ParameterManager;
class PresetAttributes;
class PresetExtensionList;
struct PartsetInfo;

/// What applying a program does with the document's "MIDIProgramChangeList".
enum class MidiListUse
{
    /// The table is left alone (auditions, A/B, MIDI program changes).
    ignore,
    /// The list is read into the table when the document carries one.
    readIfPresent,
    /// As readIfPresent, and a document without a list empties the table: a host's state
    /// always carries the table it had.
    replace
};

/// Runs once, right before a load changes the program (its attributes or first value), so that
/// the caller suspends processing only for a load that changes something.
using BeforeChange = std::function<void()>;

/// The outcome of applying a program document.
struct ProgramApplication
{
    enum class Outcome
    {
        /// Not a "Program", or no "Parameters": nothing was changed.
        refused,
        /// The document holds the current program: nothing was changed (but its list may have
        /// been read into the table).
        unchanged,
        /// Parameters, attributes and extensions were set and the modified flag cleared.
        applied
    };

    Outcome outcome = Outcome::refused;
    /// When not refused: the document's "MIDIProgramChangeList" as one-line text, empty when it
    /// has none.
    juce::String midiListText;
    /// When the list was read into the table; its changed entries must drop their loaded
    /// programs.
    std::optional<MidiListReading> midiList;

    bool succeeded() const noexcept { return outcome != Outcome::refused; }
};

/// The changes a partset made, in the order made, for one undo step. Values are normalised.
struct PartsetChanges
{
    struct Exposed
    {
        int index;
        float oldValue;
        float newValue;
    };
    struct Internal
    {
        int index;
        std::shared_ptr<const InternalParameter> oldValue;
        std::shared_ptr<const InternalParameter> newValue;
    };

    std::vector<Exposed> exposed;
    std::vector<Internal> internal;

    bool empty() const noexcept { return exposed.empty() && internal.empty(); }
};

/// Program and partset documents: written from the parameter store, validated, and applied
/// through the parameter changer. The preset library model owns one and calls it under its
/// lock.
///
/// Program document: root "Program" with "Version" (written first), "Application", "Name",
/// "Author", "Notes", "Tags"; a child "Parameters" with one attribute per parameter, named by
/// the parameter (exposed: the normalised value; internal: the saved object in JUCE's base64
/// text); one child per preset extension that writes something; and, when asked for and some
/// entry names a preset, the "MIDIProgramChangeList". Partset document: root "Partset" with
/// "Name", "Version", "Application" and a "Parameters" child holding the partset's
/// parameters under their attribute names.
///
/// Parameters are applied in two passes, kind 0 then kind 1. Numbers are written with a "."
/// under any locale. Message thread.
class ProgramDocuments
{
public:
    struct Services
    {
        ParameterManager& parameters;
        ParameterChanger& changer;
        PresetAttributes& attributes;
        PresetExtensionList& extensions;
        ModifiedFlag& modified;
        /// Written into documents; documents of a higher version are refused.
        int formatVersion = 1;
        /// Shows the validation warnings; null shows nothing.
        AlertSink* alerts = nullptr;
        /// The process object's upgrade of a document of a lower version; false refuses it.
        /// Empty accepts every older document.
        std::function<bool(juce::XmlElement&)> upgradePreset;
    };

    explicit ProgramDocuments(Services services);

    /// The program document of the current state, without the MIDI list.
    std::unique_ptr<juce::XmlElement> writeProgram() const;
    /// The same with `midiList`'s "MIDIProgramChangeList" when any of its entries has an id.
    std::unique_ptr<juce::XmlElement> writeProgram(const MidiProgramTable& midiList) const;
    /// The partset document of the current values, named `name`.
    juce::String writePartset(const PartsetInfo& partset, const juce::String& name) const;

    /// Whether the document may be applied: made for this product, of this format version or
    /// an older one that the upgrade hook accepts (and may change). Shows a warning otherwise.
    bool validate(juce::XmlElement& document) const;

    /// Applies a validated program document under `id`, unless it holds the current program
    /// already (its MIDI list left out of the comparison: the list is the table's, not the
    /// sound's). `midiList` is the model's table, and `use` says whether the document's list is
    /// read into it, changed program or not. `beforeChange` runs before anything is set.
    ProgramApplication applyProgram(const juce::XmlElement& document, const juce::String& id,
                                    MidiProgramTable& midiList, MidiListUse use,
                                    const BeforeChange& beforeChange = {});

    /// Whether the document holds the current program: the same attributes, parameters and
    /// extensions; a "MIDIProgramChangeList" in it is not compared.
    bool holdsCurrentProgram(const juce::XmlElement& document) const;

    /// Applies a partset document's values to the partset's parameters, each missing value
    /// giving the default, and returns the changes for one undo step. None, with nothing
    /// changed, for another root, no "Parameters", or a version above the format version.
    std::optional<PartsetChanges> applyPartset(const juce::XmlElement& document,
                                               const PartsetInfo& partset);

    /// Sets every parameter to its default, in the two passes.
    void applyDefaults();

private:
    void writeParameter(juce::XmlElement& parameters, const juce::String& attribute,
                        int index) const;
    /// The value a program document gives an exposed parameter: its name's attribute, its
    /// second name's, or its default.
    float programValue(const juce::XmlElement& parameters, int index) const;
    /// The object a document attribute gives an internal parameter, or a copy of its default;
    /// null when the parameter has no object.
    std::unique_ptr<InternalParameter> objectValue(const juce::XmlElement& parameters,
                                                   const juce::String& attribute, int index) const;

    Services s_;
};

} // namespace velmora
