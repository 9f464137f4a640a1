#pragma once

#include <string>

// The built-in paths of a Trelvo installation on Windows, used when neither the command line nor a setting gives one.
inline constexpr const char* kDefaultDatabasePath = "C:\\Program Files\\Morvane\\Trelvo\\Data\\Trelvo.mdb";
inline constexpr const char* kDefaultReportPath = "C:\\Vexlor.txt";

// The command line's value when it is not empty, else the setting's, else the built-in path where this system keeps
// it (on Linux under the Wine drive).
std::string SettledPath(const std::string& commandLineValue, const std::string& setting, const char* builtInPath);
