/*
 * Passes the events of a scan run on to its reports and keeps their output in script order. A
 * script reaches a report either as events, which the report's own formatter gathers until the
 * next script or the end of the run, or as sections formatted elsewhere, which AppendScript writes
 * at once. Sections carry no label: their position alone ties them to a report, so formatters and
 * reports are walked in the same order.
 */
#include "report/scan_report.h"

#include <utility>

namespace vexlor::report {

using scanner::Finding;
using scanner::ScanCounterSet;

namespace {

// Formats a script for every report of a set, one section each.
class ScriptFormatterSet : public ScriptFormatter {
public:
    explicit ScriptFormatterSet(std::vector<std::unique_ptr<ScriptFormatter>> formatters)
        : m_formatters(std::move(formatters)) {}

    void BeginScript(const std::string& name) override {
        for (const auto& formatter : m_formatters) {
            formatter->BeginScript(name);
        }
    }
    void AddFinding(const Finding& finding) override {
        for (const auto& formatter : m_formatters) {
            formatter->AddFinding(finding);
        }
    }
    void MoveSectionsTo(std::vector<std::string>& sections) override {
        for (const auto& formatter : m_formatters) {
            formatter->MoveSectionsTo(sections);
        }
    }

private:
    std::vector<std::unique_ptr<ScriptFormatter>> m_formatters;
};

}  // namespace

void SectionedReport::BeginScript(const std::string& name) {
    WritePendingScript();
    m_formatter->BeginScript(name);
}

void SectionedReport::AddFinding(const Finding& finding) {
    m_formatter->AddFinding(finding);
}

std::span<const std::string> SectionedReport::AppendScript(std::span<const std::string> sections) {
    // The script in hand came first, so its section goes out before the new one.
    WritePendingScript();
    // Needs at least one section. An empty one stands for a script with nothing to write: it is
    // skipped here but still dropped below, or the next report would take it for its own.
    if (!sections.front().empty()) {
        WriteSection(sections.front());
    }
    return sections.subspan(1);
}

void SectionedReport::WritePendingScript() {
    // MoveSectionsTo appends, so without the clear front() would still be an earlier script's
    // section. A second call in a row writes nothing, since the formatter has started anew.
    m_pending.clear();
    m_formatter->MoveSectionsTo(m_pending);
    if (!m_pending.front().empty()) {
        WriteSection(m_pending.front());
    }
}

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

std::unique_ptr<ScriptFormatter> ScanReportSet::NewScriptFormatter() const {
    std::vector<std::unique_ptr<ScriptFormatter>> formatters;
    formatters.reserve(m_reports.size());
    // Same order as in AppendScript. A report added after this call gets no section from this
    // formatter, so the set must be complete first.
    for (const ScanReport* report : m_reports) {
        formatters.push_back(report->NewScriptFormatter());
    }
    return std::make_unique<ScriptFormatterSet>(std::move(formatters));
}

std::span<const std::string> ScanReportSet::AppendScript(std::span<const std::string> sections) {
    // With two reports and the sections {A, B}, the first writes A and returns {B}, the second
    // writes B and returns an empty span.
    for (ScanReport* report : m_reports) {
        sections = report->AppendScript(sections);
    }
    return sections;
}

}  // namespace vexlor::report
