/*
 * Presents a JUCE processor to an Audio Unit host, with parameter values in the display units that
 * the processor's AUExtensions works in. The parameter methods turn the host's id into a checked
 * index through parameterIndex, then pass that index to extensions_. Descriptions are assembled
 * from both the JUCE parameter and the extensions, with small helpers translating labels, scaling
 * names and text. State passes through the class info dictionary as one entry, whose bytes come
 * from FormatInstance.
 */
#include "plugin/au/juce_au.h"

#include "plugin/au/au_plugin_core.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::au
{

namespace
{

/// A text as the host's ASCII strings hold it; none when it has other characters.
std::optional<std::string> asciiText(const juce::String& text)
{
    std::string bytes = text.toStdString();
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and pass the test.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7f)
            return std::nullopt;
    return bytes;
}

/// `text` in UTF-8, cut to fit `field` whole characters and zero-terminated.
void copyName(const juce::String& text, std::array<char, 52>& field)
{
    const std::string bytes = text.toStdString();
    // One byte is kept for the terminator, so at most 51 bytes are copied. With a three-byte
    // character at bytes 50 to 52 of a longer name, length starts at 51, byte 51 is a continuation
    // byte, and the loop steps back to 50, dropping the whole character.
    std::size_t length = std::min(bytes.size(), field.size() - 1);
    // Never end inside a character: continuation bytes are 10xxxxxx.
    if (length < bytes.size())
        while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xc0) == 0x80)
            --length;
    field.fill('\0');
    std::copy_n(bytes.begin(), length, field.begin());
}

// The name must match exactly, case included. An unlisted scaling gives 0, which changes nothing
// when combined with the other flags.
std::uint32_t displayFlag(const juce::String& scaling)
{
    static const std::pair<const char*, std::uint32_t> flags[] = {
        {"squared", flag::kDisplaySquareRoot},
        {"squareroot", flag::kDisplaySquared},
        {"cubed", flag::kDisplayCubeRoot},
        {"cuberoot", flag::kDisplayCubed},
        {"logarithm", flag::kDisplayLogarithmic}};
    for (const auto& [name, bit] : flags)
        if (scaling == name)
            return bit;
    return 0;
}

/// The unit of a label, compared exactly; customUnit for any other non-empty label.
Unit unitOf(const juce::String& label)
{
    static const std::pair<const char*, Unit> units[] = {{"Hertz", Unit::hertz},
                                                         {"Hz", Unit::hertz},
                                                         {"%", Unit::percent},
                                                         {"Cents", Unit::cents},
                                                         {"cents", Unit::cents},
                                                         {"st", Unit::relativeSemitones},
                                                         {"semitones", Unit::relativeSemitones},
                                                         {"ms", Unit::milliseconds},
                                                         {"dB", Unit::decibels},
                                                         {"beats", Unit::beats},
                                                         {"bpm", Unit::beatsPerMinute}};
    // Tested before the table, since an empty label would otherwise fall through to customUnit.
    if (label.isEmpty())
        return Unit::generic;
    for (const auto& [name, unit] : units)
        if (label == name) // case matters
            return unit;
    return Unit::customUnit;
}

} // namespace

// The base class has made the processor by the time the cast runs. extensions_ points into that
// processor and owns nothing; it is null when the processor does not implement AUExtensions.
JuceAU::JuceAU()
    : FormatInstance(kAudioUnitFormat), extensions_(dynamic_cast<AUExtensions*>(&processor()))
{
}

std::optional<int> JuceAU::parameterIndex(ParameterId id)
{
    // This is the guard for every use of extensions_: without extensions no id yields an index, so
    // callers that check the result never dereference null.
    if (extensions_ == nullptr)
        return std::nullopt;
    // Compared unsigned: a large id must not pass as a negative index.
    const auto count = static_cast<ParameterId>(processor().getParameters().size());
    if (id >= count)
        return std::nullopt;
    return static_cast<int>(id);
}

Status JuceAU::otherScope(Scope scope)
{
    // The input and output scopes hold no parameters; no other scope exists.
    return scope == Scope::input || scope == Scope::output ? kInvalidParameter : kInvalidScope;
}

Status JuceAU::GetParameterInfo(Scope scope, ParameterId id, ParameterInfo& info)
{
    // Unlike GetParameter and SetParameter, any scope but the global one answers kInvalidParameter
    // here, and info stays untouched on that path.
    const std::optional<int> index = parameterIndex(id);
    if (scope != Scope::global || !index)
        return kInvalidParameter;
    juce::AudioProcessorParameter& parameter = *processor().getParameters()[*index];

    // Start from defaults, so that nothing from the host's earlier use of the structure, such as
    // an old unitName, survives the early return below.
    info = {};
    info.flags = flag::kIsReadable | flag::kIsWritable | flag::kHasCFNameString;
    const juce::String name = parameter.getName(1024);
    if (name.isEmpty() || !parameter.isAutomatable())
        info.flags |= flag::kNonRealTime;
    if (parameter.isMetaParameter())
        info.flags |= flag::kIsGlobalMeta;
    info.cfName = name.toStdString();
    info.flags |= flag::kCFNameRelease;
    // The fixed field may hold a shortened name, while cfName above keeps all the text that
    // getName returned.
    copyName(name, info.name);

    info.minValue = extensions_->getMinimum(*index);
    info.maxValue = extensions_->getMaximum(*index);
    info.defaultValue = extensions_->getDefaultValue(*index);

    const juce::String scaling = extensions_->getScalingName(*index);
    // An enumerated parameter is finished here: it gets no display flag, and its unit label is
    // never read.
    if (scaling == "enum")
    {
        info.unit = Unit::indexed;
        return kNoError;
    }
    info.flags |= displayFlag(scaling);

    const juce::String label = extensions_->getUnitLabel(*index);
    info.unit = unitOf(label);
    // A label with non-ASCII characters leaves unitName empty while the unit remains customUnit.
    if (info.unit == Unit::customUnit)
        info.unitName = asciiText(label);
    return kNoError;
}

Status JuceAU::GetParameter(ParameterId id, Scope scope, Element, float& value)
{
    if (scope != Scope::global)
        return otherScope(scope);
    const std::optional<int> index = parameterIndex(id);
    if (!index)
        return kInvalidParameter;
    value = extensions_->getDisplayValue(*index);
    return kNoError;
}

Status JuceAU::SetParameter(ParameterId id, Scope scope, Element, float value,
                            std::uint32_t /*bufferOffset: the value applies from frame 0*/)
{
    if (scope != Scope::global)
        return otherScope(scope);
    const std::optional<int> index = parameterIndex(id);
    if (!index)
        return kInvalidParameter;
    // The value goes on in display units as the host gave it; no range check is made here.
    extensions_->setDisplayValue(*index, value);
    return kNoError;
}

Status JuceAU::GetParameterValueStrings(Scope, ParameterId id, std::vector<std::string>* strings)
{
    if (strings == nullptr)
        return kNoError;
    const std::optional<int> index = parameterIndex(id);
    if (!index)
        return kInvalidParameter;
    const float minimum = extensions_->getMinimum(*index);
    const float maximum = extensions_->getMaximum(*index);
    // Converting NaN or infinity to int is undefined, so such ranges are refused before the casts.
    // The host's vector is still unchanged at this point.
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return kInvalidParameter;
    // Truncation goes towards zero: a range of 0.0 to 3.9 gives steps 0 to 3, hence four strings.
    const auto first = static_cast<int>(std::trunc(minimum));
    const auto last = static_cast<int>(std::trunc(maximum));
    strings->clear();
    // With last below first the difference is negative and would become a huge size, making
    // reserve throw. Such a range simply answers an empty list.
    if (last >= first)
        strings->reserve(static_cast<std::size_t>(last - first) + 1);
    // Text that is not ASCII becomes an empty string rather than being skipped, so that entry i
    // still belongs to step first + i.
    for (int step = first; step <= last; ++step)
        strings->push_back(asciiText(extensions_->getStepText(*index, step)).value_or(""));
    return kNoError;
}

Status JuceAU::saveState(ClassInfo& classInfo)
{
    // Replaces only this key; other entries already in the dictionary stay.
    classInfo[kPluginStateKey] = FormatInstance::saveState();
    return kNoError;
}

Status JuceAU::restoreState(const ClassInfo& classInfo)
{
    const auto state = classInfo.find(kPluginStateKey);
    // A dictionary without the key counts as success and leaves the processor's state as it was.
    if (state == classInfo.end())
        return kNoError;
    return FormatInstance::restoreState(state->second) ? kNoError : kInvalidProperty;
}

} // namespace velmora::au
