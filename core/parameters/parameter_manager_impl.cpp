/*
 * Keeps one record per parameter index and carries value changes to the process, the modified flag
 * and the broadcaster. A normalised value enters through setValue, which clamps it and drops
 * repeats; store writes it to the record, and notify scales and sends it. Linked parameters are
 * then updated by propagate, which goes through store as well. Internal objects take a parallel
 * path through setObjectValue, where a version counter lets pollers notice a replacement.
 * setParameterCount has to run before the other declaring calls, because they ignore indices that
 * are not declared yet.
 */
#include "core/parameters/parameter_manager_impl.h"

#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/parameters/numeric.h"
#include "core/presets/modified_flag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace velmora
{

namespace
{
// Relies on the order of the ScalingKind enumerators: the continuous curves must stay contiguous
// from linear to cubeRoot, with "null" and "enum" outside that range.
bool isContinuous(ScalingKind kind)
{
    return kind >= ScalingKind::linear && kind <= ScalingKind::cubeRoot;
}

// The same range extended by the enumeration kind. "null" has to stay outside it, or parameters
// without an engine scaling would be sent.
bool sendsToProcess(ScalingKind kind)
{
    return kind >= ScalingKind::linear && kind <= ScalingKind::enumeration;
}

/// The engine step of x when the engine scaling is "enum".
int engineStep(const ParameterRecord& record, float x)
{
    // The truncated engine maximum is the highest step number, so 7 and 7.9 both pass 7; engineMin
    // plays no part.
    return enumStep(x, truncateToInt(record.engineMax.load()));
}

/// A parsed number as a float, out-of-range magnitudes becoming infinities.
float toFloat(double value)
{
    // Converting a double beyond the float range is undefined behaviour, so such values are
    // settled before the cast: 1e50 becomes infinity. A NaN fails both comparisons and passes
    // through as NaN.
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
} // namespace

ParameterManagerImpl::ParameterManagerImpl(AsyncBroadcaster& parameterBroadcaster,
                                           ParameterManagerOwner& owner, ModifiedFlag& modifiedFlag)
    : parameterBroadcaster_(parameterBroadcaster), owner_(owner), modifiedFlag_(modifiedFlag)
{
}

ParameterManagerImpl::~ParameterManagerImpl() = default;

ParameterRecord* ParameterManagerImpl::find(int index)
{
    // The vector holds pointers to the records, so a record stays at its address when
    // setParameterCount resizes the vector and keeps its index.
    return hasParameter(index) ? records_[static_cast<size_t>(index)].get() : nullptr;
}

const ParameterRecord* ParameterManagerImpl::find(int index) const
{
    return hasParameter(index) ? records_[static_cast<size_t>(index)].get() : nullptr;
}

ParameterRecord* ParameterManagerImpl::findExposed(int index)
{
    // Also null for internal indices, which is how the scaling, display and default setters come
    // to ignore them.
    return isExposed(index) ? records_[static_cast<size_t>(index)].get() : nullptr;
}

const ParameterRecord* ParameterManagerImpl::findExposed(int index) const
{
    return isExposed(index) ? records_[static_cast<size_t>(index)].get() : nullptr;
}

const ObjectValueHolder* ParameterManagerImpl::findObject(int index) const
{
    const auto* record = find(index);
    // Null in two cases: the index is undeclared, or no prototype was set for it.
    return record != nullptr ? record->objectValue.get() : nullptr;
}

// Declaration ---------------------------------------------------------------------------------

bool ParameterManagerImpl::setParameterCount(int exposed, int internal)
{
    // Added in 64 bits, since two valid int counts can overflow an int: 2147483647 + 1 must be
    // refused here, not wrap to a negative total.
    const auto total = static_cast<std::int64_t>(exposed) + internal;
    if (exposed < 0 || internal < 0 || total > std::numeric_limits<int>::max())
        return false;
    const auto kept = std::min(records_.size(), static_cast<size_t>(total));
    records_.resize(static_cast<size_t>(total));
    // resize fills new slots with null pointers; each gets a record here so that find can return
    // null for undeclared indices only. Records stay with their absolute index: going from 4
    // exposed and 2 internal to 6 and 0 turns records 4 and 5 into exposed ones with their
    // contents intact.
    for (auto i = kept; i < records_.size(); ++i)
        records_[i] = std::make_unique<ParameterRecord>();
    exposedCount_ = exposed;
    internalCount_ = internal;
    totalCount_ = static_cast<int>(total);
    return true;
}

void ParameterManagerImpl::setName(int index, const juce::String& name, int number)
{
    if (auto* record = find(index))
        record->name = number >= 0 ? name + juce::String(number) : name;
}

void ParameterManagerImpl::setSecondName(int index, const juce::String& name)
{
    if (auto* record = find(index))
        record->secondName = name;
}

void ParameterManagerImpl::setEngineScaling(int index, ScalingKind kind, float min, float max)
{
    if (auto* record = findExposed(index))
    {
        record->engineKind = kind;
        record->engineMin = min;
        record->engineMax = max;
    }
}

void ParameterManagerImpl::setDisplayScaling(int index, ScalingKind kind, int decimals,
                                             const juce::String& unitLabel, float min, float max)
{
    if (auto* record = findExposed(index))
    {
        record->displayKind = kind;
        record->decimals = decimals;
        record->unitLabel = unitLabel;
        record->displayMin = min;
        record->displayMax = max;
    }
}

void ParameterManagerImpl::setDisplayOption(int index, DisplayOption option)
{
    if (auto* record = findExposed(index))
        record->displayOption = option;
}

void ParameterManagerImpl::setDefaultValue(int index, float normalised)
{
    auto* record = findExposed(index);
    if (record != nullptr && std::isfinite(normalised))
        record->defaultValue = normalised;
}

void ParameterManagerImpl::setDefaultStep(int index, int step)
{
    // Needs the engine scaling to be set first, as it divides by that maximum: step 2 of a maximum
    // of 4 gives 0.5. A maximum of 0 yields an infinity or NaN, which setDefaultValue drops.
    if (const auto* record = findExposed(index))
        setDefaultValue(index, static_cast<float>(step) / record->engineMax.load());
}

void ParameterManagerImpl::setObjectValuePrototype(int index, const InternalParameter& prototype)
{
    // A second call replaces the whole holder, so a raw pointer obtained earlier from
    // getObjectValue no longer points to a live object.
    if (auto* record = find(index))
        record->objectValue = std::make_unique<ObjectValueHolder>(prototype);
}

int ParameterManagerImpl::getKind(int index) const
{
    const auto* record = find(index);
    return record != nullptr ? record->kind : 0;
}

void ParameterManagerImpl::setKind(int index, int kind)
{
    if (auto* record = find(index))
        record->kind = kind;
}

void ParameterManagerImpl::setDescription(int index, const juce::String& description)
{
    if (auto* record = find(index))
        record->description = description;
}

void ParameterManagerImpl::setMembership(int index, MembershipKey key)
{
    // emplace leaves an existing entry alone, where operator[] would remap the key.
    if (hasParameter(index))
        memberships_.emplace(key, index);
}

// Link groups ---------------------------------------------------------------------------------

int ParameterManagerImpl::addLinkGroup(bool syncOnLink, std::vector<int> members)
{
    const auto group = static_cast<int>(linkGroups_.size());
    // Undeclared indices go first, so the loop below can dereference find without a test.
    std::erase_if(members, [this](int index) { return !hasParameter(index); });
    // A record remembers one group number. If a parameter is listed in several groups, the last
    // one added is the group that setValue propagates to.
    for (const int index : members)
        find(index)->linkGroup = group;
    linkGroups_.push_back({syncOnLink, std::move(members)});
    return group;
}

void ParameterManagerImpl::linkGroup(int group)
{
    if (group < 0 || group >= static_cast<int>(linkGroups_.size()))
        return;
    const auto& linkGroup = linkGroups_[static_cast<size_t>(group)];
    // All members are marked before any value is copied; members that a smaller parameter count
    // has dropped are skipped.
    for (const int index : linkGroup.members)
        if (auto* member = find(index))
            member->linked = true;
    if (!linkGroup.syncOnLink || linkGroup.members.empty())
        return;
    // The first member is in the list as well, but propagate skips it when its value has already
    // been set, because it equals itself.
    if (const auto* first = find(linkGroup.members.front()))
        propagate(0, group, first->value.load());
}

void ParameterManagerImpl::unlinkGroup(int group)
{
    if (group < 0 || group >= static_cast<int>(linkGroups_.size()))
        return;
    // Ends the propagation only; the members keep the values they have now.
    for (const int index : linkGroups_[static_cast<size_t>(group)].members)
        if (auto* member = find(index))
            member->linked = false;
}

// Brings each member of a group to x, skipping those for which nothing would change. It calls
// store, not setValue: setValue would propagate again for each linked member.
void ParameterManagerImpl::propagate(int sampleOffset, int group, float x)
{
    if (group < 0 || group >= static_cast<int>(linkGroups_.size()))
        return;
    for (const int index : linkGroups_[static_cast<size_t>(group)].members)
    {
        auto* found = find(index);
        if (found == nullptr)
            continue; // dropped by a later, smaller parameter count
        auto& member = *found;
        const float stored = member.value.load();
        // Equality counts only once a value has been set. A fresh record holds 0 without the
        // process having been told, so a first 0 still has to go out.
        if (member.valueSet.load() && floatsEqual(stored, x))
            continue;
        // A member already on the step of x keeps its own normalised value, unlike in setValue,
        // where the new value is kept.
        if (member.engineKind.load() == ScalingKind::enumeration &&
            engineStep(member, stored) == engineStep(member, x))
            continue;
        store(sampleOffset, index, member, x);
    }
}

// Values --------------------------------------------------------------------------------------

void ParameterManagerImpl::setValue(int sampleOffset, int index, float normalised)
{
    auto* record = find(index);
    // This test must come before the clamp, which would turn an infinity into 0 or 1 and let a NaN
    // through.
    if (record == nullptr || !std::isfinite(normalised))
        return;
    const float x = std::clamp(normalised, 0.0f, 1.0f);
    // Skipped for the first value of a record, which is therefore sent even when it equals the
    // initial 0.
    if (record->valueSet.load())
    {
        const float stored = record->value.load();
        const bool equal = floatsEqual(stored, x);
        if (!equal && record->engineKind.load() == ScalingKind::enumeration)
        {
            // A move within the same step is kept but not sent.
            if (engineStep(*record, stored) == engineStep(*record, x))
            {
                // Returning here also leaves out the modified flag, the broadcaster and the linked
                // members.
                record->value = x;
                return;
            }
        }
        else if (equal)
            return;
    }
    // Stored before propagating: this index is normally a member of the group itself, and
    // propagate passes over it because its value already equals x.
    store(sampleOffset, index, *record, x);
    if (record->linked.load())
        propagate(sampleOffset, record->linkGroup, x);
}

// Writes the value before notifying, so that a receiver reading the parameter back gets the new
// one. It makes no check of its own; callers have already clamped x and filtered repeats.
void ParameterManagerImpl::store(int sampleOffset, int index, ParameterRecord& record, float x)
{
    record.valueSet = true;
    record.value = x;
    notify(sampleOffset, index, record, x);
}

void ParameterManagerImpl::notify(int sampleOffset, int index, const ParameterRecord& record,
                                  float x)
{
    // Only sending depends on the scaling kind. A parameter with a "null" engine scaling still
    // marks the program modified and raises the broadcaster.
    const auto kind = record.engineKind.load();
    if (sendsToProcess(kind))
        owner_.forwardParameterToProcess(
            index, sampleOffset,
            scaleNormalised(kind, x, record.engineMin.load(), record.engineMax.load()));
    modifiedFlag_.set();
    parameterBroadcaster_.raise();
}

void ParameterManagerImpl::resendValue(int index, ScalingKind kind, float min, float max)
{
    // The scaling has to change first, because notify reads it from the record. Calling notify
    // directly bypasses the repeat check in setValue, which would drop an unchanged value, and
    // leaves linked members alone.
    setEngineScaling(index, kind, min, max);
    if (const auto* record = findExposed(index))
        notify(0, index, *record, record->value.load());
}

juce::String ParameterManagerImpl::getName(int index) const
{
    const auto* record = find(index);
    return record != nullptr ? record->name : juce::String();
}

juce::String ParameterManagerImpl::getSecondName(int index) const
{
    const auto* record = find(index);
    return record != nullptr ? record->secondName : juce::String();
}

float ParameterManagerImpl::getValue(int index) const
{
    const auto* record = find(index);
    return record != nullptr ? record->value.load() : 0.0f;
}

float ParameterManagerImpl::getDefaultValue(int index) const
{
    const auto* record = findExposed(index);
    return record != nullptr ? record->defaultValue : 0.0f;
}

bool ParameterManagerImpl::isAtDefault(int index) const
{
    const auto* record = find(index);
    // False for an undeclared index, whereas isObjectAtDefault answers true when there is no
    // object.
    return record != nullptr && floatsEqual(record->value.load(), record->defaultValue);
}

float ParameterManagerImpl::getDisplayValue(int index) const
{
    const auto* record = findExposed(index);
    if (record == nullptr)
        return 0.0f;
    // Uses the display range and curve, which are independent of the engine's: one stored value
    // can be shown and sent as different numbers.
    return scaleNormalised(record->displayKind, record->value.load(), record->displayMin,
                           record->displayMax);
}

float ParameterManagerImpl::getDefaultDisplayValue(int index) const
{
    const auto* record = findExposed(index);
    if (record == nullptr)
        return 0.0f;
    return scaleNormalised(record->displayKind, record->defaultValue, record->displayMin,
                           record->displayMax);
}

void ParameterManagerImpl::setDisplayValue(int sampleOffset, int index, float displayValue)
{
    const auto* record = findExposed(index);
    if (record == nullptr || !std::isfinite(displayValue))
        return;
    // First the position within the display range as a straight line, limited to 0..1 so that the
    // inverse curve gets no input outside its range. With a range of -60 to 0, a value of -15
    // gives 0.75, and a linear scaling leaves it there.
    float x = std::clamp(linearToNormalised(displayValue, record->displayMin, record->displayMax),
                         0.0f, 1.0f);
    // The inverse curve over 0..1; "enum" and the other kinds map the display range linearly.
    if (isContinuous(record->displayKind))
        x = normaliseScaled(record->displayKind, x, 0.0f, 1.0f);
    // Going through setValue applies the repeat check, the notification and the linking as for a
    // normalised value.
    setValue(sampleOffset, index, x);
}

float ParameterManagerImpl::getDisplayMinimum(int index) const
{
    const auto* record = findExposed(index);
    return record != nullptr ? record->displayMin : 0.0f;
}

float ParameterManagerImpl::getDisplayMaximum(int index) const
{
    const auto* record = findExposed(index);
    return record != nullptr ? record->displayMax : 0.0f;
}

juce::String ParameterManagerImpl::getUnitLabel(int index) const
{
    const auto* record = find(index);
    return record != nullptr ? record->unitLabel : juce::String();
}

juce::String ParameterManagerImpl::getDisplayScalingName(int index) const
{
    const auto* record = findExposed(index);
    return record != nullptr ? scalingName(record->displayKind) : juce::String();
}

int ParameterManagerImpl::getNumSteps(int index) const
{
    const auto* record = findExposed(index);
    if (record == nullptr || record->displayKind != ScalingKind::enumeration)
        return 0;
    // Both ends count as steps: a range of 0 to 3 has a span of 3 and 4 steps. The cap keeps the +
    // 1 from overflowing when the span is the largest int.
    const int span = truncateToInt(record->displayMax - record->displayMin);
    return std::min(span, std::numeric_limits<int>::max() - 1) + 1;
}

juce::String ParameterManagerImpl::getText(int index) const
{
    const auto* record = findExposed(index);
    return record != nullptr ? getTextOf(index, record->value.load()) : juce::String();
}

juce::String ParameterManagerImpl::getTextOf(int index, float normalised) const
{
    const auto* record = findExposed(index);
    // NaN is refused because clamp would return it unchanged; infinities are fine and clamp to 0
    // or 1.
    if (record == nullptr || std::isnan(normalised))
        return {};
    const float x = std::clamp(normalised, 0.0f, 1.0f);
    // An "enum" scaling takes its text from the owner whatever the display option says, and the
    // step is chosen by displayMax alone.
    if (record->displayKind == ScalingKind::enumeration)
        return owner_.getStepText(index, enumStep(x, truncateToInt(record->displayMax)));

    const float d = scaleNormalised(record->displayKind, x, record->displayMin, record->displayMax);
    switch (record->displayOption)
    {
    case DisplayOption::numberAndUnit:
        return roundToDecimals(d, record->decimals) + record->unitLabel;
    case DisplayOption::stepText:
        return owner_.getStepText(index, truncateToInt(d));
    case DisplayOption::valueText:
        return owner_.getTextForValue(index, d);
    }
    // Reached only when the stored option matches none of the cases.
    return {};
}

float ParameterManagerImpl::textToValue(int index, const juce::String& text) const
{
    const auto* record = find(index);
    if (record == nullptr)
        return 0.0f;
    // Read once, so that each fallback below refers to the same value even if another thread sets
    // the parameter meanwhile.
    const float current = record->value.load();
    float result = current;
    if (isContinuous(record->displayKind))
    {
        // The leading number; trailing text such as a unit is ignored, no number reads as 0.
        const float typed = toFloat(text.getDoubleValue());
        result =
            normaliseScaled(record->displayKind, typed, record->displayMin, record->displayMax);
    }
    else if (record->displayKind == ScalingKind::enumeration)
    {
        const float matched = matchStepText(index, *record, text);
        // Negated so that a NaN from a single-step parameter gets through as well as a real match;
        // the isnan test below then restores the current value. The -1 for no match is left out
        // here and has the same effect.
        if (!(matched < 0.0f))
            result = matched;
    }
    // Also needed before the clamp, which does not remove a NaN. Infinite results are kept and end
    // at 0 or 1.
    if (std::isnan(result))
        result = current;
    return std::clamp(result, 0.0f, 1.0f);
}

float ParameterManagerImpl::matchStepText(int index, const ParameterRecord& record,
                                          const juce::String& text) const
{
    // Spaces and plus signs are dropped from both sides in addition to the description's
    // characters, and case is ignored, so "+3 dB" and "3db" compare equal.
    const auto ignored = record.description + " +";
    const auto normalise = [&ignored](const juce::String& t)
    { return t.toLowerCase().trimStart().removeCharacters(ignored); };
    const auto target = normalise(text);
    // The count comes from the owner, who also supplies the texts, and not from the display range.
    // With 5 steps, step 2 becomes 2 / 4 = 0.5.
    const int count = owner_.getNumSteps(index);
    // With a single step this is 0/0: not a number, so the current value stays.
    const auto valueOf = [count](int step)
    { return static_cast<float>(step) / static_cast<float>(count - 1); };

    // Full matches are tried over all steps before prefixes. With "Lowest" listed ahead of "Low",
    // typing "low" has to select "Low", which a single prefix pass would miss.
    for (int step = 0; step < count; ++step)
        if (normalise(owner_.getStepText(index, step)) == target)
            return valueOf(step);
    // Several steps may share the prefix; the lowest one wins.
    for (int step = 0; step < count; ++step)
        if (normalise(owner_.getStepText(index, step)).startsWith(target))
            return valueOf(step);
    return -1.0f;
}

// Objects -------------------------------------------------------------------------------------

const InternalParameter* ParameterManagerImpl::getObjectValue(int index) const
{
    const auto* holder = findObject(index);
    // The holder keeps ownership, so the pointer is good only until the prototype is set again or
    // the record is dropped.
    return holder != nullptr ? holder->defaultValue.get() : nullptr;
}

std::shared_ptr<const InternalParameter>
ParameterManagerImpl::getCurrentObjectValue(int index) const
{
    const auto* holder = findObject(index);
    // The caller gets a share in the object and can go on using it after setObjectValue has put
    // another in its place.
    return holder != nullptr ? holder->currentValue.load() : nullptr;
}

int ParameterManagerImpl::getObjectValueVersion(int index) const
{
    const auto* holder = findObject(index);
    return holder != nullptr ? holder->version.load() : 0;
}

void ParameterManagerImpl::writeCurrentObjectValue(int index, juce::MemoryBlock& destination) const
{
    // The temporary shared pointer lives until the end of the statement and so keeps the object
    // alive while it is being written.
    if (const auto* holder = findObject(index))
        holder->currentValue.load()->saveTo(destination);
}

std::unique_ptr<InternalParameter>
ParameterManagerImpl::createObjectValue(int index, const juce::MemoryBlock& source) const
{
    const auto* holder = findObject(index);
    if (holder == nullptr)
        return nullptr;
    // Cloning the default supplies an object of the right concrete type for loadFrom to fill. The
    // store is not changed; the result takes effect only when passed to setObjectValue.
    auto value = holder->defaultValue->clone();
    value->loadFrom(source);
    return value;
}

void ParameterManagerImpl::setObjectValue(int index, const InternalParameter& value)
{
    auto* record = find(index);
    if (record == nullptr || record->objectValue == nullptr)
        return;
    auto& holder = *record->objectValue;
    // As with float values, the first object goes out even when it equals the one made from the
    // prototype.
    if (record->valueSet.load() && holder.currentValue.load()->equals(value))
        return;
    // The object is replaced before the version rises, so whoever sees the new version also loads
    // the new object. The broadcaster comes last, because a poll run before the version changed
    // would find nothing.
    holder.currentValue.store(std::shared_ptr<const InternalParameter>(value.clone()));
    ++holder.version;
    record->valueSet = true;
    owner_.forwardStringToProcess(index, value);
    modifiedFlag_.set();
    parameterBroadcaster_.raise();
}

bool ParameterManagerImpl::isObjectAtDefault(int index) const
{
    const auto* holder = findObject(index);
    return holder == nullptr || holder->currentValue.load()->equals(*holder->defaultValue);
}

// Memberships ---------------------------------------------------------------------------------

int ParameterManagerImpl::getIndexForMembership(MembershipKey key) const
{
    const auto found = memberships_.find(key);
    return found != memberships_.end() ? found->second : -1;
}

MembershipKey ParameterManagerImpl::getMembership(int index) const
{
    // The map leads from key to index, so the reverse lookup scans it entry by entry, and an index
    // with several keys yields the first.
    for (const auto& [key, mapped] : memberships_)
        if (mapped == index)
            return key;
    throw std::runtime_error("No parameter found with that membership");
}

} // namespace velmora
