/*
 * Builds a database whose alias table lies in a linked file, then starts the program on it
 * repeatedly while a second thread swaps that file for a FIFO and back. Opening a FIFO for reading
 * blocks until a writer comes, so a program that checks the file type and then opens by name can
 * be caught between the two steps, which shows as a timeout. The threads share only the done flag,
 * and the swapper is joined before the paths it refers to go away.
 */
#include "fifo_swap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace robustness {

FifoSwapTally RunFifoSwaps(const std::filesystem::path& folder, unsigned long runs, unsigned timeLimitSeconds) {
    using test_support::TrelvoDatabaseBuilder;
    const std::string sources = (folder / "sources.mdb").string();
    const std::string fifo = (folder / "fifo").string();
    const std::string linked = (folder / "linked.mdb").string();
    const std::string swapping = (folder / "swapping").string();
    const std::string report = (folder / "report.txt").string();
    TrelvoDatabaseBuilder().AddAlias("Browser", "IEXPLORE.EXE").WriteTo(sources);
    TrelvoDatabaseBuilder linking;
    linking.WithScriptTables().WithSystemTable().AddScriptWithSource("A", "Attach \"Browser\"\nComboBox(1)\n");
    linking.AddAccessLink({"ZV_MAP_ATTACH_ALIAS", linked, "ZV_MAP_ATTACH_ALIAS"});
    const std::string database = linking.WriteTo(folder / "trelvo.mdb");
    FifoSwapTally tally;
    // Both calls fail if their new name already exists, so the folder has to be free of files from
    // an earlier run.
    if (mkfifo(fifo.c_str(), 0600) != 0 || link(sources.c_str(), linked.c_str()) != 0) {
        tally.failures.push_back("the FIFO or the linked file cannot be made in " + folder.string());
        return tally;
    }

    // Hard links of the file and of the FIFO, each put in the linked file's place in one rename.
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        for (bool toFifo = true; !done; toFifo = !toFifo) {
            // The rename replaces the linked file in one step, so its name never goes missing.
            // Taking turns matters: renaming between two links to the same file does nothing and
            // would leave the swapping name in the way of the next link call.
            if (link((toFifo ? fifo : sources).c_str(), swapping.c_str()) == 0) {
                std::rename(swapping.c_str(), linked.c_str());
            }
        }
    });
    VexlorOptions options;
    options.timeLimit = std::chrono::seconds(timeLimitSeconds);
    for (unsigned long run = 0; run < runs; ++run) {
        // A report left by the previous run would otherwise count for this one.
        std::remove(report.c_str());
        const VexlorRun result = RunVexlor({"-a", database, "-r", report}, options);
        const bool reported = access(report.c_str(), F_OK) == 0;
        // Exit code 1 is accepted with or without a report, but 0 promises one.
        if (result.timedOut || result.signal != 0 || (result.exitCode != 0 && result.exitCode != 1) ||
            (result.exitCode == 0 && !reported)) {
            tally.failures.push_back("run " + std::to_string(run) + ": " +
                                     (result.timedOut ? "no end within " + std::to_string(timeLimitSeconds) + " s"
                                                      : "exit code " + std::to_string(result.exitCode)));
        } else {
            ++(reported ? tally.reports : tally.refused);
        }
    }
    done = true;
    swapper.join();
    return tally;
}

}  // namespace robustness
