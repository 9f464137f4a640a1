#include "resources/string_table.h"

namespace {

constexpr StringResource kStrings[] = {
    {15210, "Detailed Information :-\n"},
    {15226, "Unable to add \"%1\" to the database, record already exists."},
    {15263, "Access ODBCINFO table"},
    {15266, "Error connecting to ODBC data source '%s'."},
    {15270,
     "Failed to open database [%s].\n\nThis could be due to one of the following reasons:\n\n"
     "1. The Access file is not a Trelvo database.\n"
     "2. The Access file is a Trelvo database created with a version of Trelvo before 4.5.0.\n\n"
     "If you want to use an Access database created with a version of Trelvo before 4.5.0,\n"
     "use the Database Maintenance program to upgrade the database.\n\n"
     "Please refer to the documentation for operation of the Database Maintenance program.\n\nError"},
    {15272, "Error connecting to ODBC data source '%s'\n\nError Code %d, %s\n%s"},
    {15285, "Data Source Problem"},
};

}  // namespace

std::span<const StringResource> StringTable() {
    return kStrings;
}
