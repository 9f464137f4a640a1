// The queries of the scan run on databases written by our writer, in both formats.
#include <gtest/gtest.h>

#include "platform/dao/dao_querydef.h"
#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

using dao_test::kAliasQuery;
using dao_test::kCountQuery;
using dao_test::kScriptsQuery;
using Rows = std::vector<std::vector<std::string>>;

// Fixture for the parameterised tests below: each body runs once per file format and gets its
// builder for that format from the base class.
class ScanQueries : public dao_test::FormatTest {
protected:
    // VT_BSTRT makes an ANSI string variant, the kind these tests pass for the query's TEXT
    // parameter.
    COleVariant Text(const std::string& text) { return COleVariant(text, VT_BSTRT); }
};

// Opens the parameter query once, then keeps the same recordset and re-runs it with a new name for
// each lookup.
TEST_P(ScanQueries, AliasLookupMatchesWithoutRegardToCase) {
    auto builder = Builder();
    builder.AddAlias(std::string("Main Window"), std::string("IEXPLORE.EXE"))
        .AddAlias(std::string("Editor"), std::string("NOTEPAD.EXE"))
        .AddAlias(std::string("Twice"), std::string("IE4.EXE"))
        .AddAlias(std::string("twice"), std::string("IEXPLORE.EXE"));
    // Declared before the query and the recordset, which take its address: destruction runs in
    // reverse, so the database outlives both.
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoQueryDef query(&database);
    query.Create("", kAliasQuery);
    // The parameter needs some value before Open, or Open fails with error 3061. No alias has an
    // empty name, so the recordset starts out empty.
    query.SetParamValue("PARAM0", Text(""));
    CDaoRecordset aliases(&database);
    aliases.Open(&query, dbOpenSnapshot, dbReadOnly);
    EXPECT_TRUE(aliases.IsEOF());
    EXPECT_EQ(aliases.GetRecordCount(), 0);

    // The module field is compared just for lookups with a record count of 1; the others leave it
    // empty.
    struct Lookup {
        const char* attachName;
        long recordCount;
        const char* module;
    };
    // A trailing space or a mere prefix must not match. TWICE has to stay last, because the checks
    // after the loop continue from its first row. Its count is 1 although two rows match, since
    // the second has not been reached yet.
    for (const Lookup& lookup : {Lookup{"main window", 1, "IEXPLORE.EXE"}, Lookup{"MAIN WINDOW", 1, "IEXPLORE.EXE"},
                                 Lookup{"Main Window ", 0, ""}, Lookup{"Editor", 1, "NOTEPAD.EXE"},
                                 Lookup{"Nowhere", 0, ""}, Lookup{"Main", 0, ""}, Lookup{"TWICE", 1, "IE4.EXE"}}) {
        // The new value is set on the open recordset, not on the query, and takes effect with
        // Requery.
        aliases.SetParamValue("PARAM0", Text(lookup.attachName));
        aliases.Requery();
        EXPECT_EQ(aliases.GetRecordCount(), lookup.recordCount) << lookup.attachName;
        if (lookup.recordCount == 1) {
            COleVariant module;
            aliases.GetFieldValue("[MODULE]", module);
            module.ChangeType(VT_BSTR);
            EXPECT_EQ(module.Text(), lookup.module) << lookup.attachName;
        } else {
            EXPECT_TRUE(aliases.IsEOF());
        }
    }
    // Both "Twice" rows match; the count grows as the rows are reached.
    aliases.MoveNext();
    EXPECT_EQ(aliases.GetRecordCount(), 2);
    EXPECT_EQ(dao_test::FieldText(aliases, "MODULE"), "IEXPLORE.EXE");
    aliases.MoveNext();
    EXPECT_TRUE(aliases.IsEOF());
    // Running past the last row leaves the count at 2.
    EXPECT_EQ(aliases.GetRecordCount(), 2);
}

// The missing parameter is reported by Open; Create accepts the query without it.
TEST_P(ScanQueries, AliasLookupNeedsItsParameter) {
    auto builder = Builder();
    builder.AddAlias(std::string("a"), std::string("b"));
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoQueryDef query(&database);
    query.Create("", kAliasQuery);
    CDaoRecordset aliases(&database);
    const CDaoException error = dao_test::ExceptionOf([&] { aliases.Open(&query, dbOpenSnapshot, dbReadOnly); });
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3061);
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "Too few parameters. Expected 1.");
    // The failed Open leaves the recordset closed, so the same object can be opened again below
    // once the parameter is set.
    EXPECT_FALSE(aliases.IsOpen());
    // A Null parameter is a value: it matches nothing.
    query.SetParamValue("[PARAM0]", COleVariant::Null());
    aliases.Open(&query, dbOpenSnapshot, dbReadOnly);
    EXPECT_TRUE(aliases.IsEOF());
}

// Unlike a missing parameter, a missing table is already reported by Create, and the query stays
// closed.
TEST_P(ScanQueries, AliasLookupFailsWithoutTheAliasTable) {
    auto builder = Builder();
    builder.AddScriptWithSource("a", "b");
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoQueryDef query(&database);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { query.Create("", kAliasQuery); }), 3078);
    EXPECT_FALSE(query.IsOpen());
}

TEST_P(ScanQueries, CountAndScriptsQueryReadTheCurrentVersions) {
    auto builder = Builder();
    // Six scripts, of which four join. For zeta version 2 is current, so the old source is passed
    // over; orphan wants version 3 but has a source for version 1; the Null names do not join, as
    // Null equals nothing. The gamma row counts although its source is Null.
    builder.AddScript(std::string("zeta"), 2)
        .AddScriptSource(std::string("zeta"), 1, std::string("old zeta"))
        .AddScriptSource(std::string("zeta"), 2, std::string("new zeta"))
        .AddScript(std::string("Alpha"), 1)
        .AddScriptSource(std::string("Alpha"), 1, std::string("alpha source"))
        .AddScript(std::string("orphan"), 3)
        .AddScriptSource(std::string("orphan"), 1, std::string("not current"))
        .AddScript(std::monostate{}, 1)
        .AddScriptSource(std::monostate{}, 1, std::string("no name"))
        .AddScript(std::string("beta"), 1)
        .AddScriptSource(std::string("BETA"), 1, std::string(""))
        .AddScript(std::string("gamma"), 1)
        .AddScriptSource(std::string("gamma"), 1, std::monostate{});
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    EXPECT_EQ(dao_test::ReadRows(database, kCountQuery, {"[COUNT]"}), (Rows{{"4"}}));
    // The name is taken from ZV_SCRIPT, hence beta and not BETA. The empty source and the Null
    // source must stay distinguishable.
    EXPECT_EQ(
        dao_test::ReadRows(database, kScriptsQuery, {"[ZV_NAME]", "[ZV_VERSION]", "[SOURCE_CODE]"}),
        (Rows{{"Alpha", "1", "alpha source"}, {"beta", "1", ""}, {"gamma", "1", "<Null>"}, {"zeta", "2", "new zeta"}}));
}

// With both tables present but empty, the count query still gives one row holding 0, while the
// scripts query gives none.
TEST_P(ScanQueries, CountIsALongAndEmptyTablesCountZero) {
    auto builder = Builder();
    builder.WithScriptTables();
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoRecordset count(&database);
    count.Open(dbOpenSnapshot, kCountQuery, dbReadOnly);
    COleVariant value = count.GetFieldValue("[COUNT]");
    // Checked before ChangeType, which would hide a different original type.
    EXPECT_EQ(value.vt(), VT_I4);
    value.ChangeType(VT_I4);
    EXPECT_EQ(value.Long(), 0);
    EXPECT_TRUE(dao_test::ReadRows(database, kScriptsQuery, {"ZV_NAME"}).empty());
}

// Names come in the General sort order of the file's version: digits before letters, accents beside
// their letters, case not at all; Jet4 counts the hyphen only after the letters.
TEST_P(ScanQueries, ScriptsComeInTheEnginesTextOrder) {
    auto builder = Builder();
    for (const char* name : {"b", "a_z", "Zoo", "\xE9t\xE9", "a-z", "10", "9", "Ab", "a", "\xC0 la"}) {
        builder.AddScriptWithSource(name, name);
    }
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    std::vector<std::string> names;
    for (const auto& row : dao_test::ReadRows(database, kScriptsQuery, {"ZV_NAME"})) {
        names.push_back(row[0]);
    }
    // 10 precedes 9 because names compare as text. In Jet4 a-z is placed like az, so it follows
    // Ab; in Jet3 the hyphen takes part at once and puts it before a_z.
    EXPECT_EQ(names,
              GetParam() == vexlor::mkmdb::JetVersion::Jet3
                  ? (std::vector<std::string>{"10", "9", "a", "\xC0 la", "a-z", "a_z", "Ab", "b", "\xE9t\xE9", "Zoo"})
                  : (std::vector<std::string>{"10", "9", "a", "\xC0 la", "a_z", "Ab", "a-z", "b", "\xE9t\xE9", "Zoo"}));
}

// Names equal in the sort order join: case does not count, and ß is ss.
TEST_P(ScanQueries, ScriptTablesJoinOnNamesEqualInTheSortOrder) {
    // The literal is split after \xDF because the following e is a hex digit and would be read as
    // part of the escape.
    auto builder = Builder();
    builder
        .AddScript(std::string("Stra\xDF"
                               "e"),
                   1)
        .AddScriptSource(std::string("STRASSE"), 1, std::string("street"))
        .AddScript(std::string("main"), 1)
        .AddScriptSource(std::string("Main"), 1, std::string("main source"))
        .AddScript(std::string("Pre-Check"), 1)
        .AddScriptSource(std::string("PreCheck"), 1, std::string("no hyphen"));
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    // Pre-Check and PreCheck stay unjoined in both formats: a hyphen may weigh little in the
    // order, but it still makes names unequal.
    EXPECT_EQ(dao_test::ReadRows(database, kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"}), (Rows{{"main", "main source"},
                                                                                             {"Stra\xDF"
                                                                                              "e",
                                                                                              "street"}}));
}

// Texts equal but for case keep their upper-case form first, then the order they were read in.
TEST_P(ScanQueries, EqualTextsAreOrderedByTheirBytesThenStably) {
    vexlor::mkmdb::Table names{
        "NAMES", {{"NAME", vexlor::mkmdb::ColumnType::Text}, {"N", vexlor::mkmdb::ColumnType::Long}}, {}};
    // N records the insertion position, 1 to 8, which tells rows with identical names apart in the
    // results.
    int row = 0;
    for (const char* name : {"b", "B", "\xE9t\xE9", "a", "\xC9T\xC9", "A", "b", "a"}) {
        names.rows.push_back({std::string(name), ++row});
    }
    auto builder = Builder();
    builder.AddTable(names);
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    // A (6) comes before a (4, 8) though it was inserted later, as its byte is lower; the two a
    // rows keep their reading order.
    EXPECT_EQ(dao_test::ReadRows(database, "SELECT NAME, N FROM NAMES ORDER BY NAME", {"NAME", "N"}),
              (Rows{{"A", "6"},
                    {"a", "4"},
                    {"a", "8"},
                    {"B", "2"},
                    {"b", "1"},
                    {"b", "7"},
                    {"\xC9T\xC9", "5"},
                    {"\xE9t\xE9", "3"}}));
    // DESC also reverses the case order, so b precedes B, but identical names still follow N
    // upwards: 1, 7, then 2.
    EXPECT_EQ(dao_test::ReadRows(database, "SELECT N FROM NAMES ORDER BY NAME DESC, N ASC", {"N"}),
              (Rows{{"3"}, {"5"}, {"1"}, {"7"}, {"2"}, {"4"}, {"8"}, {"6"}}));
}

TEST_P(ScanQueries, MemoValuesOfSeveralMegabytesAreReadWhole) {
    std::string large;
    // The running number makes each line different, so a lost, repeated or misplaced piece of the
    // memo changes the text.
    for (int line = 0; large.size() < 3 * 1024 * 1024; ++line) {
        large += "Line " + std::to_string(line) + ": Attach \"~IEXPLORE.EXE~Main\" \xE9\xE8\r\n";
    }
    auto builder = Builder();
    builder.AddScriptWithSource("large", large).AddScriptWithSource("small", "x");
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoRecordset scripts(&database);
    scripts.Open(dbOpenSnapshot, kScriptsQuery, dbReadOnly);
    // The row named large sorts before small, so it is the current one after Open.
    COleVariant source = scripts.GetFieldValue("[SOURCE_CODE]");
    source.ChangeType(VT_BSTR);
    EXPECT_EQ(source.Text().size(), large.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of over three million
    // characters.
    EXPECT_TRUE(source.Text() == large);
    scripts.MoveNext();
    // The short memo after the large one must come back with its own text.
    EXPECT_EQ(dao_test::FieldText(scripts, "SOURCE_CODE"), "x");
}

TEST_P(ScanQueries, NullAndEmptyTextsDiffer) {
    auto builder = Builder();
    builder.AddAlias(std::string("null module"), std::monostate{}).AddAlias(std::string("empty module"), std::string());
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    EXPECT_EQ(dao_test::ReadRows(database, "SELECT * FROM ZV_MAP_ATTACH_ALIAS", {"ATTACH_NAME", "MODULE"}),
              (Rows{{"null module", "<Null>"}, {"empty module", ""}}));
    CDaoRecordset aliases(&database);
    aliases.Open(dbOpenSnapshot, "SELECT MODULE FROM ZV_MAP_ATTACH_ALIAS", dbReadOnly);
    COleVariant module = aliases.GetFieldValue("MODULE");
    EXPECT_TRUE(module.IsNull());
    // Converting Null to a string raises an error instead of yielding an empty text, so callers
    // have to test IsNull first.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { module.ChangeType(VT_BSTR); }), 3162);
}

// Supplies the formats as test parameters; without an instantiation GoogleTest would not run the
// bodies above.
DAO_INSTANTIATE_FOR_FORMATS(ScanQueries);

}  // namespace
