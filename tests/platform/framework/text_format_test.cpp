#include "platform/framework/text_format.h"

#include <gtest/gtest.h>

#include "platform/framework/string_table.h"

TEST(TextFormat, FormatsLikePrintf) {
    EXPECT_EQ(FormatText("%5ld|%s|0x%08lx", 42L, "x", 0x800a0bd0UL), "   42|x|0x800a0bd0");
    EXPECT_EQ(FormatText("%5d", 123456), "123456");
    EXPECT_EQ(FormatText("%s", ""), "");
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

TEST(StringTable, HoldsTheMessagesByNumber) {
    EXPECT_EQ(LoadString(15210), "Detailed Information :-\n");
    EXPECT_EQ(LoadString(15263), "Access ODBCINFO table");
    EXPECT_EQ(LoadString(15266), "Error connecting to ODBC data source '%s'.");
    EXPECT_EQ(LoadString(15272), "Error connecting to ODBC data source '%s'\n\nError Code %d, %s\n%s");
    EXPECT_EQ(LoadString(15285), "Data Source Problem");
    EXPECT_EQ(LoadString(15226), "Unable to add \"%1\" to the database, record already exists.");
    EXPECT_TRUE(LoadString(15270).starts_with(
        "Failed to open database [%s].\n\nThis could be due to one of the following reasons:\n\n1. The Access"));
    EXPECT_TRUE(LoadString(15270).ends_with("Database Maintenance program.\n\nError"));
    EXPECT_EQ(LoadString(1), "");
}
