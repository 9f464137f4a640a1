/*
 * Pins down how a scan turns script text into findings and counters, by feeding short scripts to
 * the scanner and comparing the outcome with expected lines. Many tests go through the fixture's
 * Scan, which zeroes the counters, uses a new recorder and returns the report text; tests that
 * span several scripts or need another sink or lookup call the fixture's ScanScript directly. The
 * expectations describe three states: idle, active after a raw attach, and pending after a mapped
 * attach, which is held back until a suspect statement follows. Suspect list, counters and alias
 * table belong to the fixture, so each test starts with its own.
 */
#include "scanner/statement_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/scanner_test_support.h"

using namespace vexlor::scanner;

namespace {

// The cases fill this by position: {1, 0, 2, 0} means one script with a reported attach, no mapped
// attach, two raw ones and no other suspect statement.
struct Counts {
    std::int32_t scriptsWithSuspectAttach = 0;
    std::int32_t mappedAttaches = 0;
    std::int32_t rawAttaches = 0;
    std::int32_t suspectOthers = 0;
    bool operator==(const Counts&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Counts; otherwise a failed comparison would show only raw bytes.
void PrintTo(const Counts& counts, std::ostream* out) {
    *out << "{scripts " << counts.scriptsWithSuspectAttach << ", mapped " << counts.mappedAttaches << ", raw "
         << counts.rawAttaches << ", suspect " << counts.suspectOthers << "}";
}

Counts CountsOf(const ScanCounterSet& counters) {
    // The order must follow the fields of Counts: they share one type, so a swap would still
    // compile.
    return {counters.ScriptsWithSuspectAttach, counters.MappedAttaches, counters.RawAttaches, counters.SuspectOthers};
}

// The report section of script S1 with these finding lines; nothing at all without findings.
std::string SectionOfS1(const std::vector<std::string>& findings) {
    // A script without findings gets no header either, so the header must not be built before this
    // check.
    if (findings.empty()) {
        return "";
    }
    std::string section = "\nScript 'S1'\n";
    for (const std::string& finding : findings) {
        section += finding + "\n";
    }
    return section;
}

struct ScanCase {
    const char* name;
    std::string source;  // "\n" stands for each of the line-end forms in turn
    std::vector<std::string> findings;
    Counts counts;
};

class StatementScannerTest : public ::testing::Test {
protected:
    // Scans the source as script S1 into a fresh report, from fresh counters, and returns the report.
    std::string Scan(const std::string& source) {
        // Only the counters are reset, so a SuspectList set by a test survives. Without the reset,
        // the second line-end form in ExpectAll would already see doubled counts.
        m_scan.ScanCounters = ScanCounterSet{};
        FindingRecorder report;
        ScanScript("S1", source, report, m_aliases);
        return report.GetText();
    }
    // Scans one script with the fixture's suspect list, adding to its counters.
    void ScanScript(const std::string& name, const std::string& source, FindingSink& report,
                    AttachAliasLookup& aliases) {
        ::ScanScript(name, source, report, aliases, m_scan.SuspectList, m_scan.ScanCounters);
    }
    Counts CurrentCounts() const { return CountsOf(m_scan.ScanCounters); }

    // Runs every case once for each line-end form: the findings must not depend on it.
    void ExpectAll(const std::vector<ScanCase>& cases) {
        for (const ScanCase& c : cases) {
            for (const auto& [formName, lineEnd] : LineEndForms()) {
                SCOPED_TRACE(::testing::Message() << c.name << " with " << formName);
                EXPECT_EQ(Scan(WithLineEnds(c.source, lineEnd)), SectionOfS1(c.findings));
                // Has to follow the Scan above, which replaces the counters this reads.
                EXPECT_EQ(CurrentCounts(), c.counts);
            }
        }
    }

    ScanState m_scan;
    // The table also records the names it is asked for, and Scan does not clear that record.
    InMemoryAliasLookup m_aliases = MakeSampleAliasTable();
};

// A raw attach is reported at once, even if nothing follows it. A mapped attach is reported only
// when a suspect comes after it, and only once however many suspects follow; if another attach or
// the end of the script comes first, it is neither written nor counted.
TEST_F(StatementScannerTest, ReportsRawAttachesAndSuspectStatementsAfterThem) {
    ExpectAll({
        {"raw attach alone",
         "' Login\n\nAttach \"~IEXPLORE.EXE~Main Window\"\nEnd\n",
         {"    3 Attach \"~IEXPLORE.EXE~Main Window\""},
         {1, 0, 1, 0}},
        {"mapped attach released by a suspect",
         "x = 1\n\nAttach \"Browser\"\nWindow(\"w\")\nComboBox(\"c\")\n",
         {"    3 Attach \"Browser\"", "    5     ComboBox(\"c\")"},
         {1, 1, 0, 1}},
        {"mapped attach written once for two suspects",
         "x = 1\n\nAttach \"Browser\"\n\nComboText(1)\n\nlistbox(2)\n",
         {"    3 Attach \"Browser\"", "    5     ComboText(1)", "    7     listbox(2)"},
         {1, 1, 0, 2}},
        {"mapped attach without suspect", "x = 1\n\nAttach(\"Classic\")\nWindow(1)\n", {}, {0, 0, 0, 0}},
        {"mapped attach dropped by another attach",
         "Attach \"Browser\"\nAttach \"Notepad\"\nComboBox(1)\n",
         {},
         {0, 0, 0, 0}},
        {"second mapped attach replaces the first",
         "Attach \"Browser\"\nAttach \"Classic\"\nComboBox(1)\n",
         {"    2 Attach \"Classic\"", "    3     ComboBox(1)"},
         {1, 1, 0, 1}},
        {"raw attach drops a pending mapped one",
         "Attach \"Browser\"\nAttach \"~IE4.EXE~\"\nComboBox(1)\n",
         {"    2 Attach \"~IE4.EXE~\"", "    3     ComboBox(1)"},
         {1, 0, 1, 1}},
        {"suspect without attach", "ComboBox(1)\nAttach \"Notepad\"\nListBox(1)\n", {}, {0, 0, 0, 0}},
        {"keyword in any case",
         "attach \"~IE4.EXE~\"\ncombobox(1)\nComboBox(2)\nCOMBOBOX(3)\nComboBox2(4)\nCombo_Box(5)\n",
         {"    1 attach \"~IE4.EXE~\"", "    2     combobox(1)", "    3     ComboBox(2)", "    4     COMBOBOX(3)"},
         {1, 0, 1, 3}},
        {"lines not beginning with a letter or underscore",
         "Attach \"~IE4.EXE~\"\n\"ComboBox\n'ComboBox\n;ComboBox\n/ComboBox\n1 ComboBox\n(ComboBox\n",
         {"    1 Attach \"~IE4.EXE~\""},
         {1, 0, 1, 0}},
        {"leading blanks dropped, the rest kept",
         "\t Attach \"~IE4.EXE~\" ' go\n \t ListBox(1) \t' pick  \n",
         {"    1 Attach \"~IE4.EXE~\" ' go", "    2     ListBox(1) \t' pick  "},
         {1, 0, 1, 1}},
        {"one keyword per line",
         "Attach \"~IE4.EXE~\" : ComboBox(1)\nWindow(1) : ComboBox(2)\nComboBox(3) : Attach \"Notepad\"\nListBox(4)\n",
         {"    1 Attach \"~IE4.EXE~\" : ComboBox(1)", "    3     ComboBox(3) : Attach \"Notepad\"",
          "    4     ListBox(4)"},
         {1, 0, 1, 2}},
        {"empty script", "", {}, {0, 0, 0, 0}},
        {"blanks and line ends only", " \t\n\n  \n\t", {}, {0, 0, 0, 0}},
    });
}

// For "v = ComboBox(1)" the keyword is the name after the equals sign, while the finding keeps the
// whole statement. The name must follow a single "=" directly on the same line: "v ==
// ComboBox(1)", "v ComboBox(1)" and "If v = ComboBox(1)" yield nothing.
TEST_F(StatementScannerTest, TakesTheStatementNameFromAnAssignment) {
    ExpectAll({
        {"assigned suspect call",
         "Attach \"~IE4.EXE~\"\nv = ComboBox(1)\nw=ListBox (2)\n",
         {"    1 Attach \"~IE4.EXE~\"", "    2     v = ComboBox(1)", "    3     w=ListBox (2)"},
         {1, 0, 1, 2}},
        {"assigned suspect without parenthesis",
         "Attach \"~IE4.EXE~\"\nv = ComboBox\n",
         {"    1 Attach \"~IE4.EXE~\"", "    2     v = ComboBox"},
         {1, 0, 1, 1}},
        {"not an assignment of a statement",
         "Attach \"~IE4.EXE~\"\nv = 5 : ComboBox(1)\nv = \"ComboBox\"\nIf v = ComboBox(1)\nv == ComboBox(1)\nv "
         "ComboBox(1)\n",
         {"    1 Attach \"~IE4.EXE~\""},
         {1, 0, 1, 0}},
        {"assignment broken by a line end",
         "Attach \"~IE4.EXE~\"\nv =\nComboBox(1)\n",
         {"    1 Attach \"~IE4.EXE~\"", "    3     ComboBox(1)"},
         {1, 0, 1, 1}},
        {"assigned attach classified from its parenthesis",
         "h = Attach (\"Browser\")\nComboBox(1)\n",
         {"    1 h = Attach (\"Browser\")", "    2     ComboBox(1)"},
         {1, 1, 0, 1}},
        {"assigned attach without parenthesis is read from behind the variable",
         "Attach \"~IE4.EXE~\"\nh = Attach \"~IE4.EXE~\"\nComboBox(1)\n",
         {"    1 Attach \"~IE4.EXE~\""},
         {1, 0, 1, 0}},
    });
}

TEST_F(StatementScannerTest, PassesOverWhatAnAttachLeavesOnItsLine) {
    ExpectAll({
        {"bare attach swallows the next line", "Attach\nAttach \"~IE4.EXE~\"\nComboBox(1)\n", {}, {0, 0, 0, 0}},
        {"bare attach with parenthesis swallows the next line",
         "Attach (\nAttach \"~IE4.EXE~\"\nComboBox(1)\n",
         {},
         {0, 0, 0, 0}},
        {"unclosed target ends at its line end",
         "Attach \"Browser\nAttach \"~IE4.EXE~\"\n",
         {"    2 Attach \"~IE4.EXE~\""},
         {1, 0, 1, 0}},
        {"attach by variable",
         "Attach \"~IE4.EXE~\"\nAttach hWnd\nComboBox(1)\n",
         {"    1 Attach \"~IE4.EXE~\""},
         {1, 0, 1, 0}},
    });
}

TEST_F(StatementScannerTest, LeavesTheLastCharacterOfTheTextUnexamined) {
    // The boundary is one character wide: "ComboBox" as the final text is not reported, but one
    // trailing blank is enough to make it a finding. A name taken from an assignment is exempt, so
    // "v = ComboBox" is found at the very end.
    ExpectAll({
        {"suspect keyword at the very end",
         "Attach \"~IE4.EXE~\"\n  ComboBox",
         {"    1 Attach \"~IE4.EXE~\""},
         {1, 0, 1, 0}},
        {"suspect keyword followed by a blank",
         "Attach \"~IE4.EXE~\"\nComboBox ",
         {"    1 Attach \"~IE4.EXE~\"", "    2     ComboBox "},
         {1, 0, 1, 1}},
        {"suspect call without line end",
         "Attach \"~IE4.EXE~\"\nComboBox(1)",
         {"    1 Attach \"~IE4.EXE~\"", "    2     ComboBox(1)"},
         {1, 0, 1, 1}},
        {"attach keyword at the very end", "Attach", {}, {0, 0, 0, 0}},
        {"attach without line end", "Attach \"~IE4.EXE~\"", {"    1 Attach \"~IE4.EXE~\""}, {1, 0, 1, 0}},
        {"assignment at the very end",
         "Attach \"~IE4.EXE~\"\nv = ComboBox",
         {"    1 Attach \"~IE4.EXE~\"", "    2     v = ComboBox"},
         {1, 0, 1, 1}},
    });
}

TEST_F(StatementScannerTest, SingleCharacterAtTheVeryEndIsNotExamined) {
    // A one-letter keyword makes the last character the whole statement, so the two scans below
    // differ only in the line end after X.
    m_scan.SuspectList = "\tX\t";
    EXPECT_EQ(Scan("Attach \"~IE4.EXE~\"\r\nX"), SectionOfS1({"    1 Attach \"~IE4.EXE~\""}));
    EXPECT_EQ(Scan("Attach \"~IE4.EXE~\"\r\nX\r\n"), SectionOfS1({"    1 Attach \"~IE4.EXE~\"", "    2     X"}));
}

// One transition: the state set up by line 1, the event on line 2, and a suspect probe on line 3
// that shows the state reached.
struct TransitionCase {
    const char* name;
    const char* stateLine;
    const char* eventLine;
    std::vector<std::string> findings;
};

TEST_F(StatementScannerTest, FollowsTheAttachStateTable) {
    const char* idle = "x = Window(1)";
    const char* active = "Attach \"~IE4.EXE~\"";
    const char* pending = "Attach \"Browser\"";
    const std::string activeLine = "    1 Attach \"~IE4.EXE~\"";
    const std::string pendingLine = "    1 Attach \"Browser\"";
    const std::string rawEvent = "    2 Attach \"~IEXPLORE.EXE~\"";
    const std::string mappedEvent = "    2 Attach \"Classic\"";
    const std::string suspectEvent = "    2     ListBox(2)";
    const std::string probe = "    3     ComboBox(3)";

    const std::vector<TransitionCase> cases = {
        {"idle, raw attach", idle, "Attach \"~IEXPLORE.EXE~\"", {rawEvent, probe}},
        {"idle, mapped attach", idle, "Attach \"Classic\"", {mappedEvent, probe}},
        {"idle, other attach", idle, "Attach \"Notepad\"", {}},
        {"idle, suspect", idle, "ListBox(2)", {}},
        {"idle, other keyword", idle, "Window(2)", {}},
        {"idle, no keyword", idle, "' ListBox(2)", {}},
        {"active, raw attach", active, "Attach \"~IEXPLORE.EXE~\"", {activeLine, rawEvent, probe}},
        {"active, mapped attach", active, "Attach \"Classic\"", {activeLine, mappedEvent, probe}},
        {"active, other attach", active, "Attach \"Notepad\"", {activeLine}},
        {"active, suspect", active, "ListBox(2)", {activeLine, suspectEvent, probe}},
        {"active, other keyword", active, "Window(2)", {activeLine, probe}},
        {"active, no keyword", active, "' ListBox(2)", {activeLine, probe}},
        {"pending, raw attach", pending, "Attach \"~IEXPLORE.EXE~\"", {rawEvent, probe}},
        {"pending, mapped attach", pending, "Attach \"Classic\"", {mappedEvent, probe}},
        {"pending, other attach", pending, "Attach \"Notepad\"", {}},
        {"pending, suspect", pending, "ListBox(2)", {pendingLine, suspectEvent, probe}},
        {"pending, other keyword", pending, "Window(2)", {pendingLine, probe}},
        {"pending, no keyword", pending, "' ListBox(2)", {pendingLine, probe}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = std::string(c.stateLine) + "\r\n" + c.eventLine + "\r\nComboBox(3)\r\n";
        EXPECT_EQ(Scan(source), SectionOfS1(c.findings));
    }
}

TEST_F(StatementScannerTest, NeverTestsAnAttachAgainstTheSuspectList) {
    // ATTACH is put on the list on purpose: the counts stay at two raw attaches and no suspects,
    // and Attach "Notepad" yields nothing although the state is active when it is met.
    m_scan.SuspectList = "\tATTACH\tCOMBOBOX\t";
    EXPECT_EQ(Scan("Attach \"~IE4.EXE~\"\nAttach \"~IE4.EXE~\"\nAttach \"Notepad\"\n"),
              SectionOfS1({"    1 Attach \"~IE4.EXE~\"", "    2 Attach \"~IE4.EXE~\""}));
    EXPECT_EQ(CurrentCounts(), (Counts{1, 0, 2, 0}));
}

TEST_F(StatementScannerTest, UsesTheKeywordsGivenInsteadOfTheDefaults) {
    // The given list replaces the defaults, so ComboBox(1) passes unnoticed. MY_KEY, KEY2 and
    // BUTTONS are a prefix, a part and an extension of listed names and must not match.
    m_scan.SuspectList = "\tBUTTON\tMY_KEY2\t";
    EXPECT_EQ(Scan("Attach \"Classic\"\nComboBox(1)\nbutton(2)\nMy_key2 x\nMY_KEY\nKEY2(3)\nBUTTONS(4)\n"),
              SectionOfS1({"    1 Attach \"Classic\"", "    3     button(2)", "    4     My_key2 x"}));
    EXPECT_EQ(CurrentCounts(), (Counts{1, 1, 0, 2}));
}

// Calls ScanScript directly because Scan would reset the counters between scripts. S1 ends active,
// yet the ComboBox opening S2 is not reported; the attach that S2 leaves pending is lost at its
// end, so S2 has no section and is not counted. The totals {2, 1, 1, 2} come from S1 and S3.
TEST_F(StatementScannerTest, StartsEveryScriptIdleWhileCountersAccumulate) {
    FindingRecorder report;
    ScanScript("S1", "Attach \"Browser\"\nComboBox(1)\n", report, m_aliases);
    ScanScript("S2", "ComboBox(1)\nAttach \"Browser\"\n", report, m_aliases);
    ScanScript("S3", "Attach \"~IE4.EXE~\"\nListBox(1)\n", report, m_aliases);
    EXPECT_EQ(report.GetText(),
              "\nScript 'S1'\n    1 Attach \"Browser\"\n    2     ComboBox(1)\n"
              "\nScript 'S3'\n    1 Attach \"~IE4.EXE~\"\n    2     ListBox(1)\n");
    EXPECT_EQ(CurrentCounts(), (Counts{2, 1, 1, 2}));
    EXPECT_EQ(m_scan.ScanCounters.ScriptsScanned, 0) << "the scan run counts the scripts";
}

TEST_F(StatementScannerTest, LooksUpOnlyAliasTargets) {
    Scan(
        "Attach \"~IE4.EXE~\"\nAttach \"~Other~\"\nAttach \"Browser\"\nAttach(\"Notepad\")\nAttach \"\"\n"
        "' Attach \"Commented\"\nAttach \"Browser\" : Attach \"Second\"\n");
    // Targets in tildes, the empty target, the commented attach and the second attach on a line
    // are not looked up. Notepad is asked for although it gives no finding, and Browser appears
    // twice because a repeated name is asked for again.
    EXPECT_EQ(m_aliases.GetQueriedNames(), (std::vector<std::string>{"Browser", "Notepad", "Browser"}));
}

TEST_F(StatementScannerTest, NumbersLinesBeyondFiveDigits) {
    const std::string source = std::string(99999, '\n') + "Attach \"~IE4.EXE~\"\r\nComboBox(1)\n";
    EXPECT_EQ(Scan(source), SectionOfS1({"100000 Attach \"~IE4.EXE~\"", "100001     ComboBox(1)"}));
}

TEST_F(StatementScannerTest, MixedLineEndsCountLikeUniformOnes) {
    EXPECT_EQ(Scan("' a\r\n' b\n\r' c\r' d\nAttach \"~IE4.EXE~\"\r\r\n\rListBox(1)\n"),
              SectionOfS1({"    5 Attach \"~IE4.EXE~\"", "    8     ListBox(1)"}));
}

// The failure of a sink that cannot write.
struct SinkFailure {};

// Fails at the given finding, the way a report on a full disk does.
class FailingSink : public FindingRecorder {
public:
    explicit FailingSink(int failingFinding) : m_findingsLeft(failingFinding) {}
    void AddFinding(const Finding& finding) override {
        // Counts down before recording: starting from 3, the first two findings reach 2 and 1 and
        // are stored, while the third reaches 0 and throws without being stored.
        if (--m_findingsLeft == 0) {
            throw SinkFailure{};
        }
        FindingRecorder::AddFinding(finding);
    }

private:
    int m_findingsLeft;
};

TEST_F(StatementScannerTest, SinkFailuresPassThroughWithEarlierFindingsKept) {
    FailingSink report(3);
    EXPECT_THROW(ScanScript("S1", "Attach \"~IE4.EXE~\"\nComboBox(1)\nListBox(2)\n", report, m_aliases), SinkFailure);
    EXPECT_EQ(report.GetText(), SectionOfS1({"    1 Attach \"~IE4.EXE~\"", "    2     ComboBox(1)"}));
}

TEST_F(StatementScannerTest, HandsOverKindKeywordAliasAndModule) {
    m_scan.SuspectList = "\tCOMBOBOX\tMY_KEY\t";
    FindingRecorder report;
    ScanScript("S1", "x = Attach(\"Browser\")  ' main\nv = my_Key(1)\nAttach \"~IE4.EXE~\"\n\tComboBox 2\n", report,
               m_aliases);
    ScanScript("S2", "Attach \"Classic\"\nCOMBOBOX\n", report, m_aliases);
    // The text comes without leading blanks but with its trailing comment, and the keyword is
    // upper-cased whatever the script's spelling. Alias and module are filled only for a mapped
    // attach; a raw attach leaves keyword, alias and module empty.
    const std::vector<RecordedFinding> expected = {
        {"S1", FindingKind::MappedAttach, 1, "x = Attach(\"Browser\")  ' main", "", "Browser", "IEXPLORE.EXE"},
        {"S1", FindingKind::SuspectStatement, 2, "v = my_Key(1)", "MY_KEY", "", ""},
        {"S1", FindingKind::RawAttach, 3, "Attach \"~IE4.EXE~\"", "", "", ""},
        {"S1", FindingKind::SuspectStatement, 4, "ComboBox 2", "COMBOBOX", "", ""},
        {"S2", FindingKind::MappedAttach, 1, "Attach \"Classic\"", "", "Classic", "IE4.EXE"},
        {"S2", FindingKind::SuspectStatement, 2, "COMBOBOX", "COMBOBOX", "", ""},
    };
    EXPECT_EQ(report.GetFindings(), expected);
    EXPECT_EQ(report.GetScriptsBegun(), 2);
}

// The sink is told of a script's beginning even when no finding follows, while the report text
// shows a header only once there is one.
TEST_F(StatementScannerTest, TellsOfEveryScriptEvenWithoutFindings) {
    FindingRecorder report;
    ScanScript("S1", "", report, m_aliases);
    ScanScript("S2", "Window(1)\n", report, m_aliases);
    EXPECT_EQ(report.GetScriptsBegun(), 2);
    EXPECT_TRUE(report.GetFindings().empty());
}

TEST_F(StatementScannerTest, LookupFailuresPassThrough) {
    FindingRecorder report;
    FailingAliasLookup failing;
    // A raw target needs no lookup, so the failing one goes unnoticed here; "Browser" in the next
    // scan does reach it, and its exception must not be swallowed.
    EXPECT_NO_THROW(ScanScript("S1", "Attach \"~IE4.EXE~\"\n", report, failing));
    EXPECT_THROW(ScanScript("S1", "Attach \"~IE4.EXE~\"\nAttach \"Browser\"\n", report, failing), LookupFailure);
}

}  // namespace
