/*
 * Checks whole-name matching of keywords against a tab-framed list, in a single table of cases.
 */
#include "scanner/suspect_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexlor::scanner;

namespace {

struct MatchCase {
    const char* name;
    std::string list;
    std::string keyword;
    bool expected;
};

TEST(SuspectMatcherTest, MatchesTabFramedUpperCasedKeywords) {
    const std::string defaults = "\tCOMBOBOX\tCOMBOTEXT\tLISTBOX\t";
    // The tabs on both sides of a name are what rule out partial hits: 64 letters X occur within
    // the listed 70, but not between two tabs. The \xDF literals are split because a following E
    // or e would be read as a further hex digit; that byte itself must come through upper-casing
    // unchanged.
    const std::vector<MatchCase> cases = {
        {"first name", defaults, "ComboBox", true},
        {"middle name", defaults, "combotext", true},
        {"last name", defaults, "LISTBOX", true},
        {"longer keyword", defaults, "ComboBox2", false},
        {"prefix of a name", defaults, "Combo", false},
        {"part of a name", defaults, "BOX", false},
        {"other keyword of a name's length", defaults, "Checkbox", false},
        {"no leading tab", "COMBOBOX\t", "ComboBox", false},
        {"no trailing tab", "\tCOMBOBOX", "ComboBox", false},
        {"empty list", "", "ComboBox", false},
        {"names around an empty one", "\tA\t\tB_2\t", "b_2", true},
        {"lower case in the list never matches", "\tcombobox\t", "combobox", false},
        {"only a-z are upper-cased",
         "\tSTRA\xDF"
         "E\t",
         "stra\xDF"
         "e",
         true},
        {"name of 63 characters", "\t" + std::string(63, 'X') + "\t", std::string(63, 'x'), true},
        {"name of 70 characters", "\t" + std::string(70, 'X') + "\t", std::string(70, 'x'), true},
        {"long keyword, other long name", "\t" + std::string(70, 'X') + "\t", std::string(64, 'x'), false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SuspectMatcher matcher(c.list);
        EXPECT_EQ(matcher.Matches(c.keyword), c.expected);
        // Asking the same matcher again would expose an answer that depends on state left by the
        // first call.
        EXPECT_EQ(matcher.Matches(c.keyword), c.expected) << "asked a second time";
    }
}

}  // namespace
