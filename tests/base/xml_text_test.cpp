// Reading outside XML safely, and numbers written the same under every locale.
#include "base/xml/xml_text.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

// Gives a document with exactly `depth` levels; nested(2) is "<e0><e1></e1></e0>". The second loop
// counts down from depth - 1 so that the tags close in reverse order.
juce::String nested(int depth)
{
    juce::String text;
    for (int i = 0; i < depth; ++i)
        text << "<e" << i << ">";
    for (int i = depth; --i >= 0;)
        text << "</e" << i << ">";
    return text;
}

TEST(XmlTextTest, RefusesDocumentTypesAndDeepNestingAndReadsTheRest)
{
    // The limit itself is still accepted; one level more gives null.
    EXPECT_NE(parseXml(nested(kMaxXmlDepth)), nullptr);
    EXPECT_EQ(parseXml(nested(kMaxXmlDepth + 1)), nullptr);
    // Both documents are refused for their document type, whether it declares an entity inline or
    // names an outside file. The keyword is matched in either case and also after an XML
    // declaration.
    EXPECT_EQ(parseXml("<!DOCTYPE p [<!ENTITY a \"aa\">]><p>&a;</p>"), nullptr);
    EXPECT_EQ(parseXml("<?xml version=\"1.0\"?><!doctype p SYSTEM \"file:///etc/passwd\"><p/>"),
              nullptr);
    EXPECT_EQ(parseXml("not xml"), nullptr);
    EXPECT_EQ(parseXml(""), nullptr);

    // Self-closing elements, comments, CDATA and quoted '>' do not count as levels.
    juce::String flat = "<root>";
    // The comment and the CDATA section hold five opening tags a round that are never closed, 1000
    // over the loop if they were counted as levels. The '>' inside the quotes must not end the tag
    // early, or the "/>" that closes the leaf would be missed.
    for (int i = 0; i < 200; ++i)
        flat << "<leaf a=\"x>y\"/><!-- <a><b><c> --><![CDATA[<d><e>]]>";
    flat << "</root>";
    const auto root = parseXml(flat);
    ASSERT_NE(root, nullptr);
    int leaves = 0;
    for ([[maybe_unused]] const auto* leaf : root->getChildWithTagNameIterator("leaf"))
        ++leaves;
    EXPECT_EQ(leaves, 200);
    EXPECT_EQ(root->getChildElement(0)->getStringAttribute("a"), "x>y");
}

TEST(XmlTextTest, DocumentsAreOneLineWithoutDeclaration)
{
    juce::XmlElement program("Program");
    program.setAttribute("Name", "a");
    // The parent owns the new child, so the returned pointer is not deleted here.
    program.createNewChildElement("Parameters")->setAttribute("Mix", "0.5");
    EXPECT_EQ(toDocumentText(program), "<Program Name=\"a\"><Parameters Mix=\"0.5\"/></Program>");
}

TEST(XmlTextTest, TextBeforeAnElementStaysOnTheLineAndReadsBack)
{
    // Text and then an element with children or long attributes: JUCE's own one-line writer
    // reads through a null pointer on these. A damaged state block brought the first.
    const juce::String longValue = juce::String::repeatedString("v", 80);
    // The first input has text before an element with children, the second text before an element
    // with a long attribute and escaped characters, the third text at a deeper level.
    const juce::String texts[] = {
        "<Bank>x<Program Name=\"a\"><Parameters Mix=\"0.5\"/></Program></Bank>",
        "<a>t &amp; &lt;u&gt;<b c=\"" + longValue + "\" d=\"&quot;\"/>w<e/></a>",
        "<a><b>t<c><d>u</d></c></b>\u00e9<f g=\"1\" g=\"2\"/></a>",
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE(text);
        const auto document = parseXml(text);
        ASSERT_NE(document, nullptr);
        const juce::String written = toDocumentText(*document);
        EXPECT_FALSE(written.containsAnyOf("\r\n"));
        const auto again = parseXml(written);
        ASSERT_NE(again, nullptr);
        // With false the order of attributes must match as well.
        EXPECT_TRUE(again->isEquivalentTo(document.get(), false));
        // Writing what was read back changes nothing more, so repeated saving is stable.
        EXPECT_EQ(toDocumentText(*again), written);
    }
    // This input already has the form the writer gives, so it must come back character for
    // character.
    EXPECT_EQ(toDocumentText(*parseXml(texts[0])), texts[0]);
}

TEST(XmlTextTest, TextFromBytesIsWellFormedUtf8WhateverTheBytes)
{
    // Each input sits in a heap block of its exact size: the address sanitizer sees any read
    // past its end. A damaged host state with a cut sequence before its end showed the fault.
    const juce::String replacement(juce::CharPointer_UTF8("\xef\xbf\xbd"));
    struct Case
    {
        std::string bytes;
        juce::String text;
    };
    // Text ends at the first zero byte, and a leading UTF-8 byte order mark is dropped. A sequence
    // cut off by the end or by a zero gives one replacement. Sequences that are complete but
    // forbidden give one for each byte: an overlong form (c0 af), a surrogate (ed a0 80) and f4 90
    // 80 80, which would be 0x110000, just past the last code point 0x10ffff. Bytes that start
    // with ff fe are read as little-endian UTF-16, while ff ff fe is not such a mark and is
    // replaced byte by byte.
    const Case cases[] = {
        {"abc", "abc"},
        {"\xef\xbb\xbf<a/>", "<a/>"},
        {std::string("a\0b", 3), "a"},
        {"Gr\xc3\xbc\xc3\x9f", juce::String(juce::CharPointer_UTF8("Gr\xc3\xbc\xc3\x9f"))},
        {"ab\xf0", "ab" + replacement},
        {std::string("a\xe2\0\x80\x80", 5), "a" + replacement},
        {"\x80x", replacement + "x"},
        {"\xc0\xaf", replacement + replacement},
        {"\xed\xa0\x80", replacement + replacement + replacement},
        {"\xf4\x90\x80\x80<", replacement + replacement + replacement + replacement + "<"},
        {"\xff\xff\xfe", replacement + replacement + replacement},
        {std::string("\xff\xfe"
                     "a\0b\0",
                     6),
         "ab"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const std::vector<char> exact(c.bytes.begin(), c.bytes.end());
        const juce::String text = textFromBytes(exact.data(), exact.size());
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(
            text.toRawUTF8(), static_cast<int>(text.getNumBytesAsUTF8())));
    }
    // A null pointer gives empty text even with a length other than zero.
    EXPECT_EQ(textFromBytes(nullptr, 4), "");
}

TEST(XmlTextTest, NumbersUseAPointUnderACommaLocale)
{
    const test::CommaLocale comma;
    // Without a locale that really writes commas the checks below would prove nothing.
    ASSERT_TRUE(comma.madeC()) << comma.failure();
    EXPECT_EQ(numberText(0.1), "0.1");
    // All 16 digits are kept, while 1.0 is written without a point or trailing zero.
    EXPECT_EQ(numberText(0.8695000171661377), "0.8695000171661377");
    EXPECT_EQ(numberText(1.0), "1");
}

TEST(XmlTextTest, NumberAttributesThatAreNotFiniteNumbersAreMissing)
{
    juce::XmlElement e("Parameters");
    // The first element names std::pair, which fixes the list's type; the braces after it convert
    // to that type.
    for (const auto& [name, text] : {std::pair{"a", "0.25"},
                                     {"b", "nan"},
                                     {"c", "1e999"},
                                     {"d", "junk"},
                                     {"e", ""},
                                     {"f", "-inf"},
                                     {"g", " 1 "}})
        e.setAttribute(name, text);
    EXPECT_EQ(readNumber(e, "a"), 0.25);
    // Text that parses to something not finite, such as 1e999, which overflows a double, counts as
    // missing just like junk, an empty value, or "z", which was never set.
    for (const char* missing : {"b", "c", "d", "e", "f", "z"})
        EXPECT_FALSE(readNumber(e, missing).has_value()) << missing;
    // Spaces around a number do not make it invalid.
    EXPECT_EQ(readNumber(e, "g"), 1.0);
}

} // namespace
} // namespace velmora
