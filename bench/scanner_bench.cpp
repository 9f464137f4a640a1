// Throughput of the script scanner over script texts held in memory, its findings written as the text
// report's lines.
// Usage: bench_scanner [megabytes of script text, default 100]
// On a busy machine count instructions as well, on a smaller text, and divide them by five times the
// lines (five rounds): valgrind --tool=callgrind --toggle-collect='ScanScript*' bench_scanner 5

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/text_output.h"
#include "report/text_report.h"
#include "scanner/alias_lookup.h"
#include "scanner/scan_state.h"
#include "scanner/statement_scanner.h"

using namespace vexlor::framework;
using namespace vexlor::report;
using namespace vexlor::scanner;

namespace {

// Counts the report instead of keeping it, so that only the scanner is measured.
class CountingReport : public TextOutput {
public:
    // Takes only the size of the text, so keeping the report costs no copy and no growing buffer
    // inside the timed loop.
    void WriteString(std::string_view text) override { m_bytes += text.size(); }
    std::size_t GetBytes() const { return m_bytes; }

private:
    // Only ever grows, which is why main makes a new report for each round and reads the bytes of
    // that round alone.
    std::size_t m_bytes = 0;
};

// Answers from a map in memory, so that no database query enters the measured time.
class SampleAliasTable : public AttachAliasLookup {
public:
    // The lookup compares the whole name exactly, upper and lower case included; a name without a
    // row gives no value.
    std::optional<std::string> FindModule(const std::string& attachName) override {
        const auto row = m_rows.find(attachName);
        return row == m_rows.end() ? std::nullopt : std::optional<std::string>(row->second);
    }

private:
    // The keys are the names that kAttachLines attaches without a tilde, so each of those lines
    // finds its row.
    std::map<std::string, std::string> m_rows = {
        {"Browser", "IEXPLORE.EXE"}, {"Classic", "IE4.EXE"}, {"Editor", "NOTEPAD.EXE"}};
};

// Statement lines of typical test scripts; attaches and suspect statements are rarer than the rest.
constexpr std::string_view kCommonLines[] = {
    "' Fill in the order form and check the totals",
    "",
    "    Window(\"Order Entry\", \"Customer\").SetText \"Smith & Sons\"",
    "    Button(\"Order Entry\", \"OK\").Click",
    "    If total = 125 Then",
    "        Verify \"Total\", total  ' expected after discount",
    "    EndIf",
    "\tWait 2",
    "    count = count + 1",
    "    result = GetText(\"Status\")",
    "    For i = 1 To 10",
    "    Next i",
    "    Call LogMessage(\"step done\")",
    "    ' TODO: cover the empty basket",
    "    Sub_Check_7 result, \"Saved\"",
};
constexpr std::string_view kAttachLines[] = {
    "Attach \"~IEXPLORE.EXE~Order Entry - Microsoft Internet Explorer\"",
    "hWnd = Attach(\"Browser\")",
    "Attach \"Classic\"",
    "Attach \"~NOTEPAD.EXE~Untitled\"",
    "Attach \"Editor\"",
};
constexpr std::string_view kSuspectLines[] = {
    "    ComboBox(\"Order Entry\", \"Country\").Select \"Germany\"",
    "    item = ListBox(\"Order Entry\", \"Items\").GetItem(3)",
    "    ComboText \"Payment\", \"Invoice\"",
};

// Draws a number from 0 to 99 for each line to choose the kind, then one text of that kind with
// equal chance. Rolls 0 and 1 give an attach (2 %), 2 to 5 a suspect statement (4 %) and 6 to 99 a
// common line (94 %).
std::string MakeScript(std::mt19937& random, std::size_t lineCount) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::string script;
    // An estimate of 48 bytes a line that saves repeated growth; a longer script still fits, as
    // the string grows by itself.
    script.reserve(lineCount * 48);
    for (std::size_t line = 0; line < lineCount; ++line) {
        const int roll = percent(random);
        std::string_view text;
        if (roll < 2) {
            text = kAttachLines[random() % std::size(kAttachLines)];
        } else if (roll < 6) {
            text = kSuspectLines[random() % std::size(kSuspectLines)];
        } else {
            text = kCommonLines[random() % std::size(kCommonLines)];
        }
        script += text;
        // The last line gets its line end too, so main can count the lines by their '\n'
        // characters.
        script += "\r\n";
    }
    return script;
}

// The fixed seed makes the same scripts in each run with the same standard library, so that
// timings can be compared. The one generator is handed on by reference, so that each script
// continues its sequence and does not repeat the script before.
std::vector<std::string> MakeScripts(std::size_t totalBytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> lines(40, 1200);
    std::vector<std::string> scripts;
    std::size_t bytes = 0;
    // Scripts are added whole, so the total may pass totalBytes by part of the last script.
    while (bytes < totalBytes) {
        scripts.push_back(MakeScript(random, lines(random)));
        bytes += scripts.back().size();
    }
    return scripts;
}

}  // namespace

int main(int argc, char** argv) {
    // A megabyte is 1,000,000 bytes here, as in the figures printed at the end.
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::vector<std::string> scripts = MakeScripts(megabytes * 1000 * 1000);
    std::size_t totalBytes = 0;
    std::size_t totalLines = 0;
    for (const std::string& script : scripts) {
        totalBytes += script.size();
        totalLines += static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));
    }

    const std::string scriptName = "Bench";
    SampleAliasTable aliases;
    double bestSeconds = 0;
    std::size_t reportBytes = 0;
    ScanCounterSet roundCounts;
    // The usage note at the top divides the instruction count by this number; change both
    // together.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        // State and report are new in each round, so the findings and bytes kept below belong to
        // one round and are not sums over five.
        ScanState scan;
        CountingReport report;
        TextReport text(report, ReportEncoding::CodePage, kDefaultCodePage);
        // The clock starts after the round's objects are built, and only the scan loop is timed.
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& script : scripts) {
            ScanScript(scriptName, script, text, aliases, scan.SuspectList, scan.ScanCounters);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Other load can only add time, so the fastest round is kept: 0.52, 0.50 and 0.55 s give
        // 0.50. The test for round 0 is needed because bestSeconds starts at 0, and no measured
        // time would be below that.
        if (round == 0 || elapsed.count() < bestSeconds) {
            bestSeconds = elapsed.count();
        }
        reportBytes = report.GetBytes();
        roundCounts = scan.ScanCounters;
    }

    std::printf("scripts: %zu, lines: %zu (%.1f bytes each), source: %.1f MB, report: %.1f MB per round\n",
                scripts.size(), totalLines, static_cast<double>(totalBytes) / static_cast<double>(totalLines),
                static_cast<double>(totalBytes) / 1e6, static_cast<double>(reportBytes) / 1e6);
    std::printf("findings per round: %d scripts, %d mapped, %d raw, %d suspect\n", roundCounts.ScriptsWithSuspectAttach,
                roundCounts.MappedAttaches, roundCounts.RawAttaches, roundCounts.SuspectOthers);
    // For example, 100 MB in 2,500,000 lines scanned in 0.5 s print as 200 MB/s and 200.0 ns per
    // line.
    std::printf("best of %d rounds: %.3f s, %.0f MB/s, %.0f scripts/s, %.1f ns per line\n", kRounds, bestSeconds,
                static_cast<double>(totalBytes) / 1e6 / bestSeconds, static_cast<double>(scripts.size()) / bestSeconds,
                bestSeconds * 1e9 / static_cast<double>(totalLines));
    return 0;
}
