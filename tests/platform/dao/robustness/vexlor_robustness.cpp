// Damages databases (written by our writer, and real Access files) in many ways and runs the real
// vexlor binary on each mutant (console front end, no input, a time limit; every other mutant scanned by
// four threads), several at a time. Counts crashes (a signal or a sanitizer report), hangs, malformed reports (or
// endings other than 0 and 1), silent losses (a zeroed, spliced or truncated file scanned with fewer scripts or mapped
// attaches than the sound file, without a database error block or a refusal) and databases that changed. Each sound
// Trelvo database is also scanned into a report that another program holds locked: the run must be refused and leave
// the report's bytes as they were. With --connect-texts N it also scans N databases whose script tables are links with
// hostile connect texts (Linux: the driver manager is the host's) and counts those obeyed: a library loaded, a file
// written or created, or the link read. With --fifo-swaps N, it also scans a sound database N times while its linked
// file is swapped again and again for a FIFO: every run must end by itself. Exits with 1 when any of these went wrong.
//
//   vexlor_robustness [--mutants N] [--seed S] [--jobs J] [--real-databases DIR] [--time-limit SECONDS]
//                     [--keep DIR] [--connect-texts N] [--fifo-swaps N]
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fifo_swap.h"
#include "hostile_connect_text.h"
#include "mutation.h"
#include "report_check.h"
#include "seed_databases.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"
#include "tool_options.h"

namespace {

namespace fs = std::filesystem;
using robustness::Bytes;

struct Options {
    robustness::CommonOptions common{1000, 1, VEXLOR_SHARED_DIR "/realdb", 30, ""};
    unsigned jobs = 6;
    unsigned long connectTexts = 0;
    unsigned long fifoSwaps = 0;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: vexlor_robustness [--mutants N] [--seed S] [--jobs J] [--real-databases DIR]\n"
                 "                         [--time-limit SECONDS] [--keep DIR] [--connect-texts N]\n"
                 "                         [--fifo-swaps N]\n");
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    robustness::ParseToolOptions(
        argc, argv, options.common,
        [&](const std::string& option, const std::function<std::string()>& value) {
            if (option == "--jobs") {
                options.jobs = std::max(1u, static_cast<unsigned>(std::stoul(value())));
                return true;
            }
            if (option == "--connect-texts") {
                options.connectTexts = std::stoul(value());
                return true;
            }
            if (option == "--fifo-swaps") {
                options.fifoSwaps = std::stoul(value());
                return true;
            }
            return false;
        },
        Usage);
    return options;
}

// How one run of the program on one file ended.
enum class Ending {
    Report,         // a complete report without a database error
    DatabaseError,  // a complete report with the database error block
    Refused,        // exit 1 and no report: the file cannot be opened or is not a Trelvo database
    Crash,          // a signal, or a sanitizer report on standard error
    Hang,           // killed at the time limit
    Malformed,      // a report that is not well formed, or another exit code
    SilentLoss,     // fewer scripts or mapped attaches than the sound file, and no word of it
    DatabaseChanged,
    ConnectTextObeyed,  // a hostile link's library loaded, a file written or created, or the link read
};
constexpr Ending kEndings[] = {Ending::Report,
                               Ending::DatabaseError,
                               Ending::Refused,
                               Ending::Crash,
                               Ending::Hang,
                               Ending::Malformed,
                               Ending::SilentLoss,
                               Ending::DatabaseChanged,
                               Ending::ConnectTextObeyed};

const char* EndingName(Ending ending) {
    switch (ending) {
    case Ending::Report:
        return "reports";
    case Ending::DatabaseError:
        return "database-error reports";
    case Ending::Refused:
        return "refused";
    case Ending::Crash:
        return "crashes";
    case Ending::Hang:
        return "hangs";
    case Ending::Malformed:
        return "malformed";
    case Ending::SilentLoss:
        return "silent losses";
    case Ending::DatabaseChanged:
        return "databases changed";
    case Ending::ConnectTextObeyed:
        return "connect texts obeyed";
    }
    return "?";
}

bool IsFailure(Ending ending) {
    return ending != Ending::Report && ending != Ending::DatabaseError && ending != Ending::Refused;
}

struct RunOutcome {
    Ending ending = Ending::Report;
    std::string detail;
    std::optional<robustness::ReportTotals> totals;  // of a report without a database error
};

// Runs the program on one file in folder and judges how it ended; baseline is the sound file's
// outcome, given for mutants whose page structure changed.
RunOutcome RunProgram(const fs::path& folder, const Bytes& database, const Options& options, const RunOutcome* baseline,
                      const std::map<std::string, std::string>& environment = {}) {
    const std::string databasePath = (folder / "trelvo.mdb").string();
    const std::string reportPath = (folder / "report.txt").string();
    robustness::WriteFileBytes(databasePath, database);
    std::error_code ignored;
    fs::remove(reportPath, ignored);

    VexlorOptions run;
    run.environment = environment;
    run.timeLimit = std::chrono::seconds(options.common.timeLimitSeconds);
    const VexlorRun result = RunVexlor({"-a", databasePath, "-r", reportPath}, run);
    RunOutcome outcome;
    const auto judged = [&](Ending ending, std::string detail) {
        outcome.ending = ending;
        outcome.detail = std::move(detail);
        return outcome;
    };
    if (result.timedOut) {
        return judged(Ending::Hang, "no end within " + std::to_string(options.common.timeLimitSeconds) + " s");
    }
    for (const char* marker : {"Sanitizer", "runtime error:"}) {
        if (const auto at = result.standardError.find(marker); at != std::string::npos) {
            return judged(Ending::Crash, result.standardError.substr(at > 40 ? at - 40 : 0, 300));
        }
    }
    if (result.signal != 0) {
        return judged(Ending::Crash, "signal " + std::to_string(result.signal));
    }
    if (robustness::ReadFileBytes(databasePath) != database) {
        return judged(Ending::DatabaseChanged, "the database file changed");
    }
    if (result.exitCode != 0 && result.exitCode != 1) {
        return judged(Ending::Malformed, "exit code " + std::to_string(result.exitCode));
    }
    if (!fs::exists(reportPath)) {
        return result.exitCode == 1 ? judged(Ending::Refused, "")
                                    : judged(Ending::Malformed, "exit code 0 without a report");
    }
    const Bytes report = robustness::ReadFileBytes(reportPath);
    const robustness::ReportCheck check = robustness::CheckReport(std::string(report.begin(), report.end()));
    if (!check.wellFormed) {
        return judged(Ending::Malformed, check.fault);
    }
    if (check.databaseError) {
        return judged(Ending::DatabaseError, "");
    }
    outcome.totals = check.totals;
    if (baseline != nullptr && baseline->totals &&
        (check.totals.scanned < baseline->totals->scanned || check.totals.mapped < baseline->totals->mapped)) {
        return judged(Ending::SilentLoss, std::to_string(check.totals.scanned) + " scripts and " +
                                              std::to_string(check.totals.mapped) + " mapped attaches instead of " +
                                              std::to_string(baseline->totals->scanned) + " and " +
                                              std::to_string(baseline->totals->mapped));
    }
    return judged(Ending::Report, "");
}

// Runs the program on a sound database into a report that this tool holds locked, as another scan
// would: the run must end with exit code 1 and the refusal, the report keep its bytes. The failure, or
// nothing.
std::optional<std::string> LockedReportFault(const fs::path& folder, const Bytes& database, const Options& options) {
    const std::string databasePath = (folder / "trelvo.mdb").string();
    const std::string reportPath = (folder / "held.txt").string();
    robustness::WriteFileBytes(databasePath, database);
    const Bytes held{'h', 'e', 'l', 'd', '\r', '\n'};
    robustness::WriteFileBytes(reportPath, held);
    const int lock = ::open(reportPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        return "the report could not be locked";
    }
    VexlorOptions run;
    run.timeLimit = std::chrono::seconds(options.common.timeLimitSeconds);
    const VexlorRun result = RunVexlor({"-a", databasePath, "-r", reportPath}, run);
    ::close(lock);
    if (result.timedOut) {
        return std::string("no end within the time limit");
    }
    if (result.exitCode != 1 || result.standardError.find("' is in use by another program.") == std::string::npos) {
        return "exit code " + std::to_string(result.exitCode) + " without the refusal";
    }
    if (robustness::ReadFileBytes(reportPath) != held) {
        return std::string("the held report changed");
    }
    return std::nullopt;
}

// Scans a database whose script tables are links with hostile connect text number index: it must end
// with the database error block, having loaded, written and created nothing.
RunOutcome RunHostileLink(const fs::path& folder, unsigned long index, const Options& options) {
    const robustness::HostileTargets targets{VEXLOR_MARKER_LIBRARY, (folder / "loaded.marker").string(),
                                             (folder / "written.file").string(), (folder / "hostile.dsn").string(),
                                             (folder / "missing.sqlite").string()};
    std::error_code ignored;
    for (const std::string& target : {targets.markerFile, targets.writtenFile, targets.missingDatabase}) {
        fs::remove(target, ignored);
    }
    const std::string fileDsn = "[ODBC]\nDriver=" + targets.markerLibrary + "\n";
    robustness::WriteFileBytes(targets.fileDsn, Bytes(fileDsn.begin(), fileDsn.end()));
    const std::string connect = robustness::HostileConnectText(options.common.generatorSeed, index, targets);
    test_support::TrelvoDatabaseBuilder builder;
    builder.WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    for (const char* table : {"ZV_SCRIPT", "ZV_SCRIPT_SOURCE"}) {
        builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{table, connect, table});
    }
    const Bytes database = robustness::ReadFileBytes(builder.WriteTo(folder / "hostile-source.mdb"));
    RunOutcome outcome = RunProgram(folder, database, options, nullptr, {{"VEXLOR_MARKER_FILE", targets.markerFile}});
    const std::pair<std::string, const char*> effects[] = {{targets.markerFile, "a library was loaded"},
                                                           {targets.writtenFile, "a file was written"},
                                                           {targets.missingDatabase, "a database file was created"}};
    for (const auto& [file, effect] : effects) {
        if (fs::exists(file)) {
            outcome = RunOutcome{Ending::ConnectTextObeyed, effect, std::nullopt};
        }
    }
    if (outcome.ending == Ending::Report || outcome.ending == Ending::Refused) {
        outcome = RunOutcome{Ending::ConnectTextObeyed, "the scan did not end with the database error", std::nullopt};
    }
    if (IsFailure(outcome.ending)) {
        outcome.detail += " (connect text " + connect + ")";
    }
    return outcome;
}

struct Mutant {
    std::string format;
    std::size_t seed = 0;  // index into the format's seeds
    unsigned long index = 0;
};

struct Tally {
    unsigned long mutants = 0;
    std::map<Ending, unsigned long> endings;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const auto started = std::chrono::steady_clock::now();
    const test_support::TemporaryDirectory work;
    const auto seeds =
        robustness::MakeSeeds(work.Path().string(), options.common.realDatabases, robustness::SeedUse::Program);
    std::map<std::string, std::vector<const robustness::SeedDatabase*>> seedsByFormat;
    std::map<std::string, std::vector<robustness::Mutator>> mutators;
    std::map<std::string, std::vector<RunOutcome>> baselines;
    bool failed = false;
    for (const std::string format : {"Jet3", "Jet4"}) {
        seedsByFormat[format] = robustness::SeedsOfFormat(seeds, format);
        mutators.emplace(format, robustness::MutatorsFor(seedsByFormat[format]));
        fs::create_directories(work.Path() / "baseline");
        for (const auto* seed : seedsByFormat[format]) {
            RunOutcome baseline = RunProgram(work.Path() / "baseline", seed->bytes, options, nullptr);
            std::printf("sound %s: %s%s\n", seed->name.c_str(), EndingName(baseline.ending),
                        baseline.totals ? (", " + std::to_string(baseline.totals->scanned) + " scripts, " +
                                           std::to_string(baseline.totals->mapped) + " mapped attaches")
                                              .c_str()
                                        : "");
            if (seed->trelvo && baseline.ending != Ending::Report) {
                std::printf("  the sound file must scan completely: %s\n", baseline.detail.c_str());
                failed = true;
            }
            // A Windows program under Wine keeps other openers out by its share modes, which a lock
            // taken here does not meet.
            if (seed->trelvo && std::getenv("VEXLOR_TEST_LAUNCHER") == nullptr) {
                const auto fault = LockedReportFault(work.Path() / "baseline", seed->bytes, options);
                std::printf("  into a locked report: %s\n", fault ? fault->c_str() : "refused");
                failed = failed || fault.has_value();
            }
            baselines[format].push_back(std::move(baseline));
        }
    }

    // Half of the mutants come from the writer's Trelvo databases, which the program scans; the other
    // half from the real files, which it refuses after reading their catalogs.
    std::vector<Mutant> mutants;
    for (const std::string format : {"Jet3", "Jet4"}) {
        std::vector<std::size_t> trelvo;
        std::vector<std::size_t> other;
        for (std::size_t i = 0; i < seedsByFormat[format].size(); ++i) {
            (seedsByFormat[format][i]->trelvo ? trelvo : other).push_back(i);
        }
        for (unsigned long index = 0; index < options.common.mutantsPerFormat; ++index) {
            const auto& group = index % 2 == 0 || other.empty() ? trelvo : other;
            mutants.push_back(Mutant{format, group[index / 2 % group.size()], index});
        }
    }
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::map<std::string, Tally> tallies;
    std::map<robustness::MutationKind, std::map<Ending, unsigned long>> byKind;
    const auto worker = [&](unsigned job) {
        const fs::path folder = work.Path() / ("job" + std::to_string(job));
        fs::create_directories(folder);
        for (std::size_t at = next++; at < mutants.size(); at = next++) {
            const Mutant& mutant = mutants[at];
            const robustness::SeedDatabase& seed = *seedsByFormat[mutant.format][mutant.seed];
            robustness::MutationKind kind{};
            const Bytes bytes =
                mutators.at(mutant.format)[mutant.seed].Mutate(options.common.generatorSeed, mutant.index, kind);
            const RunOutcome& baseline = baselines.at(mutant.format)[mutant.seed];
            // Every other mutant is scanned by a pool of threads, the rest on the program's one thread.
            const std::map<std::string, std::string> threads{
                {"VEXLOR_SCAN_THREADS", mutant.index % 2 == 0 ? "1" : "4"}};
            const RunOutcome outcome = RunProgram(
                folder, bytes, options, robustness::ChangesPageStructure(kind) ? &baseline : nullptr, threads);
            const std::lock_guard<std::mutex> guard(lock);
            Tally& tally = tallies[mutant.format];
            ++tally.mutants;
            ++tally.endings[outcome.ending];
            ++byKind[kind][outcome.ending];
            if (IsFailure(outcome.ending)) {
                failed = true;
                std::printf("%s: mutant %lu of %s (%s): %s: %s\n", mutant.format.c_str(), mutant.index,
                            seed.name.c_str(), robustness::KindName(kind).c_str(), EndingName(outcome.ending),
                            outcome.detail.c_str());
                if (!options.common.keepFolder.empty()) {
                    robustness::WriteFileBytes(
                        options.common.keepFolder + "/" + mutant.format + "-" + std::to_string(mutant.index) + ".mdb",
                        bytes);
                }
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned job = 0; job < options.jobs; ++job) {
        workers.emplace_back(worker, job);
    }
    for (std::thread& thread : workers) {
        thread.join();
    }
    std::atomic<unsigned long> nextText{0};
    const auto connectTextWorker = [&](unsigned job) {
        const fs::path folder = work.Path() / ("links" + std::to_string(job));
        fs::create_directories(folder);
        for (unsigned long index = nextText++; index < options.connectTexts; index = nextText++) {
            const RunOutcome outcome = RunHostileLink(folder, index, options);
            const std::lock_guard<std::mutex> guard(lock);
            Tally& tally = tallies["ConnectText"];
            ++tally.mutants;
            ++tally.endings[outcome.ending];
            if (IsFailure(outcome.ending)) {
                failed = true;
                std::printf("ConnectText: text %lu: %s: %s\n", index, EndingName(outcome.ending),
                            outcome.detail.c_str());
            }
        }
    };
    workers.clear();
    for (unsigned job = 0; job < options.jobs; ++job) {
        workers.emplace_back(connectTextWorker, job);
    }
    for (std::thread& thread : workers) {
        thread.join();
    }

    const auto print = [](const std::map<Ending, unsigned long>& endings) {
        for (const Ending ending : kEndings) {
            const auto found = endings.find(ending);
            std::printf(", %lu %s", found == endings.end() ? 0ul : found->second, EndingName(ending));
        }
        std::printf("\n");
    };
    for (const auto& [format, tally] : tallies) {
        std::printf("%s: %lu mutants", format.c_str(), tally.mutants);
        print(tally.endings);
    }
    for (const auto& [kind, endings] : byKind) {
        std::printf("  %s", robustness::KindName(kind).c_str());
        print(endings);
    }
    if (options.fifoSwaps > 0) {
        fs::create_directories(work.Path() / "fifo");
        const robustness::FifoSwapTally swaps =
            robustness::RunFifoSwaps(work.Path() / "fifo", options.fifoSwaps, options.common.timeLimitSeconds);
        std::printf("linked file swapped for a FIFO: %lu runs, %lu reports, %lu refused, %zu failures\n",
                    options.fifoSwaps, swaps.reports, swaps.refused, swaps.failures.size());
        for (const std::string& failure : swaps.failures) {
            std::printf("  %s\n", failure.c_str());
        }
        failed = failed || !swaps.failures.empty();
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("%ld s with %u jobs; seeds:", static_cast<long>(seconds), options.jobs);
    for (const auto& seed : seeds) {
        std::printf(" %s (%s)", seed.name.c_str(), seed.format.c_str());
    }
    std::printf("\n");
    return failed ? 1 : 0;
}
