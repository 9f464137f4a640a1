#pragma once

#include <map>
#include <string>

namespace vexlor::framework {

// Where the settings come from on this platform.

// The process environment, name to value.
std::map<std::string, std::string> ProcessEnvironment();
// The user's config file of the application Name: $XDG_CONFIG_HOME/name/name.conf (else ~/.config/...) on
// Linux, %APPDATA%\Name\name.conf on Windows; empty when the environment names no such folder.
std::string UserConfigPath(const std::map<std::string, std::string>& environment, const std::string& applicationName);

// The name in lower case, as Linux names an application's files.
std::string LowerCaseName(const std::string& applicationName);

}  // namespace vexlor::framework
