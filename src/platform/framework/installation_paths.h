#pragma once

#include <string>

namespace vexlor::framework {

// Where this system keeps a file that a Trelvo installation on Windows keeps at windowsPath
// ("C:\\Program Files\\..."). On Linux that is the Wine drive: C: is $WINEPREFIX/drive_c, by default
// ~/.wine/drive_c, and backslashes become slashes.
std::string InstalledPath(const std::string& windowsPath);

// The same with the Wine prefix and the home folder given (empty: not set), for the rules alone.
std::string InstalledPath(const std::string& windowsPath, const std::string& winePrefix, const std::string& home);

}  // namespace vexlor::framework
