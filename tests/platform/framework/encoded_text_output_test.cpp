/*
 * Checks how EncodedTextOutput passes text to another TextOutput, either converted from a named
 * code page to UTF-8 or byte for byte. Written builds that chain for one string, with
 * CollectedText at its end gathering what arrives. Inputs and expected results are spelled as
 * bytes, so the encoding of the source does not matter.
 */
#include "platform/framework/encoded_text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexlor::framework;

namespace {

class CollectedText : public TextOutput {
public:
    void WriteString(std::string_view text) override { m_text.append(text); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

std::string Written(ReportEncoding encoding, const std::string& codePage, const std::string& text) {
    CollectedText collected;
    EncodedTextOutput output(collected, encoding, codePage);
    output.WriteString(text);
    // The result is copied while the output still exists, so everything must have been passed on
    // when WriteString returns, not at destruction.
    return collected.Text();
}

struct EncodingCase {
    const char* codePage;
    // These are strings rather than char pointers because one case contains a zero byte.
    std::string stored;
    std::string utf8;
};

TEST(EncodedTextOutput, Utf8ConvertsEveryByteFromTheCodePage) {
    const std::vector<EncodingCase> cases = {
        {"WINDOWS-1252", "Fen\xEAtre \x80 \x9C\xFF", "Fen\xC3\xAAtre \xE2\x82\xAC \xC5\x93\xC3\xBF"},
        // Bytes that Windows-1252 leaves without a character become U+FFFD, so the result stays valid UTF-8.
        {"WINDOWS-1252", "\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"WINDOWS-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"ISO-8859-2", "\xB1\xE6", "\xC4\x85\xC4\x87"},
        // Line ends, tabs and NUL bytes pass unchanged.
        {"WINDOWS-1252", std::string("a\r\n\t\0b\n", 7), std::string("a\r\n\t\0b\n", 7)},
    };
    for (const EncodingCase& testCase : cases) {
        EXPECT_EQ(Written(ReportEncoding::Utf8, testCase.codePage, testCase.stored), testCase.utf8)
            << testCase.codePage << ": " << testCase.stored;
    }
}

TEST(EncodedTextOutput, CodePageKeepsTheBytesAsStored) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    // This covers bytes such as 0x81, which the UTF-8 mode would replace.
    EXPECT_EQ(Written(ReportEncoding::CodePage, "WINDOWS-1252", everyByte), everyByte);
}

TEST(EncodedTextOutput, AnUnknownCodePageIsRefused) {
    CollectedText collected;
    // The constructor itself refuses, before any text is written.
    EXPECT_THROW(EncodedTextOutput(collected, ReportEncoding::Utf8, "NO-SUCH-CODEPAGE"), std::runtime_error);
}

}  // namespace
