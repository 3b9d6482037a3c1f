// The engine's block events in their fixed storage: when full they coalesce, and the engine
// must end in the state the whole sequence leads to.
#include "core/process/block_events.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace velmora
{
namespace
{

constexpr int kVoices = 6;

/// What a sequence leaves behind: the last value each (chain, module, kind) received, with the
/// voice ranges spelled out per voice, as the engine dispatches them in order.
std::map<std::tuple<int, int, int>, float> stateAfter(std::span<const norl::Event> events)
{
    std::map<std::tuple<int, int, int>, float> state;
    for (const norl::Event& e : events)
    {
        const float value = e.type == norl::kGate ? static_cast<float>(e.intValue) : e.floatValue;
        if (e.chain != norl::kVoiceRange)
            state[{e.chain, e.moduleId, e.type}] = value;
        else
            for (int v = e.rangeStart; v < std::min(e.rangeEnd, kVoices); ++v)
                state[{v, e.moduleId, e.type}] = value;
    }
    return state;
}

std::vector<norl::Event> randomSequence(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_int_distribution<int> voice(0, kVoices - 1);
    std::vector<norl::Event> events;
    for (int i = 0; i < count; ++i)
    {
        const float x = static_cast<float>(i);
        switch (pick(random))
        {
        case 0: // a value on one voice, or on all of them: the targets overlap
            events.push_back(norl::Event().initValue(x).targetVoice(voice(random), 17));
            break;
        case 1:
            events.push_back(norl::Event().initValue(x).targetAllVoices(17));
            break;
        case 2: // a gate on one voice, or on a range
            events.push_back(norl::Event().initGate(i % 3 == 0).targetVoice(voice(random), 18));
            break;
        case 3:
            events.push_back(norl::Event().initGate(i % 2 == 0).targetVoiceRange(2, 5, 18));
            break;
        case 4: // two kinds on the same post-chain module
            events.push_back(norl::Event().initRiseTime(x).targetPostChain(3));
            break;
        default:
            events.push_back(norl::Event().initValue(x).setTime(i % 64).targetPostChain(3));
            break;
        }
    }
    return events;
}

TEST(BlockEventsTest, AFullListCoalescesIntoTheStateTheWholeSequenceLeadsTo)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u})
    {
        const std::vector<norl::Event> sequence = randomSequence(5000, seed);
        BlockEvents events(256);
        for (const norl::Event& e : sequence)
            events.push_back(e);
        EXPECT_LE(events.size(), 256u);
        EXPECT_EQ(stateAfter(events.events()), stateAfter(sequence)) << "seed " << seed;

        // Coalesced once more, one event per target is left: a value and a gate per voice, the
        // two ranges and the post-chain module's two kinds.
        events.coalesce();
        EXPECT_EQ(stateAfter(events.events()), stateAfter(sequence)) << "seed " << seed;
        EXPECT_EQ(events.size(), 2u * kVoices + 4u);
    }
}

TEST(BlockEventsTest, BelowTheCapacityEveryEventStaysInOrder)
{
    const std::vector<norl::Event> sequence = randomSequence(200, 9);
    BlockEvents events(256);
    for (const norl::Event& e : sequence)
        events.push_back(e);
    ASSERT_EQ(events.size(), sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i)
        EXPECT_EQ(events.events()[i].floatValue, sequence[i].floatValue) << i;
}

norl::Event noteOf(int key)
{
    norl::Event note(norl::kAllocateVoices);
    note.key = key;
    note.intValue = 1;
    return note;
}

std::vector<int> keysIn(const BlockEvents& events)
{
    std::vector<int> keys;
    for (const norl::Event& e : events.events())
        if (e.type == norl::kAllocateVoices)
            keys.push_back(e.key);
    return keys;
}

TEST(BlockEventsTest, NoteMessagesStayUpToTheCapacityAndTheOldestGoFirst)
{
    BlockEvents notes(8);
    for (int key = 0; key < 12; ++key)
        notes.push_back(noteOf(key));
    EXPECT_EQ(keysIn(notes), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11}));

    // Among values, which coalesce, the notes are dropped only when the values leave no room.
    BlockEvents mixed(8);
    norl::Event value = norl::Event().initValue(-1.0f).targetPostChain(3);
    mixed.push_back(value);
    for (int key = 0; key < 12; ++key)
    {
        mixed.push_back(noteOf(key));
        value.floatValue = static_cast<float>(key);
        mixed.push_back(value);
    }
    mixed.coalesce();
    EXPECT_EQ(keysIn(mixed), (std::vector<int>{6, 7, 8, 9, 10, 11}));
    ASSERT_EQ(mixed.size(), 7u);
    EXPECT_EQ(mixed.events().back().floatValue, 11.0f);
}

} // namespace
} // namespace velmora
