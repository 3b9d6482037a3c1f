// Banks: programs and partsets addressed by position.
#include "core/presets/bank_document.h"

#include "base/xml/xml_text.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// Parses small documents from text and looks children up by position, where both 0 and one past
// the last child give null. The index of the current program comes from the root's attribute and
// is 0 where that is absent.
TEST(BankDocumentTest, ChildrenAreCountedFromOneAndOnlyInBanks)
{
    const auto bank = parseXml(R"(<Bank CurrentProgram="2"><Program Name="a"/>text)"
                               R"(<Program Name="b"/><Program Name="c"/></Bank>)");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(getBankChild(*bank, 0), nullptr);
    EXPECT_EQ(getBankChild(*bank, 1)->getStringAttribute("Name"), "a");
    EXPECT_EQ(getBankChild(*bank, 2)->getStringAttribute("Name"), "b"); // text does not count
    EXPECT_EQ(getBankChild(*bank, 3)->getStringAttribute("Name"), "c");
    EXPECT_EQ(getBankChild(*bank, 4), nullptr);
    EXPECT_EQ(getCurrentProgramIndex(*bank), 2);

    const auto partsets = parseXml(R"(<Partsets><Partset Name="p"/></Partsets>)");
    EXPECT_EQ(getBankChild(*partsets, 1)->getStringAttribute("Name"), "p");
    EXPECT_EQ(getCurrentProgramIndex(*partsets), 0);

    // The root's tag decides, and its case counts: a "Program" root and a lowercase "bank" both
    // hold a "Program" child, yet position 1 gives null.
    for (const auto* text :
         {R"(<Program><Program Name="a"/></Program>)", R"(<bank><Program Name="a"/></bank>)"})
    {
        const auto other = parseXml(text);
        EXPECT_FALSE(isBankDocument(*other)) << text;
        EXPECT_EQ(getBankChild(*other, 1), nullptr) << text;
    }
}

} // namespace
} // namespace velmora
