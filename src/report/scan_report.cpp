#include "report/scan_report.h"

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

void ScanReportSet::AddFinding(const vexlor::scanner::Finding& finding) {
    for (ScanReport* report : m_reports) {
        report->AddFinding(finding);
    }
}

void ScanReportSet::EndRun(const vexlor::scanner::ScanCounterSet& counters, const ScanEnding& ending) {
    for (ScanReport* report : m_reports) {
        report->EndRun(counters, ending);
    }
}
