#pragma once

#include "core/parameters/parameter_manager.h"
#include "core/parameters/parameter_record.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora
{

class AsyncBroadcaster;
class ModifiedFlag;
class ParameterManagerOwner;

/// The parameter store of the processor (see ParameterManager for the contract and threads).
///
/// A change is sent to the owner's process (when the engine scaling is not "null"), sets the
/// modified flag and raises the parameter broadcaster, whose timer tells the editor.
class ParameterManagerImpl final : public ParameterManager
{
public:
    /// None of the three is owned; all must outlive the store.
    ParameterManagerImpl(AsyncBroadcaster& parameterBroadcaster, ParameterManagerOwner& owner,
                         ModifiedFlag& modifiedFlag);
    ~ParameterManagerImpl() override;

    // Declaration.
    bool setParameterCount(int exposed, int internal) override;
    int getNumParameters() const override { return exposedCount_; }
    int getNumInternalParameters() const override { return internalCount_; }
    bool isExposed(int index) const override { return index >= 0 && index < exposedCount_; }
    bool hasParameter(int index) const override { return index >= 0 && index < totalCount_; }
    void setName(int index, const juce::String& name, int number) override;
    void setSecondName(int index, const juce::String& name) override;
    void setEngineScaling(int index, ScalingKind kind, float min, float max) override;
    void setDisplayScaling(int index, ScalingKind kind, int decimals, const juce::String& unitLabel,
                           float min, float max) override;
    void setDisplayOption(int index, DisplayOption option) override;
    void setDefaultValue(int index, float normalised) override;
    void setDefaultStep(int index, int step) override;
    void setObjectValuePrototype(int index, const InternalParameter& prototype) override;
    int getKind(int index) const override;
    void setKind(int index, int kind) override;
    void setDescription(int index, const juce::String& description) override;
    void setMembership(int index, MembershipKey key) override;
    int addLinkGroup(bool syncOnLink, std::vector<int> members) override;
    void linkGroup(int group) override;
    void unlinkGroup(int group) override;
    void resendValue(int index, ScalingKind kind, float min, float max) override;

    // Values.
    juce::String getName(int index) const override;
    juce::String getSecondName(int index) const override;
    void setValue(int sampleOffset, int index, float normalised) override;
    float getValue(int index) const override;
    float getNormalisedValue(int index) const override { return getValue(index); }
    float getDefaultValue(int index) const override;
    float getDefaultNormalisedValue(int index) const override { return getDefaultValue(index); }
    bool isAtDefault(int index) const override;
    float getDisplayValue(int index) const override;
    float getDefaultDisplayValue(int index) const override;
    void setDisplayValue(int sampleOffset, int index, float displayValue) override;
    float getDisplayMinimum(int index) const override;
    float getDisplayMaximum(int index) const override;
    juce::String getUnitLabel(int index) const override;
    juce::String getDisplayScalingName(int index) const override;
    int getNumSteps(int index) const override;
    juce::String getText(int index) const override;
    juce::String getTextOf(int index, float normalised) const override;
    float textToValue(int index, const juce::String& text) const override;

    // Objects.
    const InternalParameter* getObjectValue(int index) const override;
    std::shared_ptr<const InternalParameter> getCurrentObjectValue(int index) const override;
    int getObjectValueVersion(int index) const override;
    void writeCurrentObjectValue(int index, juce::MemoryBlock& destination) const override;
    std::unique_ptr<InternalParameter>
    createObjectValue(int index, const juce::MemoryBlock& source) const override;
    void setObjectValue(int index, const InternalParameter& value) override;
    bool isObjectAtDefault(int index) const override;

    int getIndexForMembership(MembershipKey key) const override;
    MembershipKey getMembership(int index) const override;

    bool validateParameters() const override { return true; }

private:
    struct LinkGroup
    {
        bool syncOnLink = false;
        std::vector<int> members;
    };

    ParameterRecord* find(int index);
    const ParameterRecord* find(int index) const;
    ParameterRecord* findExposed(int index);
    const ParameterRecord* findExposed(int index) const;
    const ObjectValueHolder* findObject(int index) const;

    /// Stores x and tells the process, the modified flag and the broadcaster. Any thread.
    void store(int sampleOffset, int index, ParameterRecord& record, float x);
    void notify(int sampleOffset, int index, const ParameterRecord& record, float x);
    /// Stores x in every member of the group that does not hold it yet. Any thread.
    void propagate(int sampleOffset, int group, float x);
    float matchStepText(int index, const ParameterRecord& record, const juce::String& text) const;

    AsyncBroadcaster& parameterBroadcaster_;
    ParameterManagerOwner& owner_;
    ModifiedFlag& modifiedFlag_;

    // Sized at declaration; the records themselves stay where they are, so that the audio
    // thread can hold on to one during a change.
    std::vector<std::unique_ptr<ParameterRecord>> records_;
    int exposedCount_ = 0;
    int internalCount_ = 0;
    int totalCount_ = 0;
    std::vector<LinkGroup> linkGroups_;
    std::map<MembershipKey, int> memberships_;
};

} // namespace velmora
