#include "app/settled_paths.h"

#include "platform/framework/installation_paths.h"

std::string SettledPath(const std::string& commandLineValue, const std::string& setting, const char* builtInPath) {
    if (!commandLineValue.empty()) {
        return commandLineValue;
    }
    if (!setting.empty()) {
        return setting;
    }
    return InstalledPath(builtInPath);
}
