#include "platform/framework/installation_paths.h"

namespace vexlor::framework {

// On Windows a Trelvo installation's files are where Windows keeps them.
std::string InstalledPath(const std::string& windowsPath) {
    return windowsPath;
}

}  // namespace vexlor::framework
