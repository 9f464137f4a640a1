/*
 * Copies the process's environment into a map of ANSI names and values, and derives the path of
 * the user's settings file from such a map.
 */
#include <windows.h>

#include <string_view>

#include "platform/framework/settings_sources.h"
#include "platform/framework/win32/ansi_text.h"

namespace vexlor::framework {

std::map<std::string, std::string> ProcessEnvironment() {
    std::map<std::string, std::string> environment;
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) {
        return environment;
    }
    // name=value entries, each ended by a zero, the block by an empty entry; names that start with
    // '=' are the shell's per-drive folders.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wstring_view(entry).size() + 1) {
        const std::wstring_view text(entry);
        // The search starts at 1 to step over an equals sign that opens a name. The first one
        // after that splits the entry: A=b=c gives A and b=c.
        const auto equals = text.find(L'=', 1);
        if (equals != std::wstring_view::npos && text.front() != L'=') {
            environment[AnsiFromWideLossy(text.substr(0, equals))] = AnsiFromWideLossy(text.substr(equals + 1));
        }
    }
    FreeEnvironmentStringsW(block);
    return environment;
}

std::string UserConfigPath(const std::map<std::string, std::string>& environment, const std::string& applicationName) {
    // The map compares names by case, so only the exact spelling APPDATA is found. A missing or
    // empty value gives an empty path.
    const auto appData = environment.find("APPDATA");
    if (appData == environment.end() || appData->second.empty()) {
        return {};
    }
    return appData->second + "\\" + applicationName + "\\" + LowerCaseName(applicationName) + ".conf";
}

}  // namespace vexlor::framework
