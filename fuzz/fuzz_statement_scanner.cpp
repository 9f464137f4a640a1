// ScanScript over arbitrary bytes: the first bytes choose how the alias lookup answers and which
// statement names are looked for, the rest is the script's source. The text report is discarded; the
// script's totals must agree with the lines it wrote.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/alias_stub.h"
#include "platform/framework/text_output.h"
#include "report/scan_ending.h"
#include "report/text_report.h"
#include "scanner/scan_state.h"
#include "scanner/statement_scanner.h"

using namespace vexlor::framework;
using namespace vexlor::report;
using namespace vexlor::scanner;

namespace {

// Counts the lines written, keeps nothing.
class DiscardedReport final : public TextOutput {
public:
    void WriteString(std::string_view text) override {
        for (const char ch : text) {
            m_lines += ch == '\n' ? 1 : 0;
        }
    }
    long Lines() const { return m_lines; }

private:
    long m_lines = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    AliasStub aliases(input.ConsumeIntegral<std::uint8_t>());
    ScanState state;
    if (input.ConsumeBool()) {
        state.SuspectList = "\t" + input.ConsumeRandomLengthString(16) + "\t";
    }
    const std::string name = input.ConsumeRandomLengthString(32);
    const std::string source = input.ConsumeRemainingBytesAsString();
    DiscardedReport report;
    TextReport text(report, ReportEncoding::CodePage, kDefaultCodePage);
    ScanScript(name, source, text, aliases, state.SuspectList, state.ScanCounters);
    text.EndRun(state.ScanCounters, ScanEnding{});

    const ScanCounterSet& counters = state.ScanCounters;
    const long findings = long{counters.MappedAttaches} + counters.RawAttaches + counters.SuspectOthers;
    const long headerLines = counters.ScriptsWithSuspectAttach * 2;  // an empty line and "Script '...'"
    constexpr long kEndingLines = 8;  // an empty line, the five totals, an empty line and the verdict
    if (counters.ScriptsWithSuspectAttach != (findings > 0 ? 1 : 0) || counters.ScriptsScanned != 0 ||
        (name.find_first_of("\r\n") == std::string::npos && report.Lines() != findings + headerLines + kEndingLines)) {
        __builtin_trap();
    }
    return 0;
}
