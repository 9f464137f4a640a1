#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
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

// Formats the sections of one script for one or more reports, on any thread: a scan's workers format
// their scripts ahead of their turn and the report only appends the sections in script order. Uses the
// script's name only while a finding is handed over.
class ScriptFormatter : public scanner::FindingSink {
public:
    // Appends the sections formatted since the last call, one per report, and starts anew.
    virtual void MoveSectionsTo(std::vector<std::string>& sections) = 0;
};

// One report of a scan run: told of the run, then of every script and finding the scanner reports,
// then of the totals and the ending. Write failures raise CFileException.
class ScanReport : public scanner::FindingSink {
public:
    virtual void BeginRun(const RunDescription& run) = 0;
    virtual void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) = 0;
    // A formatter of this report's script sections, for another thread; made after BeginRun.
    virtual std::unique_ptr<ScriptFormatter> NewScriptFormatter() const = 0;
    // Writes one script as BeginScript and AddFinding would have, from the first of the sections one of
    // its formatters made; returns the sections left for the reports after it.
    virtual std::span<const std::string> AppendScript(std::span<const std::string> sections) = 0;
};

// A report that formats each script with a formatter of its own and writes the section when the next
// script begins or the run ends, so that a script written here and one formatted elsewhere read the same.
class SectionedReport : public ScanReport {
public:
    void BeginScript(const std::string& name) final;
    void AddFinding(const scanner::Finding& finding) final;
    std::span<const std::string> AppendScript(std::span<const std::string> sections) final;

protected:
    // The formatter of the scripts handed to the report itself: its constructor gives it.
    void UseOwnFormatter(std::unique_ptr<ScriptFormatter> formatter) { m_formatter = std::move(formatter); }
    // Writes the section of the script in hand; the run's end calls it before it writes its own ending.
    void WritePendingScript();

private:
    // Writes a section of this report that is not empty.
    virtual void WriteSection(const std::string& section) = 0;

    std::unique_ptr<ScriptFormatter> m_formatter;
    std::vector<std::string> m_pending;
};

// Hands everything to each of several reports in turn, so that one scan writes them all.
class ScanReportSet : public ScanReport {
public:
    void Add(ScanReport& report) { m_reports.push_back(&report); }

    void BeginRun(const RunDescription& run) override;
    void BeginScript(const std::string& name) override;
    void AddFinding(const scanner::Finding& finding) override;
    void EndRun(const scanner::ScanCounterSet& counters, const ScanEnding& ending) override;
    std::unique_ptr<ScriptFormatter> NewScriptFormatter() const override;
    std::span<const std::string> AppendScript(std::span<const std::string> sections) override;

private:
    std::vector<ScanReport*> m_reports;
};

}  // namespace vexlor::report
