#pragma once

#include <memory>
#include <string>

#include "platform/framework/text_output.h"
#include "report/scan_report.h"

namespace vexlor::report {

// The SARIF 2.1.0 log of one run: one run whose tool driver names the three rules, one result per finding
// line of the text report (the rule, level warning, the stored line as the message, the script as the
// logical location, the database file and the line number as the physical one), and one invocation
// that says whether the scan finished; a stopped scan adds the reason as a tool execution notification.
// Texts read from the database are written as UTF-8; results are written script by script.
class SarifReport : public SectionedReport {
public:
    // Throws std::runtime_error when the system does not know the code page.
    SarifReport(framework::TextOutput& file, const std::string& codePage);

    void BeginRun(const RunDescription& run) override;
    void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) override;
    std::unique_ptr<ScriptFormatter> NewScriptFormatter() const override;

private:
    void WriteSection(const std::string& section) override;

    framework::TextOutput& m_file;
    const std::string m_codePage;
    std::string m_databaseUri;
    bool m_anyResult = false;
};

// The rule ids of the three kinds of finding.
const char* SarifRuleId(scanner::FindingKind kind);

}  // namespace vexlor::report
