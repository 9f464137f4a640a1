#pragma once

#include <string>
#include <vector>

#include "report/scan_ending.h"
#include "scanner/finding_sink.h"
#include "scanner/scan_state.h"

namespace vexlor::report {

// What a report says of the run before the first script.
struct RunDescription {
    std::string toolName;
    std::string toolVersion;
    std::string databasePath;   // as the user gave it (or the default)
    std::string localDateTime;  // the user's locale's date and time
    std::string startTime;      // ISO 8601 with the offset from UTC
};

// One report of a scan run: told of the run, then of every script and finding the scanner reports,
// then of the totals and the ending. Write failures raise CFileException.
class ScanReport : public scanner::FindingSink {
public:
    virtual void BeginRun(const RunDescription& run) = 0;
    virtual void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) = 0;
};

// Hands everything to each of several reports in turn, so that one scan writes them all.
class ScanReportSet : public ScanReport {
public:
    void Add(ScanReport& report) { m_reports.push_back(&report); }

    void BeginRun(const RunDescription& run) override;
    void BeginScript(const std::string& name) override;
    void AddFinding(const scanner::Finding& finding) override;
    void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) override;

private:
    std::vector<ScanReport*> m_reports;
};

}  // namespace vexlor::report
