#pragma once

#include <memory>
#include <string>

#include "platform/framework/text_output.h"
#include "report/scan_report.h"

namespace vexlor::report {

// The JSON report of one run, as docs/report.schema.json describes it: the tool, the database, the start
// time, every script with findings and its findings, the five totals and the ending. Texts read from
// the database (script names, stored lines) come in the code page and are written as UTF-8; the
// findings are written script by script, so the report never holds more than one script's.
class JsonReport : public SectionedReport {
public:
    // Throws std::runtime_error when the system does not know the code page.
    JsonReport(framework::TextOutput& file, const std::string& codePage);

    void BeginRun(const RunDescription& run) override;
    void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) override;
    std::unique_ptr<ScriptFormatter> NewScriptFormatter() const override;

private:
    void WriteSection(const std::string& section) override;

    framework::TextOutput& m_file;
    const std::string m_codePage;
    bool m_anyScript = false;
};

}  // namespace vexlor::report
