/*
 * Checks how ClassifyAttach reads the target behind an ATTACH keyword and what it leaves in its
 * three outputs: the return value, the mapped flag and the cursor. A table of targets is run
 * against a sample alias table, and each row also states which alias names are looked up. Two
 * further tests start behind a keyword in the middle of a line and let the lookup throw. The
 * cursor position matters as much as the answer, because a scanner goes on reading from there.
 */
#include "scanner/attach_classification.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scanner_test_support.h"

using namespace vexlor::scanner;

namespace {

// Combines the two flags: NotExplorer means the call returns false, Raw that it returns true with
// mapped cleared, Mapped that it returns true with mapped set.
enum class Outcome { NotExplorer, Raw, Mapped };

struct AttachCase {
    const char* name;
    std::string afterKeyword;  // the text from just behind the ATTACH keyword
    Outcome expected;
    std::string expectedRest;  // the text in front of the cursor afterwards
    std::int32_t expectedLine;
    // Names expected at the lookup, exactly as written between the quotes; an empty list means
    // that no lookup may happen.
    std::vector<std::string> expectedLookups;
};

TEST(AttachClassificationTest, ClassifiesTargetsAndLeavesTheCursorWhereReadingStopped) {
    // The rest strings show what has been consumed. A quoted target is passed together with its
    // closing quote, while a character that opens no target stays read, so " hWnd" leaves "Wnd".
    const std::vector<AttachCase> cases = {
        // Raw attaches need no lookup.
        {"raw IEXPLORE", " \"~IEXPLORE.EXE~Main Window\"\r\nNext", Outcome::Raw, "\r\nNext", 1, {}},
        {"raw IE4 in parentheses", "(\"~IE4.EXE~x\")", Outcome::Raw, ")", 1, {}},
        {"blanks around the parenthesis", " \t( \t\"~IE4.EXE~x\") ' c", Outcome::Raw, ") ' c", 1, {}},
        {"raw name anywhere after the tilde", "\"~Shell~IE4.EXE~\"", Outcome::Raw, "", 1, {}},
        {"raw name is case-sensitive", "\"~iexplore.exe~\"", Outcome::NotExplorer, "", 1, {}},
        {"other tilde target", "\"~NOTEPAD.EXE~\" x", Outcome::NotExplorer, " x", 1, {}},
        {"tilde alone", "\"~\"", Outcome::NotExplorer, "", 1, {}},
        // Other targets are aliases.
        {"alias to IEXPLORE", " \"Browser\"", Outcome::Mapped, "", 1, {"Browser"}},
        {"alias to IE4 in parentheses", "( \"Classic\" )", Outcome::Mapped, " )", 1, {"Classic"}},
        {"raw name after text is an alias", "\"Main~IEXPLORE.EXE~\"", Outcome::Mapped, "", 1, {"Main~IEXPLORE.EXE~"}},
        {"unmapped alias with raw name", "\"Other~IE4.EXE~\"", Outcome::NotExplorer, "", 1, {"Other~IE4.EXE~"}},
        {"alias to another module", "\"Notepad\"", Outcome::NotExplorer, "", 1, {"Notepad"}},
        {"module in lower case", "\"LowerCase\"", Outcome::NotExplorer, "", 1, {"LowerCase"}},
        {"module with trailing blank", "\"TrailingBlank\"", Outcome::NotExplorer, "", 1, {"TrailingBlank"}},
        {"null module", "\"NullModule\"", Outcome::NotExplorer, "", 1, {"NullModule"}},
        {"no alias row", "\"Unknown\"", Outcome::NotExplorer, "", 1, {"Unknown"}},
        {"alias passed as written", "\" browser \"", Outcome::NotExplorer, "", 1, {" browser "}},
        // Targets that cannot be read.
        {"empty target", "\"\"rest", Outcome::NotExplorer, "rest", 1, {}},
        {"unclosed before CR LF", " \"Browser\r\nNext", Outcome::NotExplorer, "\r\nNext", 1, {}},
        {"unclosed before LF CR", "\"Browser\n\rNext", Outcome::NotExplorer, "\n\rNext", 1, {}},
        {"unclosed before CR", "\"~IE4.EXE~\rNext", Outcome::NotExplorer, "\rNext", 1, {}},
        {"unclosed at the end", "\"Browser", Outcome::NotExplorer, "r", 1, {}},
        {"opening quote last", " (\"", Outcome::NotExplorer, "", 1, {}},
        {"line end after the keyword", "\r\nAttach \"Browser\"", Outcome::NotExplorer, "Attach \"Browser\"", 2, {}},
        {"line end after blanks", "  \nAttach \"Browser\"", Outcome::NotExplorer, "Attach \"Browser\"", 2, {}},
        {"line end after parenthesis", " ( \n\rAttach \"Browser\"", Outcome::NotExplorer, "Attach \"Browser\"", 2, {}},
        {"variable instead of text", " hWnd", Outcome::NotExplorer, "Wnd", 1, {}},
        {"variable in parentheses", "(hWnd)", Outcome::NotExplorer, "Wnd)", 1, {}},
        {"second parenthesis", "((\"Browser\"))", Outcome::NotExplorer, "\"Browser\"))", 1, {}},
        {"nothing after the keyword", "", Outcome::NotExplorer, "", 1, {}},
        {"blanks to the end", " \t", Outcome::NotExplorer, "", 1, {}},
        {"parenthesis to the end", " ( ", Outcome::NotExplorer, "", 1, {}},
    };
    for (const AttachCase& c : cases) {
        for (const bool mappedBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", mapped before " << mappedBefore);
            InMemoryAliasLookup aliases = MakeSampleAliasTable();
            ScriptCursor cursor(c.afterKeyword);
            bool mapped = mappedBefore;

            const bool isExplorer = ClassifyAttach(cursor, aliases, mapped);

            EXPECT_EQ(isExplorer, c.expected != Outcome::NotExplorer);
            // A target that is not Explorer must leave the flag as it was, which only shows when
            // both starting values are tried. With mapped true beforehand, a raw IE4 target has to
            // turn it to false, while "Notepad" has to keep it true.
            const bool expectedMapped =
                c.expected == Outcome::NotExplorer ? mappedBefore : c.expected == Outcome::Mapped;
            EXPECT_EQ(mapped, expectedMapped);
            EXPECT_EQ(cursor.GetText().substr(static_cast<std::size_t>(cursor.GetPosition())), c.expectedRest);
            EXPECT_EQ(cursor.GetLineNumber(), c.expectedLine);
            EXPECT_EQ(aliases.GetQueriedNames(), c.expectedLookups);
        }
    }
}

TEST(AttachClassificationTest, ReadsFromWhereTheStatementLeftTheCursor) {
    const std::string line = "v = Attach (\"Browser\") ' attach";
    ScriptCursor cursor(line);
    // Ten reads pass "v = Attach", which puts the cursor at index 10, in front of the blank and
    // the parenthesis.
    for (int i = 0; i < 10; ++i) {
        cursor.GetNextChar();
    }
    InMemoryAliasLookup aliases = MakeSampleAliasTable();
    bool mapped = false;
    EXPECT_TRUE(ClassifyAttach(cursor, aliases, mapped));
    EXPECT_TRUE(mapped);
    // The closing parenthesis at index 21 stays unread; the closing quote before it has been
    // passed.
    EXPECT_EQ(cursor.GetPosition(), static_cast<std::int32_t>(line.find(')')));
}

// An exception from the alias lookup must reach the caller instead of being taken for a missing
// alias, which would give false.
TEST(AttachClassificationTest, LookupFailuresPropagate) {
    const std::string text = " \"Browser\"";
    ScriptCursor cursor(text);
    FailingAliasLookup failing;
    bool mapped = false;
    EXPECT_THROW(ClassifyAttach(cursor, failing, mapped), LookupFailure);
}

}  // namespace
