/*
 * Keeps the program's texts in a constant table and finds one by its number with a binary search.
 * The search relies on the table's order, which is checked at compile time, so a misplaced entry
 * stops the build.
 */
#include "resources/string_table.h"

#include <algorithm>
#include <stdexcept>

namespace {

struct StringResource {
    StringId id;
    const char* text;
};

// In ascending order of number.
constexpr StringResource kStrings[] = {
    {StringId::DetailedInformation, "Detailed Information :-\n"},
    {StringId::RecordExists, "Unable to add \"%1\" to the database, record already exists."},
    {StringId::OdbcInfoTableContext, "Access ODBCINFO table"},
    {StringId::OdbcConnectFailed, "Error connecting to ODBC data source '%s'."},
    {StringId::NotATrelvoDatabase,
     "Failed to open database [%s].\n\nThis could be due to one of the following reasons:\n\n"
     "1. The Access file is not a Trelvo database.\n"
     "2. The Access file is a Trelvo database created with a version of Trelvo before 4.5.0.\n\n"
     "If you want to use an Access database created with a version of Trelvo before 4.5.0,\n"
     "use the Database Maintenance program to upgrade the database.\n\n"
     "Please refer to the documentation for operation of the Database Maintenance program.\n\nError"},
    {StringId::OdbcConnectError, "Error connecting to ODBC data source '%s'\n\nError Code %d, %s\n%s"},
    {StringId::DataSourceProblemCaption, "Data Source Problem"},
    {StringId::SchemaFileUnreadable, "The schema file '%s' named in the database cannot be read: %s."},
};

// Equal neighbours count as sorted; of two entries with one number, LoadString would return the
// first.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringResource& a, const StringResource& b) { return a.id < b.id; }),
              "the string table is kept in ascending order of number");

}  // namespace

std::string LoadString(StringId id) {
    const auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                        [](const StringResource& entry, StringId wanted) { return entry.id < wanted; });
    // lower_bound gives the first entry not below the wanted number: 15264 would land on 15266,
    // hence the comparison. The end must be tested first, as it cannot be read.
    if (found == std::end(kStrings) || found->id != id) {
        throw std::logic_error("no string resource " + std::to_string(static_cast<unsigned>(id)));
    }
    // Placeholders such as %1 and %s are returned unfilled.
    return found->text;
}
