#pragma once

#include <map>
#include <optional>
#include <string>

namespace gui_test {

// The outcome of the front-end probe program (exit status 0: started, 3: not available).
struct ProbeRun {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs the probe with the test's environment changed as given (a variable without a value is removed).
ProbeRun RunProbe(const std::map<std::string, std::optional<std::string>>& environmentChanges);

}  // namespace gui_test
