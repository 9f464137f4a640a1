#pragma once

#include <string>

namespace vexlor::app {

// The report of a database the user chose in the file chooser, by default: the database's name with
// ".txt", in the user's Documents folder on Windows and beside the database on Linux.
std::string ReportPathForChosenDatabase(const std::string& databasePath);

}  // namespace vexlor::app
