#include "decoding/connection_string.h"

#include <gtest/gtest.h>

using namespace vexlor::decoding;

namespace {

struct SplitCase {
    std::string connectionString;
    std::string connectOptions;
    std::string schemaName;
};

void PrintTo(const SplitCase& splitCase, std::ostream* out) {
    *out << '"' << splitCase.connectionString << '"';
}

class SplitConnectionStringTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitConnectionStringTest, GivesConnectOptionsAndSchemaName) {
    const ConnectionStringParts parts = SplitConnectionString(GetParam().connectionString);
    EXPECT_EQ(parts.connectOptions, GetParam().connectOptions);
    EXPECT_EQ(parts.schemaName, GetParam().schemaName);
}

const SplitCase kSplitCases[] = {
    {"A=1;SCH=S1", "A=1;", "S1"},
    // Attributes after the schema belong to neither value.
    {"A=1;SCH=S1;B=2", "A=1;", "S1"},
    {"A=1;sch=S1", "A=1;", "S1"},
    {"A=1;sCh=S1", "A=1;", "S1"},
    // Without a semicolon before SCH the search fails: the first attribute less four characters.
    {"SCH=S1;A=1", "SCH=S1;A=1", "S1"},
    {";SCH=S1", ";", "S1"},
    {"USR=abc;A=1", "USR=abc;A=1", "abc"},
    {"AB=1;C=2", "AB=1;C=2", ""},
    {"ABCDE;C=2", "ABCDE;C=2", "E"},
    {"A=1", "A=1", ""},
    {"", "", ""},
    // The first of several schema attributes counts.
    {"A=1;SCH=S1;SCH=S2", "A=1;", "S1"},
    {"A=1;SCH=", "A=1;", ""},
    // A zero character ends the string for every search.
    {std::string("A=1\0;SCH=S1", 11), "A=1", ""},
    {std::string("A=1;SCH=S1\0;B=2", 15), "A=1;", "S1"},
    {std::string("USR=abc\0;A=1", 12), "USR=abc", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitConnectionStringTest, testing::ValuesIn(kSplitCases));

}  // namespace
