/*
 * Copies the process environment into a map and derives the user's configuration path from such a
 * map. UserConfigPath reads only its arguments, so a caller can give it a different environment.
 */
#include "platform/framework/settings_sources.h"

extern char** environ;

namespace vexlor::framework {

std::map<std::string, std::string> ProcessEnvironment() {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" gives A the value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return environment;
}

std::string UserConfigPath(const std::map<std::string, std::string>& environment, const std::string& applicationName) {
    std::string folder;
    // An empty variable counts as unset: the search goes on to HOME, and without that the path is
    // empty.
    if (const auto xdg = environment.find("XDG_CONFIG_HOME"); xdg != environment.end() && !xdg->second.empty()) {
        folder = xdg->second;
    } else if (const auto home = environment.find("HOME"); home != environment.end() && !home->second.empty()) {
        folder = home->second + "/.config";
    } else {
        return {};
    }
    const std::string name = LowerCaseName(applicationName);
    return folder + "/" + name + "/" + name + ".conf";
}

}  // namespace vexlor::framework
