#pragma once

#include <string>
#include <vector>

namespace vexlor::database {
struct ValidatedDatabase;
}  // namespace vexlor::database

namespace vexlor::app {

// A file that a report must never be written over, and the box text that refuses it: filled with the
// report path and this file's path.
struct ProtectedFile {
    std::string path;
    const char* refusalFormat;
};

// The files of a validated database that its report must not overwrite: the database file, every file
// its tables link to (or where a missing one would be looked for), the files of the data sources its
// links name and of the data source its configuration names, and the schema file.
std::vector<ProtectedFile> ProtectedFilesOf(const std::string& databasePath,
                                            const database::ValidatedDatabase& database);

}  // namespace vexlor::app
