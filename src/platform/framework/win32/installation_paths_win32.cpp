#include "platform/framework/installation_paths.h"

// On Windows a Trelvo installation's files are where Windows keeps them.
std::string InstalledPath(const std::string& windowsPath) {
    return windowsPath;
}
