#pragma once

#include <string>

#include "platform/framework/text_output.h"
#include "report/json_text.h"
#include "report/scan_report.h"

namespace vexlor::report {

// The JSON report of one run, as docs/report.schema.json describes it: the tool, the database, the start
// time, every script with findings and its findings, the five totals and the ending. Texts read from
// the database (script names, stored lines) come in the code page and are written as UTF-8; the
// findings are written as they come, so the report never holds the scan in memory.
class JsonReport : public ScanReport {
public:
    // Throws std::runtime_error when the system does not know the code page.
    JsonReport(framework::TextOutput& file, const std::string& codePage);

    void BeginRun(const RunDescription& run) override;
    void BeginScript(const std::string& name) override;
    void AddFinding(const scanner::Finding& finding) override;
    void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) override;

private:
    // Closes the findings of the script in hand, if it had any.
    void EndScript();

    framework::TextOutput& m_file;
    CodePageToUtf8 m_utf8;
    const std::string* m_scriptName = nullptr;
    bool m_scriptOpen = false;
    bool m_anyScript = false;
    std::string m_piece;
};

}  // namespace vexlor::report
