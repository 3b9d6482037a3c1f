/*
 * Wires a real parameter store to small test doubles and builds the program documents on top of
 * them. Values that the documents apply pass through the changer, which notes the index and hands
 * them on to the store, while `set` writes to the store directly and leaves no note. Alerts are
 * recorded and upgrade calls counted, so a test can tell which way a validation went. The members
 * hold references to one another, so their declaration order is also the order in which they must
 * be built.
 */
#pragma once

// The product's parameter store (declared by the real process object) with the collaborators
// that program documents are written from and applied through.

#include "base/broadcasters/async_broadcaster.h"
#include "core/interfaces/alert_sink.h"
#include "core/interfaces/parameter_changer.h"
#include "core/interfaces/parameter_manager_owner.h"
#include "core/parameters/internal_parameter.h"
#include "core/parameters/parameter_manager_impl.h"
#include "core/presets/midi_program_table.h"
#include "core/presets/modified_flag.h"
#include "core/presets/preset_attributes.h"
#include "core/presets/preset_extension_list.h"
#include "core/presets/program_document.h"
#include "core/process/event_queue.h"
#include "core/process/plugin_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora::presets_test
{

/// An internal parameter holding a text.
class TextValue final : public InternalParameter
{
public:
    explicit TextValue(juce::String text) : text_(std::move(text)) {}
    const juce::String& get() const { return text_; }

    std::unique_ptr<InternalParameter> clone() const override
    {
        return std::make_unique<TextValue>(text_);
    }
    void saveTo(juce::MemoryBlock& destination) const override
    {
        // The bytes go in without a terminating null, so "sine" is saved as 4 bytes. `loadFrom`
        // takes the length from the block.
        destination.replaceAll(text_.toRawUTF8(), text_.getNumBytesAsUTF8());
    }
    void loadFrom(const juce::MemoryBlock& source) override { text_ = source.toString(); }
    bool equals(const InternalParameter& other) const override
    {
        // The pointer form of the cast gives null for another kind of parameter, so a mismatch
        // compares as unequal and does not throw.
        const auto* same = dynamic_cast<const TextValue*>(&other);
        return same != nullptr && same->text_ == text_;
    }

private:
    juce::String text_;
};

/// Takes what the store sends to the process and drops it.
class SilentOwner final : public ParameterManagerOwner
{
public:
    void forwardParameterToProcess(int, int, float) override {}
    void forwardStringToProcess(int, const InternalParameter&) override {}
    int getNumSteps(int) const override { return 0; }
    juce::String getStepText(int index, int step) const override
    {
        return PluginProcess::getVoicesText(index, step);
    }
    juce::String getTextForValue(int, float) const override { return {}; }
};

/// Changes the store as the processor does, and lists the indices it was asked to set, in order.
class StoreChanger final : public ParameterChanger
{
public:
    explicit StoreChanger(ParameterManager& store) : store_(store) {}

    void setParameterNotifyingHost(int index, float normalised) override
    {
        // Goes through `setValueAtOffset`, so one change leaves one entry in `calls`.
        setValueAtOffset(index, 0, normalised);
    }
    void beginParameterChangeGesture(int) override {}
    void endParameterChangeGesture(int) override {}
    void setValueAtOffset(int index, int sampleOffset, float normalised) override
    {
        calls.push_back(index);
        // The store takes the offset before the index, the reverse of this method's order. Both
        // are ints, so a swap would still compile.
        store_.setValue(sampleOffset, index, normalised);
    }
    void setObjectValue(int index, const InternalParameter& value) override
    {
        calls.push_back(index);
        store_.setObjectValue(index, value);
    }

    std::vector<int> calls;

private:
    ParameterManager& store_;
};

class RecordingAlerts final : public AlertSink
{
public:
    void showWarning(const juce::String& message) override { shown.add(message); }
    juce::StringArray shown;
};

class ProgramDocumentFixture : public testing::Test
{
protected:
    using P = PluginProcess;
    static constexpr int kShape = P::kParameterCount; // the internal parameter, when declared

    // The body runs after `documents` is built, so the documents first see a store without
    // declared parameters. A constructor cannot use ASSERT_TRUE, so a failure here is recorded and
    // the test goes on.
    ProgramDocumentFixture() { EXPECT_TRUE(process.declareParameters(store)); }

    /// Adds an internal parameter "Shape" (default "sine") after the product's seven.
    void declareShape()
    {
        // The counts are the exposed and the internal parameters, which puts the internal one
        // right after the last exposed index, at `kShape`. A failed assertion leaves this function
        // but not the calling test.
        ASSERT_TRUE(store.setParameterCount(P::kParameterCount, 1));
        store.setName(kShape, "Shape", ParameterConfiguration::noNumber);
        store.setObjectValuePrototype(kShape, TextValue("sine"));
    }

    juce::String shape() const
    {
        // The cast to a reference throws if the store holds another type at this index.
        return dynamic_cast<const TextValue&>(*store.getCurrentObjectValue(kShape)).get();
    }

    void set(int index, float value) { store.setValue(0, index, value); }

    EventQueue queue;
    PluginProcess process{ProcessServices{queue}};
    AsyncBroadcaster parameterBroadcaster{30};
    AsyncBroadcaster stateBroadcaster{30};
    ModifiedFlag modified{stateBroadcaster};
    SilentOwner owner;
    ParameterManagerImpl store{parameterBroadcaster, owner, modified};
    StoreChanger changer{store};
    PresetAttributes attributes{"Ada"};
    PresetExtensionList extensions;
    RecordingAlerts alerts;
    int upgradeCalls = 0;
    bool upgradeAccepts = true;
    ProgramDocuments documents{{store, changer, attributes, extensions, modified, 1, &alerts,
                                [this](juce::XmlElement& document)
                                {
                                    // Counted before `upgradeAccepts` is looked at, so a refused
                                    // upgrade counts too. With the switch off, the process's own
                                    // upgrade is not called.
                                    ++upgradeCalls;
                                    return upgradeAccepts && process.upgradePreset(document);
                                }}};
    MidiProgramTable midiTable;
};

} // namespace velmora::presets_test
