/*
 * Runs ScanScript and a plainly written reference scanner over the same random scripts and
 * requires equal reports, finding kinds, counters and alias lookups. RandomScript joins indents,
 * statements, tails and line ends, and may cut the text short. ReferenceScanScript walks the
 * result statement by statement, while two flags carry the state of the last Attach from line to
 * line. It calls ClassifyAttach itself, so the rules for attach targets are not checked
 * independently here.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/attach_classification.h"
#include "scanner/scan_state.h"
#include "scanner/statement_scanner.h"
#include "stepwise_cursor.h"
#include "support/scanner_test_support.h"

using namespace vexlor::scanner;

namespace {

std::string UpperCased(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return text;
}

// Reports the finding of the statement the cursor stands on; the first of the script counts the script.
void ReferenceFinding(ScriptCursor cursor, FindingKind kind, FindingSink& report, bool& headerPending,
                      ScanCounterSet& counters) {
    if (headerPending) {
        headerPending = false;
        ++counters.ScriptsWithSuspectAttach;
    }
    Finding finding;
    finding.kind = kind;
    finding.lineNumber = cursor.GetLineNumber();
    // The cursor is a copy, so reading the line for the report leaves the scanner's own cursors
    // where they are.
    const std::string line = StepwiseReadUntil(cursor, '\n');
    finding.storedLine = line;
    report.AddFinding(finding);
}

// The statement scanner as its rules read, step by step on the plain cursor operations, with an
// upper-cased copy of every keyword and a search of the whole suspect list.
void ReferenceScanScript(const std::string& name, const std::string& source, FindingSink& report,
                         AttachAliasLookup& aliasQuery, const std::string& suspectList, ScanCounterSet& counters) {
    report.BeginScript(name);
    ScriptCursor mainCursor(source);
    ScriptCursor statementCursor;
    ScriptCursor attachCursor;
    bool headerPending = true;
    // Set while the latest Attach targets Explorer; mappedAttachPending adds that this Attach went
    // through an alias and has not been reported yet.
    bool explorerAttachActive = false;
    bool mappedAttachPending = false;
    while (!mainCursor.IsAtEnd()) {
        const char ch = mainCursor.GetNextChar();
        // A carriage return needs no test, because GetNextChar returns each line-end form as a
        // line feed.
        if (ch == ' ' || ch == '\t' || ch == '\n') {
            continue;
        }
        // A statement whose first character ends the text is dropped, so a script of just "X"
        // yields nothing.
        if (mainCursor.IsAtEnd()) {
            break;
        }
        statementCursor = mainCursor;
        statementCursor.PutBack();
        if (!IsAsciiLetter(ch) && ch != '_') {
            StepwiseSkipLine(mainCursor);
            continue;
        }
        mainCursor.PutBack();
        std::string keyword = StepwiseReadIdentifier(mainCursor);
        // A keyword that runs up to the end of the text is dropped too: a final "ListBox" is not
        // reported, but "v = ListBox" is looked at because the name v ends earlier.
        if (mainCursor.IsAtEnd()) {
            break;
        }
        ScriptCursor lookAhead = mainCursor;
        StepwiseSkipBlanks(lookAhead);
        if (!lookAhead.IsAtEnd() && lookAhead.GetNextChar() == '=' && !lookAhead.IsAtEnd()) {
            StepwiseSkipBlanks(lookAhead);
            if (!lookAhead.IsAtEnd()) {
                const char next = lookAhead.GetNextChar();
                if (IsAsciiLetter(next) || next == '_') {
                    lookAhead.PutBack();
                    // The assigned name replaces the keyword even when no parenthesis follows. In
                    // h = Attach "~IE4.EXE~" the keyword becomes ATTACH while mainCursor stays
                    // behind h, so ClassifyAttach meets the equals sign and finds no target.
                    keyword = StepwiseReadIdentifier(lookAhead);
                    if (!lookAhead.IsAtEnd()) {
                        StepwiseSkipBlanks(lookAhead);
                        if (!lookAhead.IsAtEnd() && lookAhead.GetNextChar() == '(') {
                            lookAhead.PutBack();
                            mainCursor = lookAhead;
                        }
                    }
                }
            }
        }
        keyword = UpperCased(keyword);
        if (keyword == "ATTACH") {
            // ClassifyAttach clears the flag for a raw target, sets it for an alias to Explorer
            // and leaves it alone otherwise, which is why the last branch clears it.
            explorerAttachActive = ClassifyAttach(mainCursor, aliasQuery, mappedAttachPending);
            if (explorerAttachActive && !mappedAttachPending) {
                ++counters.RawAttaches;
                ReferenceFinding(statementCursor, FindingKind::RawAttach, report, headerPending, counters);
            } else if (explorerAttachActive) {
                // A mapped Attach is only remembered here; it is reported when a suspect statement
                // follows, and dropped if another Attach comes first.
                attachCursor = statementCursor;
            } else {
                mappedAttachPending = false;
            }
        } else if (explorerAttachActive && suspectList.find("\t" + keyword + "\t") != std::string::npos) {
            // The tabs around the keyword make whole names match, so COMBOBOX2 does not hit
            // COMBOBOX. The Attach is reported ahead of the first suspect statement, and clearing
            // the flag keeps later ones from repeating it.
            if (mappedAttachPending) {
                ++counters.MappedAttaches;
                ReferenceFinding(attachCursor, FindingKind::MappedAttach, report, headerPending, counters);
                mappedAttachPending = false;
            }
            ++counters.SuspectOthers;
            ReferenceFinding(statementCursor, FindingKind::SuspectStatement, report, headerPending, counters);
        }
        // Whatever else the line holds is ignored, such as ComboBox(5) behind a colon.
        StepwiseSkipLine(mainCursor);
    }
}

// Random scripts from statement pieces that exercise every rule, with every line-end form, runs of
// blanks longer than the search blocks, and texts that end in the middle of a statement.
class RandomScript {
public:
    explicit RandomScript(unsigned seed) : m_random(seed) {}

    std::string Make() {
        std::string script;
        const std::size_t lines = m_random() % 12;
        for (std::size_t line = 0; line < lines; ++line) {
            script += Pick(kIndents) + Pick(kStatements) + Pick(kTails) + Pick(kLineEnds);
        }
        if (m_random() % 3 == 0) {
            script += Pick(kIndents) + Pick(kStatements);
        }
        // The cut leaves between 0 and size - 1 characters; the test for an empty script keeps the
        // divisor above zero.
        if (m_random() % 4 == 0 && !script.empty()) {
            script.resize(m_random() % script.size());
        }
        return script;
    }

    const std::string& PickSuspectList() { return Pick(kSuspectLists); }

private:
    const std::string& Pick(const std::vector<std::string>& choices) { return choices[m_random() % choices.size()]; }

    inline static const std::vector<std::string> kIndents = {"", "", " ", "\t", "    ", "\t \t", std::string(20, ' ')};
    inline static const std::vector<std::string> kStatements = {
        "Attach \"~IEXPLORE.EXE~Main\"",
        "Attach(\"~IE4.EXE~x\")",
        "attach ( \"Browser\" )",
        "ATTACH \"Classic\"",
        "Attach \"Notepad\"",
        "Attach \"Unknown\"",
        "Attach \"\"",
        "Attach \"~iexplore.exe~\"",
        "Attach \"Browser",
        "Attach",
        "Attach (",
        "Attach hWnd",
        "h = Attach(\"Browser\")",
        "h = Attach \"~IE4.EXE~\"",
        "ComboBox(1)",
        "combotext \"a\"",
        "ListBox",
        "v = ListBox(2)",
        "v=ComboBox",
        "v =",
        "If v = ComboBox(1)",
        "v == ComboBox(1)",
        "x = y = ComboBox(1)",
        "ComboBox2(1)",
        "Window(\"w\").Click",
        "' ComboBox(1)",
        "\"ComboBox\"",
        "1 ComboBox",
        "; Attach \"~IE4.EXE~\"",
        "_Combo = ComboBox (3)",
        "A_very_long_identifier_name_beyond_sixteen = ComboBox(4)",
        "a_very_long_identifier_name_beyond_sixteen(5)",
        "Attach \"~IE4.EXE~\" : ComboBox(5)",
        "Button \xE9t\xE9",
        "X"};
    inline static const std::vector<std::string> kTails = {"", "", " ", "  ' note", "\t(1, 2)", " = 5"};
    inline static const std::vector<std::string> kLineEnds = {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n", "\r\r"};
    // Names stand between tabs, as the search expects. ATTACH in a list has no effect on the
    // reference, because that keyword is handled before the list is searched.
    inline static const std::vector<std::string> kSuspectLists = {
        kDefaultSuspectList, "\tATTACH\tCOMBOBOX\t", "\tWINDOW\tBUTTON\t",
        "\tV\tX\tIF\t",      "\tLISTBOX\t",          "\tA_VERY_LONG_IDENTIFIER_NAME_BEYOND_SIXTEEN\tCOMBOBOX\t"};

    std::mt19937 m_random;
};

TEST(ReferenceScanTest, ScansRandomScriptsLikeTheStepByStepRules) {
    RandomScript scripts(20240611);
    for (int round = 0; round < 3000; ++round) {
        const std::string suspectList = scripts.PickSuspectList();
        const std::string source = scripts.Make();
        SCOPED_TRACE(::testing::Message() << "round " << round << ", script [" << source << "]");

        InMemoryAliasLookup expectedAliases = MakeSampleAliasTable();
        FindingRecorder expectedReport;
        ScanCounterSet expectedCounts;
        ReferenceScanScript("S", source, expectedReport, expectedAliases, suspectList, expectedCounts);

        ScanCounterSet counts;
        InMemoryAliasLookup aliases = MakeSampleAliasTable();
        FindingRecorder report;
        ScanScript("S", source, report, aliases, suspectList, counts);

        ASSERT_EQ(report.GetText(), expectedReport.GetText());
        // Equal sizes must be certain before the loop indexes both lists, hence ASSERT rather than
        // EXPECT.
        ASSERT_EQ(report.GetFindings().size(), expectedReport.GetFindings().size());
        for (std::size_t i = 0; i < report.GetFindings().size(); ++i) {
            EXPECT_EQ(report.GetFindings()[i].kind, expectedReport.GetFindings()[i].kind) << "finding " << i;
        }
        EXPECT_EQ(counts.ScriptsWithSuspectAttach, expectedCounts.ScriptsWithSuspectAttach);
        EXPECT_EQ(counts.MappedAttaches, expectedCounts.MappedAttaches);
        EXPECT_EQ(counts.RawAttaches, expectedCounts.RawAttaches);
        EXPECT_EQ(counts.SuspectOthers, expectedCounts.SuspectOthers);
        EXPECT_EQ(aliases.GetQueriedNames(), expectedAliases.GetQueriedNames());
    }
}

}  // namespace
