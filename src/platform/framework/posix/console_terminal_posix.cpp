/*
 * Tells whether the standard streams are terminals, reads raw input, and runs a viewer program on
 * a file. The viewer setting comes first, then PAGER, then less. OpenViewer blocks until the
 * viewer ends.
 */
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/framework/console_terminal.h"
#include "platform/framework/process.h"

namespace vexlor::framework {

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

namespace {

// $PAGER, else less.
std::string Pager() {
    const char* pager = std::getenv("PAGER");
    // An empty PAGER counts as unset.
    return pager != nullptr && *pager != '\0' ? pager : "less";
}

}  // namespace

std::optional<StartFailure> OpenViewer(const std::string& viewerSetting, const std::string& path) {
    auto outcome = RunProcessToItsEnd(ViewerCommand(viewerSetting, Pager(), path));
    // Only a failed start is reported; the viewer's exit status is dropped.
    if (auto* failure = std::get_if<StartFailure>(&outcome)) {
        return std::move(*failure);
    }
    return std::nullopt;
}

std::string ViewerName(const std::string& viewerSetting) {
    // With no setting and PAGER "less -R", the name is "less".
    return ViewerProgramName(viewerSetting, ViewerProgramName(Pager(), "less"));
}

}  // namespace console_terminal

}  // namespace vexlor::framework
