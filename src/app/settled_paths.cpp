/*
 * Settles which database a run reads and which report it writes. SettleRunPaths fills both through
 * SettledPath and changes them only after the user has picked another database.
 */
#include "app/settled_paths.h"

#include "app/chosen_report_path.h"
#include "app/program_settings.h"
#include "platform/framework/file_identity.h"
#include "platform/framework/front_end.h"
#include "platform/framework/installation_paths.h"

namespace vexlor::app {

using framework::FileChoice;
using framework::FileIdentity;
using framework::FrontEnd;
using framework::InstalledPath;

std::string SettledPath(const std::string& commandLineValue, const std::string& setting, const char* builtInPath) {
    if (!commandLineValue.empty()) {
        return commandLineValue;
    }
    if (!setting.empty()) {
        return setting;
    }
    return InstalledPath(builtInPath);
}

std::optional<RunPaths> SettleRunPaths(const std::string& databaseArgument, const std::string& reportArgument,
                                       const Settings& settings, FrontEnd* chooser) {
    RunPaths paths{SettledPath(databaseArgument, settings.database, kDefaultDatabasePath),
                   SettledPath(reportArgument, settings.report, kDefaultReportPath)};
    // A database named on the command line is kept even when it is missing. One from the settings
    // is not: if its file does not exist, the chooser is offered.
    if (chooser == nullptr || !databaseArgument.empty() || FileIdentity::OfPath(paths.database).Exists()) {
        return paths;
    }
    const FileChoice choice = chooser->ChooseDatabaseFile();
    switch (choice.outcome) {
    case FileChoice::Outcome::NotOffered:
        return paths;
    case FileChoice::Outcome::Cancelled:
        return std::nullopt;
    case FileChoice::Outcome::Chosen:
        break;
    }
    paths.database = choice.path;
    // Only the built-in report path gives way to the chosen database; a path from the command line
    // or the settings stays.
    if (reportArgument.empty() && settings.report.empty()) {
        paths.report = ReportPathForChosenDatabase(choice.path);
    }
    return paths;
}

}  // namespace vexlor::app
