/*
 * Pins down the text helpers: printf formatting of texts of thousands of characters, replacement
 * of %1 alone, and upper-casing that leaves bytes above 0x7F as they are.
 */
#include "platform/framework/text_format.h"

#include <gtest/gtest.h>

using namespace vexlor::framework;

TEST(TextFormat, FormatsLikePrintf) {
    EXPECT_EQ(FormatText("%5ld|%s|0x%08lx", 42L, "x", 0x800a0bd0UL), "   42|x|0x800a0bd0");
    EXPECT_EQ(FormatText("%5d", 123456), "123456");
    EXPECT_EQ(FormatText("%s", ""), "");
    // At 5000 characters, formatting that cuts off at a small fixed buffer would lose the closing
    // bracket.
    const std::string longText(5000, 'x');
    EXPECT_EQ(FormatText("[%s]", longText.c_str()), "[" + longText + "]");
}

TEST(TextFormat, FormatString1ReplacesEveryPercentOne) {
    EXPECT_EQ(AfxFormatString1("Unable to add \"%1\" here", "ctx"), "Unable to add \"ctx\" here");
    EXPECT_EQ(AfxFormatString1("%1 and %1, not %2 or %", "a"), "a and a, not %2 or %");
    EXPECT_EQ(AfxFormatString1("\"%1\"", ""), "\"\"");
}

TEST(TextFormat, UpperCaseTouchesOnlyAsciiLetters) {
    EXPECT_EQ(ToUpperAscii("ComboBox_2 \xE9\xFC"), "COMBOBOX_2 \xE9\xFC");
}
