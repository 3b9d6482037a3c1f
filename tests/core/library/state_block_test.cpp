// The "VC2!" state block around a document's text.
#include "core/library/state_block.h"

#include "base/xml/xml_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velmora
{
namespace
{

// Fixes the byte layout of a state block by writing documents, inspecting the bytes and reading
// them back. A block is four bytes of magic, a four-byte length, the text in UTF-8 and a closing
// zero. The tests then build or damage blocks by hand to show which deviations the reader accepts
// and which give null.
juce::MemoryBlock blockOf(const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    writeXmlToBinary(document, block);
    return block;
}

// Reads bytes 4 to 7, lowest first: 1000 is stored as 0xe8 0x03 0 0, and 232 + 3 * 256 gives 1000
// again. Reading through unsigned char keeps 0xe8 from turning negative.
std::uint32_t lengthField(const juce::MemoryBlock& block)
{
    const auto* b = static_cast<const unsigned char*>(block.getData());
    return b[4] | (std::uint32_t{b[5]} << 8) | (std::uint32_t{b[6]} << 16) |
           (std::uint32_t{b[7]} << 24);
}

TEST(StateBlockTest, TheBlockIsMagicLengthTextAndAZero)
{
    juce::XmlElement document("Program");
    // <Program Name="..."/> is 18 bytes around the name.
    document.setAttribute("Name", juce::String::repeatedString("x", 982));
    const auto block = blockOf(document);
    // 982 characters and 18 around them make 1000 bytes of text; 8 before and 1 after make 1009.
    ASSERT_EQ(block.getSize(), 1009u);
    EXPECT_EQ(std::memcmp(block.getData(), "VC2!", 4), 0);
    EXPECT_EQ(lengthField(block), 1000u);
    EXPECT_EQ(block[1008], 0);
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(block.getData()) + 8, 1000),
              toDocumentText(document));

    const auto read = readXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEquivalentTo(&document, false));
}

TEST(StateBlockTest, TheLengthCountsBytesOfUtf8)
{
    // JUCE writes characters beyond ASCII as references; other writers put UTF-8 in the block.
    juce::XmlElement document("Program");
    const juce::String author(juce::CharPointer_UTF8("J\xc3\xb6rg \xe2\x99\xaa"));
    document.setAttribute("Author", author);
    const auto written = blockOf(document);
    EXPECT_EQ(lengthField(written), toDocumentText(document).getNumBytesAsUTF8());

    const juce::String text = "<Program Author=\"" + author + "\"/>";
    const auto bytes = text.getNumBytesAsUTF8();
    // The ö takes two bytes and the note three, so the text has 26 characters but 29 bytes.
    ASSERT_EQ(bytes, static_cast<std::size_t>(text.length()) + 3);
    // The second pass writes the count of characters as the length. The block still holds the
    // whole text, but the reader stops 3 bytes early and loses the closing quote, slash and
    // bracket.
    for (const auto& [n, readable] : {std::pair{bytes, true}, std::pair{bytes - 3, false}})
    {
        juce::MemoryBlock block("VC2!", 4);
        // One byte is enough for the length, since both values are below 256.
        const char length[4] = {static_cast<char>(n), 0, 0, 0};
        block.append(length, 4);
        block.append(text.toRawUTF8(), bytes);
        block.append("", 1);
        const auto read = readXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
        ASSERT_EQ(read != nullptr, readable) << n;
        if (read != nullptr)
        {
            EXPECT_EQ(read->getStringAttribute("Author"), author);
        }
    }
}

TEST(StateBlockTest, BlocksThatAreShortForeignOrLongerThanTheirDataReadAsNothing)
{
    juce::XmlElement document("Program");
    document.setAttribute("Name", "p");
    const auto good = blockOf(document);
    const auto size = static_cast<int>(good.getSize());
    const auto* data = good.getData();

    // The text is 19 bytes and the block 28. With 27 bytes the text is whole; with 26 its last
    // bracket is gone.
    EXPECT_NE(readXmlFromBinary(data, size - 1), nullptr); // the closing zero is not needed
    EXPECT_EQ(readXmlFromBinary(data, size - 2), nullptr); // the text is cut
    EXPECT_EQ(readXmlFromBinary(data, 8), nullptr);
    EXPECT_EQ(readXmlFromBinary(nullptr, 100), nullptr);

    auto foreign = good;
    foreign[3] = '?';
    EXPECT_EQ(readXmlFromBinary(foreign.getData(), size), nullptr);
    // One byte longer than magic and length together, so it is the wrong magic that rejects it and
    // not the size.
    const char nineBytes[9] = {'V', 'C', '2', '?', 0, 0, 0, 0, 0};
    EXPECT_EQ(readXmlFromBinary(nineBytes, 9), nullptr);

    auto huge = good;
    // The length becomes 0xffffffff. Read as signed it is -1, and adding 8 in 32 bits wraps to 7,
    // so a careless comparison with the data size would pass.
    for (int i = 4; i < 8; ++i)
        huge[i] = static_cast<char>(0xff);
    EXPECT_EQ(readXmlFromBinary(huge.getData(), size), nullptr);

    // Magic and length are right in these blocks, so the refusal comes from the text itself. The
    // second is well-formed XML but brings a document type declaration.
    for (const char* text : {"not xml", "<!DOCTYPE p [<!ENTITY a \"b\">]><p>&a;</p>", ""})
    {
        juce::MemoryBlock block("VC2!", 4);
        const auto n = static_cast<std::uint32_t>(std::strlen(text));
        const char length[4] = {static_cast<char>(n), 0, 0, 0};
        block.append(length, 4);
        block.append(text, n);
        block.append("", 1);
        EXPECT_EQ(readXmlFromBinary(block.getData(), static_cast<int>(block.getSize())), nullptr)
            << text;
    }
}

} // namespace
} // namespace velmora
