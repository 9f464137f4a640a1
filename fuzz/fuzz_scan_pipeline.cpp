// The scan pipeline over arbitrary scripts: the first bytes choose how the alias lookup answers, after
// which script a stop request comes and how many threads scan; the rest, cut at each NUL byte, is the
// scripts' sources. One thread and several must write the same reports (text, JSON and SARIF) and count the same
// totals.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/scan_pipeline.h"
#include "fuzz/alias_stub.h"
#include "platform/framework/text_output.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "report/scan_ending.h"
#include "report/scan_report.h"
#include "report/text_report.h"
#include "scanner/scan_state.h"

using namespace vexlor::app;
using namespace vexlor::dao;
using namespace vexlor::framework;
using namespace vexlor::report;
using namespace vexlor::scanner;

namespace {

// Keeps what is written.
class KeptReport final : public TextOutput {
public:
    void WriteString(std::string_view text) override { m_text.append(text); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Scripts held in memory, named by their place.
class MemoryRows final : public ScriptRows {
public:
    explicit MemoryRows(const std::vector<std::string>& sources) : m_sources(sources) {}

    bool IsEOF() override { return m_next >= m_sources.size(); }
    std::string Name() override { return "S" + std::to_string(m_next); }
    std::string Source() override { return m_sources[m_next]; }
    DeferredText DeferredSource() override {
        const std::string& source = m_sources[m_next];
        return {source.size(), [&source] { return source; }};
    }
    void MoveNext() override { ++m_next; }

private:
    const std::vector<std::string>& m_sources;
    std::size_t m_next = 0;
};

struct Scan {
    std::string reports;  // the text report, the JSON report and the SARIF log, one after the other
    ScanCounterSet counters;
};

Scan ScanWith(const std::vector<std::string>& sources, std::uint8_t answers, std::size_t stopBefore, int workers) {
    MemoryRows rows(sources);
    AliasStub aliases(answers);
    ScanState state;
    KeptReport keptText;
    KeptReport keptJson;
    KeptReport keptSarif;
    TextReport text(keptText, ReportEncoding::CodePage, kDefaultCodePage);
    JsonReport json(keptJson, kDefaultCodePage);
    SarifReport sarif(keptSarif, kDefaultCodePage);
    ScanReportSet reports;
    reports.Add(text);
    reports.Add(json);
    reports.Add(sarif);
    reports.BeginRun(RunDescription{"Vexlor", "0", "fuzz.mdb", "today", "2000-01-01T00:00:00+00:00"});
    const ScanLoopHooks hooks{[&] { return static_cast<std::size_t>(state.ScanCounters.ScriptsScanned) < stopBefore; },
                              [] {}};
    ScanScriptsInOrder(rows, aliases, state, reports, hooks, workers);
    reports.EndRun(state.ScanCounters, ScanEnding{});
    return {keptText.Text() + keptJson.Text() + keptSarif.Text(), state.ScanCounters};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto answers = input.ConsumeIntegral<std::uint8_t>();
    const auto stopBefore = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const int workers = input.ConsumeIntegralInRange(2, 8);
    std::vector<std::string> sources(1);
    for (const char ch : input.ConsumeRemainingBytesAsString()) {
        if (ch == '\0') {
            sources.emplace_back();
        } else {
            sources.back() += ch;
        }
    }
    const Scan one = ScanWith(sources, answers, stopBefore, 1);
    const Scan many = ScanWith(sources, answers, stopBefore, workers);
    const auto same = [](const ScanCounterSet& a, const ScanCounterSet& b) {
        return a.ScriptsScanned == b.ScriptsScanned && a.ScriptsWithSuspectAttach == b.ScriptsWithSuspectAttach &&
               a.MappedAttaches == b.MappedAttaches && a.RawAttaches == b.RawAttaches &&
               a.SuspectOthers == b.SuspectOthers;
    };
    if (one.reports != many.reports || !same(one.counters, many.counters)) {
        __builtin_trap();
    }
    return 0;
}
