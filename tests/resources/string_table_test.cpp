/*
 * Checks that LoadString returns the right text for a message number and refuses numbers it does
 * not know. The texts come back with their placeholders unfilled, since filling them is left to
 * the caller.
 */
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StringTable, HoldsTheMessagesByNumber) {
    EXPECT_EQ(LoadString(StringId::DetailedInformation), "Detailed Information :-\n");
    EXPECT_EQ(LoadString(StringId::OdbcInfoTableContext), "Access ODBCINFO table");
    EXPECT_EQ(LoadString(StringId::OdbcConnectFailed), "Error connecting to ODBC data source '%s'.");
    EXPECT_EQ(LoadString(StringId::OdbcConnectError),
              "Error connecting to ODBC data source '%s'\n\nError Code %d, %s\n%s");
    EXPECT_EQ(LoadString(StringId::DataSourceProblemCaption), "Data Source Problem");
    EXPECT_EQ(LoadString(StringId::SchemaFileUnreadable),
              "The schema file '%s' named in the database cannot be read: %s.");
    EXPECT_EQ(LoadString(StringId::RecordExists), "Unable to add \"%1\" to the database, record already exists.");
    // This message is long, so only its start and its end are compared; a change in the middle
    // goes unnoticed here.
    EXPECT_TRUE(LoadString(StringId::NotATrelvoDatabase)
                    .starts_with("Failed to open database [%s].\n\nThis could be due to one of the following "
                                 "reasons:\n\n1. The Access"));
    EXPECT_TRUE(LoadString(StringId::NotATrelvoDatabase).ends_with("Database Maintenance program.\n\nError"));
}

// A number without a message must throw and not yield an empty text, which a caller could show by
// mistake. None is treated like any other unknown number.
TEST(StringTable, AnUnknownNumberIsAProgrammingError) {
    EXPECT_THROW(LoadString(StringId::None), std::logic_error);
    EXPECT_THROW(LoadString(StringId{15211}), std::logic_error);
    EXPECT_THROW(LoadString(StringId{99999}), std::logic_error);
}

}  // namespace
