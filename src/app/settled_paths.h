#pragma once

#include <optional>
#include <string>

namespace vexlor::framework {
class FrontEnd;
}  // namespace vexlor::framework

namespace vexlor::app {

struct Settings;

// The built-in paths of a Trelvo installation on Windows, used when neither the command line nor a setting gives one.
inline constexpr const char* kDefaultDatabasePath = "C:\\Program Files\\Morvane\\Trelvo\\Data\\Trelvo.mdb";
inline constexpr const char* kDefaultReportPath = "C:\\Vexlor.txt";

// The command line's value when it is not empty, else the setting's, else the built-in path where this system keeps
// it (on Linux under the Wine drive).
std::string SettledPath(const std::string& commandLineValue, const std::string& setting, const char* builtInPath);

// The database and the report a run scans and writes.
struct RunPaths {
    std::string database;
    std::string report;
};

// The settled paths of a run. Without a database on the command line and with the default one missing,
// the chooser's front end offers its file chooser if it has one (chooser null: none is offered): the
// chosen database, and its report by default where ReportPathForChosenDatabase puts it
// (chosen_report_path.h). None when the user cancelled the chooser.
std::optional<RunPaths> SettleRunPaths(const std::string& databaseArgument, const std::string& reportArgument,
                                       const Settings& settings, framework::FrontEnd* chooser);

}  // namespace vexlor::app
