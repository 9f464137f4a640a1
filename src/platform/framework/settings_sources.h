#pragma once

#include <map>
#include <string>

// Where the settings come from on this platform.

// The process environment, name to value.
std::map<std::string, std::string> ProcessEnvironment();
// The user's config file: $XDG_CONFIG_HOME/vexlor/vexlor.conf (else ~/.config/...) on Linux,
// %APPDATA%\Vexlor\vexlor.conf on Windows; empty when the environment names no such folder.
std::string UserConfigPath(const std::map<std::string, std::string>& environment);
