/*
 * Checks the conversion of program text, in UTF-8 or a code page, to the UTF-8 with bare line
 * feeds that the toolkit shows. A table of cases runs with WINDOWS-1252, and a separate test takes
 * a code page name that does not exist.
 */
#include "platform/desktop/wx/toolkit_text.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vexlor::desktop;

namespace {

struct TextCase {
    const char* name;
    std::string text;
    std::string shown;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const TextCase& given, std::ostream* out) {
    *out << given.name;
}

class ToolkitTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ToolkitTextTest, ShowsTheTextAsUtf8WithLineFeeds) {
    EXPECT_EQ(ToToolkitText(GetParam().text, "WINDOWS-1252"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ToolkitTextTest,
    testing::Values(TextCase{"Empty", "", ""}, TextCase{"Ascii", "Scanning 42 scripts ...", "Scanning 42 scripts ..."},
                    TextCase{"WindowsLineEnds", "completed.\r\nPlease read\r\n\r\nClick OK",
                             "completed.\nPlease read\n\nClick OK"},
                    TextCase{"Utf8PathStays", "/home/j\xC3\xBCrgen/Vexlor.txt", "/home/j\xC3\xBCrgen/Vexlor.txt"},
                    TextCase{"CodePageText", "Caf\xE9 \x80 5", "Caf\xC3\xA9 \xE2\x82\xAC 5"},
                    TextCase{"ByteTheCodePageLacks", "A\x81Z", "A\xC2\x81Z"}),
    [](const testing::TestParamInfo<TextCase>& testCase) { return testCase.param.name; });

// Latin-1 maps each byte to the code point of the same number, so E9 becomes U+00E9, in UTF-8 C3
// A9.
TEST(ToolkitText, AnUnknownCodePageReadsLatin1) {
    EXPECT_EQ(ToToolkitText("Caf\xE9", "NO-SUCH-CODE-PAGE"), "Caf\xC3\xA9");
}

}  // namespace
