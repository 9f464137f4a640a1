/*
 * Walks the argument list once: shared options fill a CommonOptions, others go to the tool's
 * callback, and both draw values through one lambda that advances the loop index.
 */
#include "tool_options.h"

namespace robustness {

void ParseToolOptions(int argc, char** argv, CommonOptions& common, const ExtraOption& extra, void (*usage)()) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Captures i by reference, so a taken value is not read as an option next: with --seed 7,
        // i moves onto 7 and the loop steps past it.
        const std::function<std::string()> value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
            }
            return argv[++i];
        };
        if (option == "--mutants") {
            common.mutantsPerFormat = std::stoul(value());
        } else if (option == "--seed") {
            common.generatorSeed = std::stoull(value());
        } else if (option == "--real-databases") {
            common.realDatabases = value();
        } else if (option == "--time-limit") {
            common.timeLimitSeconds = static_cast<unsigned>(std::stoul(value()));
        } else if (option == "--keep") {
            common.keepFolder = value();
        } else if (!extra(option, value)) {
            usage();
        }
    }
}

}  // namespace robustness
