#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/framework/encoded_text_output.h"
#include "platform/framework/settings.h"
#include "platform/framework/text_output.h"
#include "report/scan_report.h"

namespace vexlor::report {

// The plain-text report: the header, a section for every script with findings (an empty line,
// "Script '<name>'" and one line per finding), the database-error and aborted blocks of a stopped scan,
// the five totals and the verdict. The header's path and date are the system's own texts and are
// written as they are; what follows comes in the code page and is written in the report's encoding.
class TextReport : public SectionedReport {
public:
    // Throws std::runtime_error when the encoding needs a code page the system does not know.
    TextReport(framework::TextOutput& file, framework::ReportEncoding encoding, const std::string& codePage);

    void BeginRun(const RunDescription& run) override;
    void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) override;
    std::unique_ptr<ScriptFormatter> NewScriptFormatter() const override;

private:
    void WriteSection(const std::string& section) override;

    framework::TextOutput& m_file;
    const framework::ReportEncoding m_encoding;
    const std::string m_codePage;
    framework::EncodedTextOutput m_body;
};

// The finding line without its line end: the line number right-aligned in five columns (wider when it
// needs more), a blank, four more blanks for a suspect statement, and the stored line.
void AppendFindingLine(std::string& line, const scanner::Finding& finding);

// The five totals of a text report, read back from its last lines (the last few kilobytes of the file
// hold them); none when they are not all there.
std::optional<scanner::ScanCounterSet> TotalsOfTextReport(std::string_view reportEnd);

}  // namespace vexlor::report
