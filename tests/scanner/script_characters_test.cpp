/*
 * Checks the character tests, ToScriptUpper and EqualsUpperCased against definitions spelled out
 * in the test, for all 256 byte values and for pairs of words.
 */
#include "scanner/script_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stepwise_cursor.h"

using namespace vexlor::scanner;

namespace {

TEST(ScriptCharactersTest, ClassifiesEveryByteValueByItsDefinition) {
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const char ch = static_cast<char>(value);
        EXPECT_EQ(IsBlank(ch), ch == ' ' || ch == '\t');
        EXPECT_EQ(IsLineEndChar(ch), ch == '\r' || ch == '\n');
        EXPECT_EQ(IsIdentifierStart(ch), IsAsciiLetter(ch) || ch == '_');
        EXPECT_EQ(IsIdentifierChar(ch), IsAsciiIdentifierChar(ch));
        // Lower-case ASCII letters lie 32 above their capitals, so q (113) becomes Q (81); other
        // bytes, including those above 127, stay as they are.
        EXPECT_EQ(ToScriptUpper(ch), ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch);
    }
}

struct UpperCaseCase {
    std::string word;
    std::string upperText;
    bool expected;
};

TEST(ScriptCharactersTest, ComparesWordsUpperCasedWithAnUpperCaseText) {
    // Only the word is upper-cased, so a lower-case second text does not match even an identical
    // word. The literals with \xDF are split because the e or E after it would be read as another
    // hex digit.
    const std::vector<UpperCaseCase> cases = {
        {"attach", "ATTACH", true},
        {"AtTaCh", "ATTACH", true},
        {"ATTACH", "ATTACH", true},
        {"Attach2", "ATTACH", false},
        {"Attac", "ATTACH", false},
        {"attach", "attach", false},
        {"my_key2", "MY_KEY2", true},
        {"stra\xDF"
         "e",
         "STRA\xDF"
         "E",
         true},
        {"", "", true},
    };
    for (const UpperCaseCase& c : cases) {
        SCOPED_TRACE(c.word + " / " + c.upperText);
        EXPECT_EQ(EqualsUpperCased(c.word, c.upperText), c.expected);
    }
}

}  // namespace
