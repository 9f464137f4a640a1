// Damages databases (written by our writer, and real Access files) in many ways and reads every
// mutant through the engine in a child process with a time and memory limit, counting clean errors,
// crashes, hangs and memory blow-ups. Exits with 1 when anything but clean errors happened.
//
//   dao_robustness [--mutants N] [--seed S] [--real-databases DIR] [--time-limit SECONDS]
//                  [--memory-limit MEGABYTES] [--keep DIR]
//   dao_robustness --replay FILE [--trelvo]     reads one file in this process
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "mutant_run.h"
#include "mutation.h"
#include "seed_databases.h"
#include "support/temporary_directory.h"

namespace {

using robustness::Outcome;

struct Options {
    unsigned long mutantsPerFormat = 2000;
    unsigned long long generatorSeed = 1;
    std::string realDatabases = VEXLOR_SHARED_DIR "/realdb";
    robustness::Limits limits;
    std::string keepFolder;
    std::string replayFile;
    bool replayTrelvo = false;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: dao_robustness [--mutants N] [--seed S] [--real-databases DIR] [--time-limit SECONDS]\n"
                 "                      [--memory-limit MEGABYTES] [--keep DIR]\n"
                 "       dao_robustness --replay FILE [--trelvo]\n");
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
            }
            return argv[++i];
        };
        if (option == "--mutants") {
            options.mutantsPerFormat = std::stoul(value());
        } else if (option == "--seed") {
            options.generatorSeed = std::stoull(value());
        } else if (option == "--real-databases") {
            options.realDatabases = value();
        } else if (option == "--time-limit") {
            options.limits.seconds = static_cast<unsigned>(std::stoul(value()));
        } else if (option == "--memory-limit") {
            options.limits.megabytes = std::stoul(value());
        } else if (option == "--keep") {
            options.keepFolder = value();
        } else if (option == "--replay") {
            options.replayFile = value();
        } else if (option == "--trelvo") {
            options.replayTrelvo = true;
        } else {
            Usage();
        }
    }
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
    }
    return "?";
}

bool IsFailure(Outcome outcome) {
    return outcome != Outcome::ReadCompletely && outcome != Outcome::CleanError;
}

void WriteFile(const std::string& path, const robustness::Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Tally {
    unsigned long mutants = 0;
    std::map<Outcome, unsigned long> outcomes;
    long maxResidentKilobytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!options.replayFile.empty()) {
        const int errors = robustness::ReadDatabase(options.replayFile, {}, options.replayTrelvo);
        std::printf("%d engine errors\n", errors);
        return 0;
    }
    const test_support::TemporaryDirectory work;
    const auto seeds = robustness::MakeSeeds(work.Path().string(), options.realDatabases);
    const std::string mutantPath = work.FilePath("mutant.mdb");
    std::map<std::string, Tally> tallies;
    bool failed = false;
    for (const std::string format : {"Jet3", "Jet4"}) {
        std::vector<const robustness::SeedDatabase*> formatSeeds;
        for (const auto& seed : seeds) {
            if (seed.format == format) {
                formatSeeds.push_back(&seed);
            }
        }
        std::vector<robustness::Mutator> mutators;
        for (const auto* seed : formatSeeds) {
            mutators.emplace_back(seed->bytes, seed->pageSize);
        }
        Tally& tally = tallies[format];
        for (unsigned long index = 0; index < options.mutantsPerFormat; ++index) {
            const std::size_t which = index % formatSeeds.size();
            const robustness::SeedDatabase& seed = *formatSeeds[which];
            robustness::MutationKind kind{};
            const auto mutant = mutators[which].Mutate(options.generatorSeed, index, kind);
            WriteFile(mutantPath, mutant);
            const auto result = robustness::RunMutant(mutantPath, seed.tables, seed.trelvo, options.limits);
            ++tally.mutants;
            ++tally.outcomes[result.outcome];
            tally.maxResidentKilobytes = std::max(tally.maxResidentKilobytes, result.maxResidentKilobytes);
            if (IsFailure(result.outcome)) {
                failed = true;
                std::printf("%s: mutant %lu of %s (%s): %s, signal %d\n", format.c_str(), index, seed.name.c_str(),
                            robustness::KindName(kind).c_str(), OutcomeName(result.outcome), result.signal);
                if (!options.keepFolder.empty()) {
                    WriteFile(options.keepFolder + "/" + format + "-" + std::to_string(index) + ".mdb", mutant);
                }
            }
        }
    }
    for (const auto& [format, tally] : tallies) {
        std::printf("%s: %lu mutants", format.c_str(), tally.mutants);
        for (const Outcome outcome : {Outcome::ReadCompletely, Outcome::CleanError, Outcome::Crash, Outcome::Hang,
                                      Outcome::MemoryBlowUp, Outcome::UnexpectedError}) {
            const auto found = tally.outcomes.find(outcome);
            std::printf(", %lu %s", found == tally.outcomes.end() ? 0ul : found->second, OutcomeName(outcome));
        }
        std::printf("; largest child %ld KB\n", tally.maxResidentKilobytes);
    }
    std::printf("seeds:");
    for (const auto& seed : seeds) {
        std::printf(" %s (%s)", seed.name.c_str(), seed.format.c_str());
    }
    std::printf("\n");
    return failed ? 1 : 0;
}
