/*
 * Checks which statements the SQL parser takes, what it makes of them and how it refuses the rest.
 * Accepted statements go through Parse, and the fields of the returned SelectStatement are
 * compared with the expected names, conditions and literals. Refused ones stand in a table of
 * statements and error codes, which one parameterized test runs through ErrorCode. The tokenizer
 * is also called directly, because it reports bad input as a token where Parse throws an
 * EngineError. No database is opened, so table and column names need not exist.
 */
#include "platform/dao/sql/sql_parser.h"

#include <gtest/gtest.h>

#include "platform/dao/core/engine_error.h"
#include "platform/dao/sql/sql_lexer.h"
#include "support/scan_queries.h"

namespace {

using vexlor::dao::sql::Operand;
using vexlor::dao::sql::Parse;
using vexlor::dao::sql::SelectStatement;

using dao_test::kAliasQuery;
using dao_test::kCountQuery;
using dao_test::kScriptsQuery;

// Turns the outcome of Parse into a number: the code of the EngineError thrown, or 0 when the
// statement parses. No expected code in the table below is 0, so a statement accepted by mistake
// fails its case.
int ErrorCode(const std::string& sql) {
    try {
        Parse(sql);
    } catch (const vexlor::dao::EngineError& error) {
        return error.code;
    }
    return 0;
}

TEST(SqlParser, ReadsTheAliasQuery) {
    const SelectStatement statement = Parse(kAliasQuery);
    ASSERT_EQ(statement.parameters, std::vector<std::string>{"PARAM0"});
    ASSERT_EQ(statement.items.size(), 1u);
    EXPECT_EQ(statement.items[0].value.name.name, "MODULE");
    EXPECT_EQ(statement.table, "ZV_MAP_ATTACH_ALIAS");
    ASSERT_EQ(statement.where.size(), 1u);
    EXPECT_EQ(statement.where[0].left.name.name, "ATTACH_NAME");
    // The parameter stands in the condition under its plain name, read from the same field as a
    // column's; the match with the parameters list is by that name.
    EXPECT_EQ(statement.where[0].right.name.name, "PARAM0");
}

TEST(SqlParser, ReadsTheCountQuery) {
    const SelectStatement statement = Parse(kCountQuery);
    ASSERT_EQ(statement.items.size(), 1u);
    EXPECT_TRUE(statement.items[0].countAll);
    EXPECT_EQ(statement.items[0].alias, "COUNT");
    EXPECT_EQ(statement.table, "ZV_SCRIPT");
    EXPECT_EQ(statement.joinedTable, "ZV_SCRIPT_SOURCE");
    ASSERT_EQ(statement.joinConditions.size(), 2u);
    EXPECT_EQ(statement.joinConditions[1].left.name.Spelling(), "ZV_SCRIPT.CURRENT_VERSION");
    EXPECT_EQ(statement.joinConditions[1].right.name.Spelling(), "ZV_SCRIPT_SOURCE.ZV_VERSION");
}

TEST(SqlParser, ReadsTheScriptsQuery) {
    const SelectStatement statement = Parse(kScriptsQuery);
    ASSERT_EQ(statement.items.size(), 3u);
    EXPECT_EQ(statement.items[2].value.name.Spelling(), "ZV_SCRIPT_SOURCE.SOURCE_CODE");
    EXPECT_EQ(statement.items[2].alias, "SOURCE_CODE");
    ASSERT_EQ(statement.order.size(), 1u);
    EXPECT_EQ(statement.order[0].column.Spelling(), "ZV_SCRIPT.ZV_NAME");
    EXPECT_FALSE(statement.order[0].descending);
}

// A table name alone counts as a whole statement. Blanks around it and a closing semicolon are
// allowed, and brackets let a name contain a blank, but are not part of the stored name.
TEST(SqlParser, ReadsBareAndBracketedTableNames) {
    for (const char* sql : {"[ODBCINFO]", "ZV_DTLSYSTEM", "ZV_DTLSYSTEM;", " [A table] "}) {
        const SelectStatement statement = Parse(sql);
        EXPECT_TRUE(statement.tableNameOnly) << sql;
    }
    EXPECT_EQ(Parse("[ODBCINFO]").table, "ODBCINFO");
    EXPECT_EQ(Parse(" [A table] ").table, "A table");
}

// Keywords are taken in lower case, a Text parameter may state a length, and parentheses may
// enclose one condition or the whole clause. Conditions joined by "and" become a flat list: "(x =
// a and b = 'z')" gives two entries, the second with the text z on its right.
TEST(SqlParser, ReadsTheGeneralForms) {
    const SelectStatement statement = Parse(
        "parameters a text, [b] Text(50); select t.x as [y] from t inner join [u] "
        "on (t.k = u.k) and (t.j = u.j) where (x = a and b = 'z') order by t.x desc, [u].[v] asc");
    EXPECT_EQ(statement.parameters, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(statement.items[0].alias, "y");
    EXPECT_TRUE(Parse("SELECT * FROM t").selectAll);
    ASSERT_EQ(statement.joinConditions.size(), 2u);
    ASSERT_EQ(statement.where.size(), 2u);
    EXPECT_EQ(statement.where[1].right.kind, Operand::Kind::Text);
    EXPECT_EQ(statement.where[1].right.text, "z");
    ASSERT_EQ(statement.order.size(), 2u);
    EXPECT_TRUE(statement.order[0].descending);
    EXPECT_EQ(statement.order[1].column.Spelling(), "u.v");
}

TEST(SqlParser, ReadsLiterals) {
    // A quote doubled inside a literal of the same quote stands for one, so 'it''s' yields it's.
    // The minus sign belongs to the number.
    const SelectStatement statement = Parse("SELECT 'it''s' AS a, \"say \"\"hi\"\"\" AS b, -7 AS c FROM t");
    ASSERT_EQ(statement.items.size(), 3u);
    EXPECT_EQ(statement.items[0].value.text, "it's");
    EXPECT_EQ(statement.items[1].value.text, "say \"hi\"");
    EXPECT_EQ(statement.items[2].value.number, -7);
}

TEST(SqlParser, TokenizesWithoutThrowing) {
    const auto tokens = vexlor::dao::sql::Tokenize("SELECT [a b].c, 'x' FROM t WHERE #");
    EXPECT_EQ(tokens[1].kind, vexlor::dao::sql::TokenKind::Bracket);
    EXPECT_EQ(tokens[1].text, "a b");
    EXPECT_EQ(tokens.back().kind, vexlor::dao::sql::TokenKind::End);
    // An unclosed bracket becomes a Broken token instead of an exception; the same mistake given
    // to Parse in "SELECT [a FROM t" must raise 3141.
    EXPECT_EQ(vexlor::dao::sql::Tokenize("[open").front().kind, vexlor::dao::sql::TokenKind::Broken);
}

struct BadStatement {
    const char* sql;
    int code;
};

// Test names and failure messages show the statement, not the struct's bytes (a pointer among them).
void PrintTo(const BadStatement& statement, std::ostream* out) {
    *out << statement.code << " for [" << statement.sql << "]";
}

class SqlParserErrors : public testing::TestWithParam<BadStatement> {};

TEST_P(SqlParserErrors, RaisesTheEnginesSyntaxError) {
    EXPECT_EQ(ErrorCode(GetParam().sql), GetParam().code) << GetParam().sql;
}

// The code depends on the clause where reading stops, not on the kind of mistake. GROUP BY after
// the table name gives 3131, as a second table there does, while a stray word after DESC gives
// 3138 and text after the semicolon 3142. 99999999999 is refused because it exceeds 32 bits.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheSubset, SqlParserErrors,
    testing::Values(
        BadStatement{"", 3129}, BadStatement{"DELETE FROM t", 3129}, BadStatement{"UPDATE t SET a = 1", 3129},
        BadStatement{"PARAMETERS p LONG; SELECT a FROM t", 3141},
        BadStatement{"PARAMETERS p TEXT SELECT a FROM t", 3141}, BadStatement{"PARAMETERS p TEXT; [t]", 3129},
        BadStatement{"SELECT FROM t", 3141}, BadStatement{"SELECT a, FROM t", 3141},
        BadStatement{"SELECT a b FROM t", 3141}, BadStatement{"SELECT DISTINCT a FROM t", 3141},
        BadStatement{"SELECT COUNT(a) FROM t", 3141}, BadStatement{"SELECT a FROM", 3131},
        BadStatement{"SELECT a FROM t, u", 3131}, BadStatement{"SELECT a FROM t LEFT JOIN u ON t.a = u.a", 3131},
        BadStatement{"SELECT a FROM t INNER u ON t.a = u.a", 3135}, BadStatement{"SELECT a FROM t INNER JOIN u", 3135},
        BadStatement{"SELECT a FROM t INNER JOIN u ON t.a < u.a", 3135},
        BadStatement{"SELECT a FROM t WHERE a = 1 OR b = 2", 3145},
        BadStatement{"SELECT a FROM t WHERE a LIKE 'x'", 3145}, BadStatement{"SELECT a FROM t WHERE (a = 1", 3145},
        BadStatement{"SELECT a FROM t WHERE a = 99999999999", 3145}, BadStatement{"SELECT a FROM t GROUP BY a", 3131},
        BadStatement{"SELECT a FROM t ORDER a", 3138}, BadStatement{"SELECT a FROM t ORDER BY a DESC b", 3138},
        BadStatement{"SELECT a FROM t; SELECT b FROM u", 3142}, BadStatement{"[t] [u]", 3142},
        BadStatement{"SELECT [a FROM t", 3141}, BadStatement{"SELECT 'a FROM t", 3141},
        BadStatement{"SELECT [] FROM t", 3141}, BadStatement{"SELECT a.b.c FROM t", 3141},
        BadStatement{"SELECT select FROM t", 3141}));

TEST(SqlParser, NamesWhereTheErrorIs) {
    try {
        Parse("SELECT a FROM t WHERE a = 1 OR b = 2");
        // Reached only if Parse accepts the statement; without it the test would pass with nothing
        // checked.
        FAIL();
    } catch (const vexlor::dao::EngineError& error) {
        // The condition "a = 1" is complete, so the word named is the first one that cannot follow
        // it, OR.
        EXPECT_EQ(error.description, "Syntax error in WHERE clause near 'OR'.");
    }
}

}  // namespace
