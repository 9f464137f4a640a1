#include "platform/framework/wx/viewer_command.h"

#include "platform/framework/process.h"

namespace {

// Opens a file with the application the desktop associates with its type.
constexpr const char* kDesktopOpener = "xdg-open";

}  // namespace

std::vector<std::string> ViewerCommand(const std::string& viewerSetting, const std::string& reportPath) {
    std::vector<std::string> command = SplitCommandWords(viewerSetting);
    if (command.empty()) {
        command.emplace_back(kDesktopOpener);
    }
    command.push_back(reportPath);
    return command;
}
