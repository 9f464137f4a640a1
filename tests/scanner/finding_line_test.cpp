/*
 * Checks the text that WriteFinding puts into a report: an optional script header, the line
 * number, an indent for suspect statements and the source line from the cursor to its end. The
 * header flag is shared between calls; the first call that finds it set writes the header, counts
 * the script and clears it.
 */
#include "scanner/finding_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scanner_test_support.h"

namespace {

class FindingLineTest : public ::testing::Test {
protected:
    StringReport m_report;
    ScanCounterSet m_counters;
};

// A cursor standing on the first character of the given line (1-based) of the text.
ScriptCursor CursorOnLine(const std::string& text, int line) {
    ScriptCursor cursor(text);
    // SkipLine raises the line number only when it passes a line end, so the text must hold at
    // least line - 1 of them or the loop would not finish.
    while (cursor.GetLineNumber() < line) {
        cursor.SkipLine();
    }
    return cursor;
}

TEST_F(FindingLineTest, WritesTheHeaderOnceBeforeTheFirstFinding) {
    const std::string text = "Attach \"Browser\"\n\tComboBox(1)  ' note \nEnd";
    bool headerPending = true;

    ScriptCursor attach = CursorOnLine(text, 1);
    WriteFinding(attach, "S1", m_report, headerPending, false, m_counters);
    EXPECT_FALSE(headerPending);
    EXPECT_EQ(m_counters.ScriptsWithSuspectAttach, 1);

    ScriptCursor suspect = CursorOnLine(text, 2);
    // Skipping the tab keeps it out of the output, since the text is taken from the cursor on; the
    // four extra blanks come from the true argument.
    suspect.SkipBlanks();
    WriteFinding(suspect, "S1", m_report, headerPending, true, m_counters);

    EXPECT_EQ(m_report.GetText(),
              "\nScript 'S1'\n"
              "    1 Attach \"Browser\"\n"
              "    2     ComboBox(1)  ' note \n");
    EXPECT_EQ(m_counters.ScriptsWithSuspectAttach, 1);
    EXPECT_EQ(suspect.GetLineNumber(), 3) << "the cursor passes its line end";
}

TEST_F(FindingLineTest, RightAlignsTheLineNumberInFiveColumns) {
    struct Case {
        int line;
        const char* expected;
    };
    const std::vector<Case> cases = {{1, "    1 x\n"}, {42, "   42 x\n"}, {12345, "12345 x\n"}, {123456, "123456 x\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string(static_cast<std::size_t>(c.line - 1), '\n') + "x";
        ScriptCursor cursor = CursorOnLine(text, c.line);
        bool headerPending = false;
        StringReport report;
        WriteFinding(cursor, "S", report, headerPending, false, m_counters);
        EXPECT_EQ(report.GetText(), c.expected);
    }
    EXPECT_EQ(m_counters.ScriptsWithSuspectAttach, 0) << "no header, no count";
}

TEST_F(FindingLineTest, TakesTheTextUpToAnyLineEnd) {
    for (const auto& [formName, lineEnd] : LineEndForms()) {
        SCOPED_TRACE(formName);
        // The blank and tab before the line end are kept, and whichever form ends the line, the
        // report gets a single line feed.
        const std::string text = "ListBox(1) \t" + lineEnd + "Next";
        ScriptCursor cursor(text);
        bool headerPending = false;
        StringReport report;
        WriteFinding(cursor, "S", report, headerPending, true, m_counters);
        EXPECT_EQ(report.GetText(), "    1     ListBox(1) \t\n");
        EXPECT_EQ(cursor.GetLineNumber(), 2);
    }
}

}  // namespace
