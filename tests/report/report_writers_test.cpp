/*
 * Checks the text, JSON and SARIF reports, together with the JSON string and file URI helpers, by
 * the exact bytes they produce. Small builders make findings, counters and endings with fixed
 * values, and WriteRun replays them through a ScanReport in the order a scan would: begin the run,
 * then each script with its findings, then the end with its totals. A StringOutput collects the
 * result in memory. The text report is compared literally, while the two machine formats are also
 * written to files and validated against their schemas.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/file_uri.h"
#include "report/json_report.h"
#include "report/json_text.h"
#include "report/sarif_report.h"
#include "report/text_report.h"
#include "support/schema_check.h"
#include "support/temporary_directory.h"

using namespace vexlor::framework;
using namespace vexlor::report;
using namespace vexlor::scanner;

namespace {

using test_support::TemporaryDirectory;

// Collects what a writer writes, exactly.
class StringOutput : public TextOutput {
public:
    // Appends without adding or converting anything, so the comparisons see the writer's own
    // spacing, line ends and encoding.
    void WriteString(std::string_view text) override { m_text += text; }
    std::string m_text;
};

Finding MakeFinding(FindingKind kind, std::int32_t line, std::string_view text) {
    Finding finding;
    finding.kind = kind;
    finding.lineNumber = line;
    finding.storedLine = text;
    return finding;
}

// Adds the alias that the statement used and the module it stands for. The text report shows only
// the stored line; neither extra field appears there.
Finding MappedAttach(std::int32_t line, std::string_view text, std::string_view alias) {
    Finding finding = MakeFinding(FindingKind::MappedAttach, line, text);
    finding.alias = alias;
    finding.module = "IE4.EXE";
    return finding;
}

Finding Suspect(std::int32_t line, std::string_view text, std::string_view keyword) {
    Finding finding = MakeFinding(FindingKind::SuspectStatement, line, text);
    finding.keyword = keyword;
    return finding;
}

// Gives the same moment twice: the short form is what the text report prints after "Date:", the
// other carries a UTC offset. Both are fixed, so the expected output does not depend on the clock.
RunDescription SampleRun(const std::string& databasePath = "/data/trelvo.mdb") {
    return {"Vexlor", "1.2.3", databasePath, "12/21/26 01:00:00", "2026-12-21T01:00:00+01:00"};
}

// All five arguments are integers, so a swapped pair compiles unnoticed; their order is that of
// the totals in the text report. The counters are not derived from the findings, so a test must
// keep the two in step itself.
ScanCounterSet Counters(std::int32_t scanned, std::int32_t withSuspect, std::int32_t mapped, std::int32_t raw,
                        std::int32_t others) {
    ScanCounterSet counters;
    counters.ScriptsScanned = scanned;
    counters.ScriptsWithSuspectAttach = withSuspect;
    counters.MappedAttaches = mapped;
    counters.RawAttaches = raw;
    counters.SuspectOthers = others;
    return counters;
}

DatabaseErrorInfo SampleDatabaseError(bool withDetails) {
    DatabaseErrorInfo error;
    // As an unsigned 32-bit number this is 4294967296 - 2147217865 = 2147749431, which the text
    // report prints as 0x80040e37.
    error.scode = -2147217865;
    error.afxDaoError = 0;
    if (withDetails) {
        // The number 3078 appears in the report as 0x00000c06. The byte E9 is an e with acute
        // accent in the code page and not valid UTF-8 on its own, so the description also shows
        // whether a writer converts its text.
        error.details = DatabaseErrorInfo::Details{3078, "DAO.Database", "The table 'X\xE9' does not exist."};
    }
    return error;
}

// Writes one run through the report: the scripts in order, each with its findings.
void WriteRun(ScanReport& report, const std::vector<std::pair<std::string, std::vector<Finding>>>& scripts,
              const ScanCounterSet& counters, const ScanEnding& ending, const RunDescription& run = SampleRun()) {
    // A writer gets one BeginRun before any script and one EndRun after the last. Findings carry
    // no script name, so each belongs to the script begun most recently.
    report.BeginRun(run);
    for (const auto& [name, findings] : scripts) {
        report.BeginScript(name);
        for (const Finding& finding : findings) {
            report.AddFinding(finding);
        }
    }
    report.EndRun(counters, ending);
}

// The script without findings gets no section, yet it counts in the total of 3. Suspect statements
// are indented by four more spaces than Attach lines, and trailing blanks and tabs of a stored
// line survive.
TEST(TextReportTest, WritesTheHeaderSectionsOfScriptsWithFindingsTotalsAndVerdict) {
    StringOutput file;
    TextReport report(file, ReportEncoding::CodePage, kDefaultCodePage);
    ScanEnding ending;
    ending.scriptCount = 3;
    WriteRun(report,
             {{"S1",
               {MakeFinding(FindingKind::RawAttach, 3, "Attach \"~IE4.EXE~\" ' go"),
                Suspect(5, "ListBox(1) \t", "LISTBOX")}},
              {"Empty", {}},
              {"S3", {MappedAttach(123456, "Attach \"Classic\"", "Classic"), Suspect(123457, "x", "X")}}},
             Counters(3, 2, 1, 1, 2), ending);
    EXPECT_EQ(file.m_text,
              "Trelvo Database Scanner\nDatabase: /data/trelvo.mdb\nDate:     12/21/26 01:00:00\n"
              "\nScript 'S1'\n    3 Attach \"~IE4.EXE~\" ' go\n    5     ListBox(1) \t\n"
              "\nScript 'S3'\n123456 Attach \"Classic\"\n123457     x\n"
              "\nTotal scripts scanned:                  3\nScripts with suspect Attaches:          2\n"
              "Mapped Attach IE4 statements found:     1\nRaw Attach IE4 statements found:        1\n"
              "Suspect other statements found:         2\n"
              "\nYou should review and correct the indicated script statements.\n");
}

TEST(TextReportTest, RightAlignsLineNumbersInFiveColumns) {
    struct Case {
        std::int32_t line;
        const char* expected;
    };
    // Padding fills up to five columns: 42 gets three blanks and 12345 none. The six digits of
    // 123456 are kept whole, which moves the text one column to the right instead of cutting the
    // number.
    for (const Case& c : {Case{1, "    1 x"}, Case{42, "   42 x"}, Case{12345, "12345 x"}, Case{123456, "123456 x"}}) {
        std::string line;
        AppendFindingLine(line, MakeFinding(FindingKind::RawAttach, c.line, "x"));
        EXPECT_EQ(line, c.expected);
    }
}

TEST(TextReportTest, ADatabaseErrorAndACancelWriteTheirBlocksBeforeTheStoppedSentence) {
    StringOutput file;
    TextReport report(file, ReportEncoding::Utf8, kDefaultCodePage);
    ScanEnding ending;
    ending.stop = ScanEnding::Stop::DatabaseError;
    ending.databaseError = SampleDatabaseError(true);
    // The flag is set besides a stop for another reason. Both blocks must then appear, the
    // database error first, while the closing sentence speaks of the database error alone.
    ending.cancelled = true;
    WriteRun(report, {}, Counters(0, 0, 0, 0, 0), ending);
    // The expected piece runs from the first block to the word "Total", so anything written
    // between the blocks would break the match. With UTF-8 output the code-page byte E9 has become
    // the two bytes C3 A9.
    EXPECT_NE(file.m_text.find("\n-------------------------------------\n Database Error:\n"
                               "   scode =        0x80040e37\n   nAfxDaoError = 0x00000000\n   pErrorInfo:\n"
                               "       lErrorCode =     0x00000c06\n       strSource =      'DAO.Database'\n"
                               "       strDescription = 'The table 'X\xC3\xA9' does not exist.'\n"
                               "-------------------------------------\n"
                               "\n-------------------\n Execution aborted \n-------------------\n\nTotal"),
              std::string::npos)
        << file.m_text;
    EXPECT_TRUE(
        file.m_text.ends_with("\nThe scan stopped after a database error: 0 scripts were scanned. Scripts "
                              "that were not scanned may need attention.\n"));
}

TEST(JsonTextTest, EscapesWhatJsonMustAndReplacesBytesThatAreNotUtf8) {
    struct Case {
        std::string text;
        std::string json;
    };
    // The replacement character U+FFFD is the byte sequence EF BF BD. In these cases every
    // rejected byte gets its own: two for the overlong form, three for the surrogate, two for the
    // sequence cut short. Valid sequences of two to four bytes pass unchanged, and a slash is not
    // escaped.
    const std::vector<Case> cases = {
        {"plain", "\"plain\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
        {"t\tn\nr\r\x01\x1f", "\"t\\tn\\nr\\r\\u0001\\u001f\""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"a\xE9z", "\"a\xEF\xBF\xBDz\""},                              // a code-page byte
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong form
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // cut short
    };
    for (const Case& c : cases) {
        std::string json;
        AppendJsonString(json, c.text);
        EXPECT_EQ(json, c.json) << c.text;
    }
}

TEST(FileUriTest, MakesAbsoluteFileUrisWithThePathsBytesPercentEncoded) {
    EXPECT_EQ(FileUriOf("/data/trelvo.mdb"), "file:///data/trelvo.mdb");
    // A bare # would start the fragment of a URI and a bare % an escape, so they become %23 and
    // %25, just as the space becomes %20.
    EXPECT_EQ(FileUriOf("/data/my db#1%.mdb"), "file:///data/my%20db%231%25.mdb");
    EXPECT_EQ(FileUriOf("/data/Caf\xC3\xA9.mdb"), "file:///data/Caf%C3%A9.mdb");
    // A relative path is completed with a directory that depends on where the test runs, so only
    // the start and the end can be checked.
    const std::string relative = FileUriOf("trelvo.mdb");
    EXPECT_TRUE(relative.starts_with("file:///")) << relative;
    EXPECT_TRUE(relative.ends_with("/trelvo.mdb")) << relative;
}

// Writes the run as JSON and as SARIF into the folder and checks both against their schemas.
void ExpectBothMatchTheirSchemas(const TemporaryDirectory& dir, const std::string& name,
                                 const std::vector<std::pair<std::string, std::vector<Finding>>>& scripts,
                                 const ScanCounterSet& counters, const ScanEnding& ending) {
    StringOutput json;
    JsonReport jsonReport(json, kDefaultCodePage);
    WriteRun(jsonReport, scripts, counters, ending);
    StringOutput sarif;
    SarifReport sarifReport(sarif, kDefaultCodePage);
    WriteRun(sarifReport, scripts, counters, ending);
    for (const auto& [text, schema, extension] :
         {std::tuple{json.m_text, kReportSchema, ".json"}, std::tuple{sarif.m_text, kSarifSchema, ".sarif"}}) {
        const std::string path = dir.FilePath(name + extension);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the schema check reads it.
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_MATCHES_SCHEMA(schema, path);
    }
}

TEST(MachineReportFormatTest, EveryEndingAndEveryKindOfFindingMatchesTheSchemas) {
    TemporaryDirectory dir;
    // The texts hold code-page bytes that are not valid UTF-8, a tab, quotes, a backslash and the
    // control byte 01. Copied through unchanged they would make the JSON invalid, so the schema
    // check also covers conversion and escaping.
    const std::vector<std::pair<std::string, std::vector<Finding>>> scripts = {
        {"Caf\xE9",
         {MakeFinding(FindingKind::RawAttach, 1, "Attach \"~IE4.EXE~\\\x81\""),
          MappedAttach(2, "Attach \"Cl\xE4ssic\"", "Cl\xE4ssic"), Suspect(3, "\tx = ListBox(\"\x01\")", "LISTBOX")}},
        {"NoFindings", {}}};
    ScanEnding finished;
    finished.scriptCount = 2;
    ExpectBothMatchTheirSchemas(dir, "finished", scripts, Counters(2, 1, 1, 1, 1), finished);
    ExpectBothMatchTheirSchemas(dir, "empty", {}, Counters(0, 0, 0, 0, 0), finished);
    for (const auto& [name, stop] :
         {std::pair{"cancelled", ScanEnding::Stop::Cancelled}, std::pair{"quit", ScanEnding::Stop::QuitRequest}}) {
        // The scan knew of two scripts, but its counters say that one was scanned, as after a stop
        // half way.
        ScanEnding stopped;
        stopped.stop = stop;
        stopped.scriptCount = 2;
        ExpectBothMatchTheirSchemas(dir, name, scripts, Counters(1, 1, 1, 1, 1), stopped);
    }
    // Details are optional in a database error, so the report must match the schema with them and
    // without them. Separate names keep the two pairs of files apart.
    for (const bool withDetails : {true, false}) {
        ScanEnding databaseError;
        databaseError.stop = ScanEnding::Stop::DatabaseError;
        databaseError.databaseError = SampleDatabaseError(withDetails);
        ExpectBothMatchTheirSchemas(dir, withDetails ? "error" : "bare-error", {}, Counters(0, 0, 0, 0, 0),
                                    databaseError);
    }
}

// The rule index is a position in the list of rules counted from 0, not the order of appearance:
// the mapped Attach comes first in the run and still has VEX002 with index 1. Quotes within a
// statement are escaped in the message.
TEST(SarifReportTest, WritesOneResultPerFindingWithItsRuleLineAndScript) {
    StringOutput sarif;
    SarifReport report(sarif, kDefaultCodePage);
    WriteRun(report,
             {{"S1", {MappedAttach(3, "Attach \"Browser\"", "Browser"), Suspect(5, "ComboBox(1)", "COMBOBOX")}},
              {"S2", {MakeFinding(FindingKind::RawAttach, 7, "Attach \"~IE4.EXE~\"")}}},
             Counters(2, 2, 1, 1, 1), ScanEnding{});
    const std::string& text = sarif.m_text;
    EXPECT_NE(text.find("{\"ruleId\": \"VEX002\", \"ruleIndex\": 1, \"level\": \"warning\", \"message\": {\"text\": "
                        "\"Attach \\\"Browser\\\"\"},\n         \"locations\": [{\"physicalLocation\": "
                        "{\"artifactLocation\": {\"uri\": \"file:///data/trelvo.mdb\", \"index\": 0}, \"region\": "
                        "{\"startLine\": 3}},\n           \"logicalLocations\": [{\"name\": \"S1\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"ruleId\": \"VEX003\", \"ruleIndex\": 2"), std::string::npos);
    EXPECT_NE(text.find("\"ruleId\": \"VEX001\", \"ruleIndex\": 0, \"level\": \"warning\", \"message\": {\"text\": "
                        "\"Attach \\\"~IE4.EXE~\\\"\"}"),
              std::string::npos);
    EXPECT_NE(text.find("{\"startLine\": 7}},\n           \"logicalLocations\": [{\"name\": \"S2\""),
              std::string::npos);
}

}  // namespace
