// Damages databases (written by our writer, and real Access files) in many ways and reads every
// mutant through the engine in a child process with a time and memory limit, counting clean errors,
// crashes, hangs, memory blow-ups and silent losses (a mutant whose page structure changed with a
// table that reads without an error but with fewer rows than in the sound file). Exits with 1 when
// anything but clean errors happened.
//
//   dao_robustness [--mutants N] [--seed S] [--real-databases DIR] [--time-limit SECONDS]
//                  [--memory-limit MEGABYTES] [--keep DIR]
//   dao_robustness --replay FILE [--trelvo]     reads one file in this process
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "mutant_run.h"
#include "mutation.h"
#include "seed_databases.h"
#include "support/temporary_directory.h"
#include "tool_options.h"

namespace {

using robustness::Outcome;

struct Options {
    // Filled by position, so the order has to follow the members of CommonOptions.
    robustness::CommonOptions common{2000, 1, VEXLOR_SHARED_DIR "/realdb", 10, ""};
    unsigned long memoryMegabytes = 1024;
    std::string replayFile;
    bool replayTrelvo = false;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: dao_robustness [--mutants N] [--seed S] [--real-databases DIR] [--time-limit SECONDS]\n"
                 "                      [--memory-limit MEGABYTES] [--keep DIR]\n"
                 "       dao_robustness --replay FILE [--trelvo]\n");
    // Status 2 keeps a wrong command line apart from 1, which main returns when a failure was
    // found.
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    // The callback takes the options that the shared parser does not know and returns false for
    // those it does not know either. It calls value only for options with an argument, so --trelvo
    // takes none.
    robustness::ParseToolOptions(
        argc, argv, options.common,
        [&](const std::string& option, const std::function<std::string()>& value) {
            if (option == "--memory-limit") {
                options.memoryMegabytes = std::stoul(value());
            } else if (option == "--replay") {
                options.replayFile = value();
            } else if (option == "--trelvo") {
                options.replayTrelvo = true;
            } else {
                return false;
            }
            return true;
        },
        Usage);
    return options;
}

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::ReadCompletely:
        return "read completely";
    case Outcome::CleanError:
        return "clean errors";
    case Outcome::Crash:
        return "crashes";
    case Outcome::Hang:
        return "hangs";
    case Outcome::MemoryBlowUp:
        return "memory blow-ups";
    case Outcome::UnexpectedError:
        return "unexpected errors";
    case Outcome::SilentLoss:
        return "silent losses";
    }
    return "?";
}

// Lists what is allowed rather than what is wrong, so an outcome added later counts as a failure
// until it is named here. A complete read is fine, since damage may hit bytes that no read depends
// on.
bool IsFailure(Outcome outcome) {
    return outcome != Outcome::ReadCompletely && outcome != Outcome::CleanError;
}

// The map has entries only for outcomes that occurred, which is why the printing code must supply
// the zeros.
struct Tally {
    unsigned long mutants = 0;
    std::map<Outcome, unsigned long> outcomes;
    long maxResidentKilobytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const robustness::Limits limits{options.common.timeLimitSeconds, options.memoryMegabytes};
    // Replay reads in this process, without a child or limits, so a debugger sees a crash
    // directly. The table list is empty: the run consists of opening the file and, with --trelvo,
    // the scan queries.
    if (!options.replayFile.empty()) {
        const auto read = robustness::ReadDatabase(options.replayFile, {}, options.replayTrelvo);
        std::printf("%d engine errors\n", read.errors);
        return 0;
    }
    const test_support::TemporaryDirectory work;
    const auto seeds =
        robustness::MakeSeeds(work.Path().string(), options.common.realDatabases, robustness::SeedUse::Engine);
    // One path serves all sound files and mutants. That works because RunMutant returns only after
    // its child has ended, so no child is reading when the next file is written.
    const std::string mutantPath = work.FilePath("mutant.mdb");
    std::map<std::string, Tally> tallies;
    std::map<robustness::MutationKind, std::map<Outcome, unsigned long>> byKind;
    bool failed = false;
    for (const std::string format : {"Jet3", "Jet4"}) {
        const auto formatSeeds = robustness::SeedsOfFormat(seeds, format);
        const auto mutators = robustness::MutatorsFor(formatSeeds);
        // Runs parallel to formatSeeds and mutators: the same index, `which` further down, picks
        // the seed, its mutator and its row counts.
        std::vector<std::vector<std::size_t>> soundRows;
        for (const robustness::SeedDatabase* seed : formatSeeds) {
            robustness::WriteFileBytes(mutantPath, seed->bytes);
            const auto read = robustness::ReadDatabase(mutantPath, seed->tables, seed->trelvo);
            auto& rows = soundRows.emplace_back();
            for (const auto& tableRows : read.rows) {
                // A table that could not be read counts as 0 rows. No mutant can have fewer, so
                // such a table never leads to a silent loss.
                rows.push_back(tableRows.value_or(0));
            }
            // An error in an undamaged file makes the whole run fail, but the mutants are still
            // tried.
            if (read.errors != 0) {
                std::printf("sound %s: %d engine errors; it must read completely\n", seed->name.c_str(), read.errors);
                failed = true;
            }
        }
        Tally& tally = tallies[format];
        for (unsigned long index = 0; index < options.common.mutantsPerFormat; ++index) {
            // Takes the seeds in turn: with three seeds, index 7 goes to seed 1. There has to be
            // at least one seed for the format, as the size is the divisor.
            const std::size_t which = index % formatSeeds.size();
            const robustness::SeedDatabase& seed = *formatSeeds[which];
            // An output of Mutate, which says what kind of damage it did; the row check and the
            // second summary depend on it.
            robustness::MutationKind kind{};
            const auto mutant = mutators[which].Mutate(options.common.generatorSeed, index, kind);
            robustness::WriteFileBytes(mutantPath, mutant);
            // Row counts are compared only when the damage changed the page structure. For other
            // kinds the null pointer switches the check off in the child.
            const auto result =
                robustness::RunMutant(mutantPath, seed.tables, seed.trelvo, limits,
                                      robustness::ChangesPageStructure(kind) ? &soundRows[which] : nullptr);
            ++tally.mutants;
            ++tally.outcomes[result.outcome];
            ++byKind[kind][result.outcome];
            tally.maxResidentKilobytes = std::max(tally.maxResidentKilobytes, result.maxResidentKilobytes);
            if (IsFailure(result.outcome)) {
                failed = true;
                std::printf("%s: mutant %lu of %s (%s): %s, signal %d\n", format.c_str(), index, seed.name.c_str(),
                            robustness::KindName(kind).c_str(), OutcomeName(result.outcome), result.signal);
                // The mutant is written from memory under its format and index, for example
                // Jet4-17.mdb, and can then be given to --replay.
                if (!options.common.keepFolder.empty()) {
                    robustness::WriteFileBytes(
                        options.common.keepFolder + "/" + format + "-" + std::to_string(index) + ".mdb", mutant);
                }
            }
        }
    }
    // Walks a fixed list instead of the map, so each summary line has the same columns and shows 0
    // for outcomes that did not occur. A new outcome must be added to this list, or the summary
    // leaves it out.
    const auto print = [](const std::map<Outcome, unsigned long>& outcomes) {
        for (const Outcome outcome : {Outcome::ReadCompletely, Outcome::CleanError, Outcome::Crash, Outcome::Hang,
                                      Outcome::MemoryBlowUp, Outcome::UnexpectedError, Outcome::SilentLoss}) {
            const auto found = outcomes.find(outcome);
            std::printf(", %lu %s", found == outcomes.end() ? 0ul : found->second, OutcomeName(outcome));
        }
    };
    for (const auto& [format, tally] : tallies) {
        std::printf("%s: %lu mutants", format.c_str(), tally.mutants);
        print(tally.outcomes);
        // The largest single child, not a sum; Linux gives this figure in kilobytes.
        std::printf("; largest child %ld KB\n", tally.maxResidentKilobytes);
    }
    for (const auto& [kind, outcomes] : byKind) {
        std::printf("  %s", robustness::KindName(kind).c_str());
        print(outcomes);
        std::printf("\n");
    }
    std::printf("seeds:");
    for (const auto& seed : seeds) {
        std::printf(" %s (%s)", seed.name.c_str(), seed.format.c_str());
    }
    std::printf("\n");
    return failed ? 1 : 0;
}
