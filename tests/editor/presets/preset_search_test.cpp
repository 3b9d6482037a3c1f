// The preset search apart from its window: words, the factory and bank listings, a search over
// the user's folders through links, and stopping a long search.
#include "editor/presets/preset_search.h"

#include "core/library/preset_id.h"
#include "tests/editor/presets/library_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora
{
namespace
{

TEST(PresetSearchWords, QuotesKeepPhrasesAndCommasSeparate)
{
    const struct
    {
        const char* text;
        juce::StringArray words;
    } cases[] = {
        {"warm \"deep pad\"", {"warm", "deep pad"}},
        {"warm,deep", {"warm", "deep"}},
        {" 'wide  one' , x ", {"wide  one", "x"}},
        {" , \"\" ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetsearch::splitWords(c.text), c.words) << c.text;
}

std::unique_ptr<juce::XmlElement> factoryBank()
{
    auto bank = test::bank({"Alpha", "Beta"});
    bank->insertChildElement(new juce::XmlElement("Other"), 1); // counts, is not listed
    auto* nameless = bank->createNewChildElement("Program");
    nameless->setAttribute("Tags", "warm");
    return bank;
}

juce::StringArray idsOf(const std::vector<FoundPreset>& found)
{
    juce::StringArray ids;
    for (const auto& preset : found)
        ids.add(preset.id);
    return ids;
}

TEST(PresetSearchLists, FactoryAndHostBankCountEveryChildAndSkipHiddenPresets)
{
    const auto bank = factoryBank();
    std::vector<FoundPreset> found;
    presetsearch::listFactoryPresets(presetfinder::wordsMode, {}, {}, LockedStringList("[Fact]/3"),
                                     bank.get(), found);
    EXPECT_EQ(idsOf(found), juce::StringArray({"[Fact]/1", "[Fact]/4"}));
    EXPECT_EQ(found[1].name, "untitled");
    EXPECT_EQ(found[0].kind, FoundPresetKind::factoryProgram);
    EXPECT_FALSE(found[0].inBank);

    found.clear();
    presetsearch::listBankPresets(presetfinder::wordsMode, {}, {"beta"}, toDocumentText(*bank),
                                  found);
    ASSERT_EQ(idsOf(found), juce::StringArray({"[BkCk]/3"}));
    EXPECT_EQ(found[0].parentId, "[BkCk]");
    EXPECT_TRUE(found[0].inBank);
    EXPECT_EQ(found[0].kind, FoundPresetKind::hostBankMember);

    found.clear();
    presetsearch::listBankPresets(presetfinder::wordsMode, {}, {}, "<Bank", found);
    presetsearch::listFactoryPresets(presetfinder::favouritesMode, LockedStringList("[Fact]/9"), {},
                                     {}, bank.get(), found);
    EXPECT_TRUE(found.empty());
}

class PresetSearchJobTest : public ::testing::Test, protected test::LibraryFixture
{
protected:
    std::vector<FoundPreset> runJob(presetsearch::Request request,
                                    const juce::XmlElement* factory = nullptr)
    {
        std::vector<FoundPreset> found;
        presetsearch::Job job(
            {fileSystem, reader, factory, {}}, std::move(request), [] { return false; },
            [&found](std::vector<FoundPreset>& batch)
            { found.insert(found.end(), batch.begin(), batch.end()); });
        job.run();
        return found;
    }
};

TEST_F(PresetSearchJobTest, ASearchCoversFactoryAndEveryUserFolderOnceThroughLinks)
{
    writeProgram("Pads/warm.xml", "Warm Pad");
    writeProgram("Pads/Deep/deeper.xml", "Deep", "warm");
    writeProgram("Leads/cold.xml", "Cold");
    // A loop back to the top and a second way into one folder.
    ASSERT_TRUE(presets.createSymbolicLink(presets.getChildFile("Pads/Deep/Up"), true));
    ASSERT_TRUE(presets.getChildFile("Pads").createSymbolicLink(
        presets.getChildFile("Leads/AlsoPads"), true));

    const auto bank = factoryBank();
    presetsearch::Request request;
    request.kind = presetsearch::Request::Kind::search;
    request.words = presetsearch::splitWords("warm");
    auto ids = idsOf(runJob(request, bank.get()));
    ids.sort(false);
    EXPECT_EQ(ids, juce::StringArray(
                       {"[Fact]/4", "[User]/Pads/Deep/deeper.xml", "[User]/Pads/warm.xml"}));

    presetsearch::Request listing;
    listing.folderId = "[User]/Leads";
    EXPECT_EQ(idsOf(runJob(listing)), juce::StringArray({"[User]/Leads/cold.xml"}));
}

TEST_F(PresetSearchJobTest, AStoppedSearchOfFiveThousandPresetsEndsAtItsNextFile)
{
    for (int i = 0; i < 5000; ++i)
        writeProgram("Many/p" + juce::String(i) + ".xml", "Preset " + juce::String(i));

    // Stopped from the delivery itself: nothing is read after the first batch.
    {
        presetsearch::Request request;
        request.kind = presetsearch::Request::Kind::search;
        bool exit = false;
        int delivered = 0;
        int asksAfterStop = 0;
        presetsearch::Job job(
            {fileSystem, reader, nullptr, {}}, request,
            [&]
            {
                asksAfterStop += exit ? 1 : 0;
                return exit;
            },
            [&](std::vector<FoundPreset>& batch)
            {
                delivered += static_cast<int>(batch.size());
                exit = true;
            });
        job.run();
        EXPECT_EQ(delivered, 10);
        // A handful of checks on the way out, not one per remaining file.
        EXPECT_LE(asksAfterStop, 4);
    }

    // Stopped from another thread while it hands over its first batch, as a new request or a
    // closing window stops it: nothing further is read or handed over.
    std::atomic<bool> exit{false};
    std::mutex mutex;
    std::condition_variable changed;
    int delivered = 0;
    int calls = 0;
    std::atomic<int> asksAfterStop{0};
    presetsearch::Request request;
    request.kind = presetsearch::Request::Kind::search;
    presetsearch::Job job(
        {fileSystem, reader, nullptr, {}}, request,
        [&]
        {
            asksAfterStop += exit.load() ? 1 : 0;
            return exit.load();
        },
        [&](std::vector<FoundPreset>& batch)
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++calls;
            delivered += static_cast<int>(batch.size());
            changed.notify_all();
            changed.wait(lock, [&] { return exit.load(); });
        });
    std::thread thread([&job] { job.run(); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return delivered > 0; });
        exit = true;
        changed.notify_all();
    }
    thread.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered, 10);
    EXPECT_LE(asksAfterStop.load(), 4);
}

} // namespace
} // namespace velmora
