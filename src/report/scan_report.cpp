#include "report/scan_report.h"

namespace vexlor::report {

using scanner::Finding;
using scanner::ScanCounterSet;

void ScanReportSet::BeginRun(const RunDescription& run) {
    for (ScanReport* report : m_reports) {
        report->BeginRun(run);
    }
}

void ScanReportSet::BeginScript(const std::string& name) {
    for (ScanReport* report : m_reports) {
        report->BeginScript(name);
    }
}

void ScanReportSet::AddFinding(const Finding& finding) {
    for (ScanReport* report : m_reports) {
        report->AddFinding(finding);
    }
}

void ScanReportSet::EndRun(const ScanCounterSet& counters, const ScanEnding& ending) {
    for (ScanReport* report : m_reports) {
        report->EndRun(counters, ending);
    }
}

}  // namespace vexlor::report
