#pragma once

// The resources (resources/): the string table and the progress dialog's template, filled into the
// framework's data types. They may use only the framework; the database and ui layers show them.

#include <string>

// The numbers of the program's string resources. None stands for "no string" where a number is optional.
enum class StringId : unsigned {
    None = 0,
    DetailedInformation = 15210,
    RecordExists = 15226,
    OdbcInfoTableContext = 15263,
    OdbcConnectFailed = 15266,
    NotATrelvoDatabase = 15270,
    OdbcConnectError = 15272,
    DataSourceProblemCaption = 15285,
    SchemaFileUnreadable = 15286,
};

// The text of a string resource. Asking for a number the table does not hold (None included) is a
// programming error and throws std::logic_error.
std::string LoadString(StringId id);
