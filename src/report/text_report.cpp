/*
 * Writes the plain-text report and reads its totals back. Findings gather as code page text in a
 * TextScriptFormatter, which encodes a script's section when it is handed over, so the report
 * writes sections straight to the file. The ending is not formatted ahead: it goes through m_body,
 * which encodes it on the way to the same file. EndRun first writes the last script's section,
 * then the error and aborted blocks, the totals and the closing line. One label table serves both
 * the writing and the reading of the totals.
 */
#include "report/text_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/text_format.h"

namespace vexlor::report {

using framework::EncodedTextOutput;
using framework::FormatText;
using framework::ReportEncoding;
using framework::TextOutput;
using scanner::Finding;
using scanner::FindingKind;
using scanner::ScanCounterSet;

namespace {

constexpr std::string_view kSeparator = " ";
constexpr std::string_view kIndentedSeparator = "     ";  // the separating blank and an indent of four
// Signed like a pointer difference, so that std::max below can compare the two.
constexpr std::ptrdiff_t kLineNumberColumns = 5;

// Room for the blanks in front of a short number and for the longest number with its sign.
constexpr std::size_t kLongestLineNumber = std::numeric_limits<std::int32_t>::digits10 + 2;
using LineNumberBuffer = std::array<char, kLineNumberColumns + kLongestLineNumber>;

// The line number as "%5d" formats it: right-aligned in five columns, wider when it needs more.
std::string_view FormatLineNumber(std::int32_t lineNumber, LineNumberBuffer& buffer) {
    // The digits start at offset 5 with blanks before them, and the view is cut back from their
    // end. 42 fills offsets 5 and 6, so the width is 5 and the view starts at 2: "   42". 123456
    // is six wide and starts at 5. The buffer holds even the 11 characters of -2147483648, so
    // to_chars cannot run out of room. The view points into the buffer and is valid only as long
    // as it.
    buffer.fill(' ');
    char* const digits = buffer.data() + kLineNumberColumns;
    const char* const end = std::to_chars(digits, buffer.data() + buffer.size(), lineNumber).ptr;
    const std::ptrdiff_t width = std::max(end - digits, kLineNumberColumns);
    return {end - width, static_cast<std::size_t>(width)};
}

std::string HexLine(const char* label, std::int32_t value) {
    // The step through 32 bits keeps a negative value at eight digits where long has 64 bits: -1
    // prints as 0xffffffff.
    return FormatText("%s0x%08lx\n", label, static_cast<unsigned long>(static_cast<std::uint32_t>(value)));
}

// The five total lines: each label, 36 characters, and the counter it prints.
struct TotalLabel {
    const char* label;
    std::int32_t ScanCounterSet::*counter;
};
// The order matters to the reader too: TotalsOfTextReport looks for each label only after the
// value of the one before. A changed label no longer matches in reports written earlier.
constexpr TotalLabel kTotalLabels[] = {
    {"Total scripts scanned:              ", &ScanCounterSet::ScriptsScanned},
    {"Scripts with suspect Attaches:      ", &ScanCounterSet::ScriptsWithSuspectAttach},
    {"Mapped Attach IE4 statements found: ", &ScanCounterSet::MappedAttaches},
    {"Raw Attach IE4 statements found:    ", &ScanCounterSet::RawAttaches},
    {"Suspect other statements found:     ", &ScanCounterSet::SuspectOthers},
};

std::string TotalLine(const char* label, std::int32_t value) {
    return FormatText("%s%5ld\n", label, static_cast<long>(value));
}

void WriteDatabaseErrorBlock(TextOutput& report, const DatabaseErrorInfo& error) {
    report.WriteString("\n");
    report.WriteString("-------------------------------------\n");
    report.WriteString(" Database Error:\n");
    report.WriteString(HexLine("   scode =        ", error.scode));
    report.WriteString(HexLine("   nAfxDaoError = ", error.afxDaoError));
    if (error.details) {
        report.WriteString("   pErrorInfo:\n");
        report.WriteString(HexLine("       lErrorCode =     ", error.details->errorCode));
        report.WriteString("       strSource =      '" + error.details->source + "'\n");
        report.WriteString("       strDescription = '" + error.details->description + "'\n");
    }
    report.WriteString("-------------------------------------\n");
}

void WriteAbortedBlock(TextOutput& report) {
    report.WriteString("\n");
    report.WriteString("-------------------\n");
    report.WriteString(" Execution aborted \n");
    report.WriteString("-------------------\n");
}

// The report's last line.
std::string ClosingLine(const ScanCounterSet& counters, const ScanEnding& ending) {
    // A stop outranks the counters: even when suspect scripts were found, the line tells of the
    // stop and not of the verdict.
    if (ending.stop) {
        return StoppedScanSentence(*ending.stop, ending.scriptCount, counters.ScriptsScanned) + "\n";
    }
    return counters.ScriptsWithSuspectAttach == 0
               ? "The program found no Attach statements that need special attention for Internet Explorer 4.\n"
               : "You should review and correct the indicated script statements.\n";
}

// Formats a script's section in the code page and hands it on in the report's encoding.
class TextScriptFormatter : public ScriptFormatter {
public:
    TextScriptFormatter(ReportEncoding encoding, const std::string& codePage)
        : m_encoder(m_encoded, encoding, codePage) {}

    void BeginScript(const std::string& name) override {
        // Keeps only the address, so the name must live until the script's last finding is added.
        // MoveSectionsTo does not read it.
        m_scriptName = &name;
        // The heading waits for the first finding, so a script without findings leaves its section
        // empty and does not appear in the report.
        m_headerPending = true;
    }
    void AddFinding(const Finding& finding) override {
        if (m_headerPending) {
            m_text += "\nScript '";
            m_text += *m_scriptName;
            m_text += "'\n";
            m_headerPending = false;
        }
        AppendFindingLine(m_text, finding);
        m_text += '\n';
    }
    void MoveSectionsTo(std::vector<std::string>& sections) override {
        // The encoder is left alone when there is no text, so that the section of a script without
        // findings stays empty.
        if (!m_text.empty()) {
            m_encoder.WriteString(m_text);
            m_text.clear();
        }
        // Adds a section even when it is empty, because AppendScript assigns sections to reports
        // by position. The exchange leaves m_encoded blank for the next script.
        sections.push_back(std::exchange(m_encoded.m_text, {}));
    }

private:
    // Catches the encoder's output in memory, where the report's m_body sends its output to the
    // file.
    class Collector : public TextOutput {
    public:
        void WriteString(std::string_view text) override { m_text += text; }
        std::string m_text;
    };

    // Declared before m_encoder, which is constructed with it as its output.
    Collector m_encoded;
    EncodedTextOutput m_encoder;
    std::string m_text;  // in the code page; keeps its room from one script to the next
    const std::string* m_scriptName = nullptr;
    bool m_headerPending = false;
};

}  // namespace

void AppendFindingLine(std::string& line, const Finding& finding) {
    LineNumberBuffer numberBuffer;
    line += FormatLineNumber(finding.lineNumber, numberBuffer);
    line += finding.kind == FindingKind::SuspectStatement ? kIndentedSeparator : kSeparator;
    line += finding.storedLine;
}

TextReport::TextReport(TextOutput& file, ReportEncoding encoding, const std::string& codePage)
    : m_file(file), m_encoding(encoding), m_codePage(codePage), m_body(file, encoding, codePage) {
    // The qualified name makes plain that the call in the constructor runs this class's version.
    // It reads m_encoding and m_codePage, which are already initialised here.
    UseOwnFormatter(TextReport::NewScriptFormatter());
}

void TextReport::BeginRun(const RunDescription& run) {
    m_file.WriteString("Trelvo Database Scanner\n");
    m_file.WriteString("Database: " + run.databasePath + "\n");
    m_file.WriteString("Date:     " + run.localDateTime + "\n");
}

std::unique_ptr<ScriptFormatter> TextReport::NewScriptFormatter() const {
    return std::make_unique<TextScriptFormatter>(m_encoding, m_codePage);
}

void TextReport::WriteSection(const std::string& section) {
    // The formatter has already encoded the section; through m_body it would be encoded a second
    // time.
    m_file.WriteString(section);
}

void TextReport::EndRun(const ScanCounterSet& counters, const ScanEnding& ending) {
    // The last script has no successor whose start would write it, so it must go out here, ahead
    // of the ending.
    WritePendingScript();
    if (ending.databaseError) {
        WriteDatabaseErrorBlock(m_body, *ending.databaseError);
    }
    // Tests the flag and not the stop reason, so a database error that follows a cancel gets both
    // blocks, the error first.
    if (ending.cancelled) {
        WriteAbortedBlock(m_body);
    }
    m_body.WriteString("\n");
    for (const TotalLabel& total : kTotalLabels) {
        m_body.WriteString(TotalLine(total.label, counters.*total.counter));
    }
    m_body.WriteString("\n");
    m_body.WriteString(ClosingLine(counters, ending));
}

std::optional<ScanCounterSet> TotalsOfTextReport(std::string_view reportEnd) {
    ScanCounterSet counters;
    std::size_t from = 0;
    for (const TotalLabel& total : kTotalLabels) {
        // Searching on from the last value holds the labels to their written order; one that is
        // missing or out of place ends the search without a result.
        const std::size_t at = reportEnd.find(total.label, from);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        from = at + std::string_view(total.label).size();
        const std::size_t digits = reportEnd.find_first_not_of(' ', from);
        // When only blanks or nothing follow the label, digits is npos; the min turns that into
        // the end of the text, so from_chars gets an empty range and not a pointer past it. For "
        // 14" and a line end, parsing starts at the 1, stops at the line end and stores 14.
        const auto [end, error] = std::from_chars(reportEnd.data() + std::min(digits, reportEnd.size()),
                                                  reportEnd.data() + reportEnd.size(), counters.*total.counter);
        // A number that does not fit the counter is refused like a missing one, and the totals
        // already read are dropped with it.
        if (digits == std::string_view::npos || error != std::errc()) {
            return std::nullopt;
        }
        from = static_cast<std::size_t>(end - reportEnd.data());
    }
    return counters;
}

}  // namespace vexlor::report
