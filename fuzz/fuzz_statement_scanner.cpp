// ScanScript over arbitrary bytes: the first bytes choose how the alias lookup answers and which
// statement names are looked for, the rest is the script's source. The text report is discarded; each
// script's totals must agree with what it wrote.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/framework/text_output.h"
#include "report/text_report.h"
#include "scanner/alias_lookup.h"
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

// Answers by the length of the attach text: Internet Explorer, another module, or no single row.
class AliasStub final : public AttachAliasLookup {
public:
    explicit AliasStub(std::uint8_t answers) : m_answers(answers) {}

    std::optional<std::string> FindModule(const std::string& attachName) override {
        switch ((m_answers >> (attachName.size() % 4 * 2)) & 3) {
        case 0:
            return std::string("IEXPLORE.EXE");
        case 1:
            return std::string("IE4.EXE");
        case 2:
            return std::string("NOTEPAD.EXE");
        default:
            return std::nullopt;
        }
    }

private:
    std::uint8_t m_answers;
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

    const ScanCounterSet& counters = state.ScanCounters;
    const long findings = long{counters.MappedAttaches} + counters.RawAttaches + counters.SuspectOthers;
    const long headerLines = counters.ScriptsWithSuspectAttach * 2;  // an empty line and "Script '...'"
    if (counters.ScriptsWithSuspectAttach != (findings > 0 ? 1 : 0) || counters.ScriptsScanned != 0 ||
        (name.find_first_of("\r\n") == std::string::npos && report.Lines() != findings + headerLines)) {
        __builtin_trap();
    }
    return 0;
}
