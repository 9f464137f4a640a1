#pragma once

#include <functional>
#include <string>

namespace robustness {

// The options both robustness tools take.
struct CommonOptions {
    unsigned long mutantsPerFormat = 0;
    unsigned long long generatorSeed = 1;
    std::string realDatabases;
    unsigned timeLimitSeconds = 0;
    std::string keepFolder;  // where failing mutants are kept; empty: nowhere
};

// A tool's own option: true when it knows the option; value() takes the option's value.
using ExtraOption = std::function<bool(const std::string& option, const std::function<std::string()>& value)>;

// Reads --mutants N, --seed S, --real-databases DIR, --time-limit SECONDS and --keep DIR into common
// and hands every other option to extra; an unknown option or a missing value calls usage, which must
// not return.
void ParseToolOptions(int argc, char** argv, CommonOptions& common, const ExtraOption& extra, void (*usage)());

}  // namespace robustness
