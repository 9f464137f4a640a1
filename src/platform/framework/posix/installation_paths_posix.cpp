/*
 * Translates a Windows path on drive C into the matching path inside a Wine prefix. The
 * one-argument InstalledPath takes the prefix and home folder from the environment and passes them
 * to the other, which works from its arguments alone.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/framework/installation_paths.h"

namespace vexlor::framework {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// $HOME, else the home folder of the user's account.
std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so found is checked too.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        home = found->pw_dir;
    }
    return home;
}

// folder + "/" + name, with no doubled slash however the folder ends.
std::string Joined(std::string folder, const std::string& name) {
    // The folder "/" is emptied here, and the join still gives "/name".
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/" + name;
}

}  // namespace

std::string InstalledPath(const std::string& windowsPath) {
    return InstalledPath(windowsPath, EnvironmentValue("WINEPREFIX"), HomeFolder());
}

std::string InstalledPath(const std::string& windowsPath, const std::string& winePrefix, const std::string& home) {
    if (windowsPath.size() < 3 || (windowsPath[0] != 'C' && windowsPath[0] != 'c') || windowsPath[1] != ':' ||
        windowsPath[2] != '\\') {
        throw std::invalid_argument("not a path on drive C: " + windowsPath);
    }
    std::string path = Joined(winePrefix.empty() ? Joined(home, ".wine") : winePrefix, "drive_c");
    // Starts after "C:", so the first backslash becomes the slash behind drive_c: with no prefix
    // and home /h, C:\Games\a.txt gives /h/.wine/drive_c/Games/a.txt.
    for (std::size_t i = 2; i < windowsPath.size(); ++i) {
        path += windowsPath[i] == '\\' ? '/' : windowsPath[i];
    }
    return path;
}

}  // namespace vexlor::framework
