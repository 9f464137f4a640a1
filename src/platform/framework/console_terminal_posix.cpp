/*
 * Reaches the terminal through the standard descriptors, and starts the report viewer and waits
 * for it to end.
 */
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/framework/console_terminal.h"
#include "platform/framework/process.h"

namespace console_terminal {

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

long ReadStandardInput(char* buffer, std::size_t size) {
    return static_cast<long>(::read(STDIN_FILENO, buffer, size));
}

std::optional<StartFailure> OpenViewer(const std::string& viewerSetting, const std::string& path) {
    const char* pager = std::getenv("PAGER");
    // An empty PAGER counts as unset.
    const std::string fallback = pager != nullptr && *pager != '\0' ? pager : "less";
    auto outcome = RunProcessToItsEnd(ViewerCommand(viewerSetting, fallback, path));
    // Just a failure to start is passed on; how the viewer ended is not reported.
    if (auto* failure = std::get_if<StartFailure>(&outcome)) {
        return std::move(*failure);
    }
    return std::nullopt;
}

}  // namespace console_terminal
