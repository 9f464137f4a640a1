// Record sets: open types, default SQL and bound members, moving, counting, snapshots and closing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dao/dao_field_exchange.h"
#include "platform/dao/dao_querydef.h"
#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Record sets bound as the configuration classes bind theirs.
class OdbcInfoSet : public CDaoRecordset {
public:
    // The count equals the number of DFX calls in DoFieldExchange, here two. Whoever binds another
    // column must change the member, the DFX call and this number together.
    explicit OdbcInfoSet(CDaoDatabase* database) : CDaoRecordset(database) {
        m_nFields = 2;
        // Takes effect when a test opens with AFX_DAO_USE_DEFAULT_TYPE; an explicit type passed to
        // Open is used instead.
        m_nDefaultType = dbOpenSnapshot;
    }
    // Used when Open gets nullptr for its SQL. The brackets are deliberate here, as UserSet gives
    // its table name without them, so both spellings are covered.
    std::string GetDefaultSQL() override { return "[ODBCINFO]"; }
    void DoFieldExchange(CDaoFieldExchange* fieldExchange) override {
        // Must come before the DFX calls, because it sets the kind of field that the calls after
        // it describe.
        fieldExchange->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(fieldExchange, "[ODBCINFO]", m_ODBCINFO);
        DFX_Text(fieldExchange, "[DATA]", m_DATA);
    }

    std::string m_ODBCINFO;
    std::string m_DATA;
};

class UserSet : public CDaoRecordset {
public:
    explicit UserSet(CDaoDatabase* database) : CDaoRecordset(database) {
        m_nFields = 4;
        m_nDefaultType = dbOpenDynaset;
    }
    std::string GetDefaultSQL() override { return "ZV_DTLSYSTEM"; }
    void DoFieldExchange(CDaoFieldExchange* fieldExchange) override {
        fieldExchange->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Long(fieldExchange, "CS", m_CS);
        // The only 16-bit member: the column comes back as VT_I2, while CS comes back as VT_I4, so
        // this one needs DFX_Short and a std::int16_t.
        DFX_Short(fieldExchange, "SCHEMA_VERSION", m_SCHEMA_VERSION);
        DFX_Long(fieldExchange, "DPU", m_DPU);
        DFX_Long(fieldExchange, "RTU", m_RTU);
    }

    // The zero matters to BoundNumbersAreFilledFromABareTableName, which tells an unfilled member
    // from the stored 7 by it.
    std::int32_t m_CS = 0;
    std::int16_t m_SCHEMA_VERSION = 0;
    std::int32_t m_DPU = 0;
    std::int32_t m_RTU = 0;
};

class Recordsets : public dao_test::FormatTest {
protected:
    // Writes one file with three settings rows and one system row. The 300-character value is
    // longer than the 255 characters an Access Text column can hold, hence the Memo type, and the
    // third row holds a null. The system row's numbers are CS 7, SCHEMA_VERSION 450, DPU -1 and
    // RTU 123456.
    std::string WriteConfiguration() {
        auto builder = Builder();
        builder.WithOdbcInfoTable(vexlor::mkmdb::ColumnType::Memo)
            .AddOdbcInfo(std::string("ODBC CONNECTION"), std::string("Trelvo"))
            .AddOdbcInfo(std::string("SCHEMA FILE"), std::string(300, 's'))
            .AddOdbcInfo(std::string("EMPTY"), std::monostate{})
            .AddSystemRow(7, std::int32_t{450}, -1, 123456);
        return Write(builder);
    }
};

TEST_P(Recordsets, BoundTextMembersFollowTheCurrentRow) {
    CDaoDatabase database;
    database.Open(WriteConfiguration(), false, false, "");
    OdbcInfoSet settings(&database);
    // With the default type and no SQL, both come from the class: a snapshot of the table that
    // GetDefaultSQL names.
    settings.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
    ASSERT_FALSE(settings.IsEOF());
    settings.MoveFirst();
    std::vector<std::pair<std::string, std::string>> rows;
    while (!settings.IsEOF()) {
        // The members are copied out for each row, since they follow the current row and change
        // after MoveNext.
        rows.emplace_back(settings.m_ODBCINFO, settings.m_DATA);
        settings.MoveNext();
    }
    // The null DATA of the third row must neither end the walk early nor throw while it is bound
    // to a std::string.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"ODBC CONNECTION", "Trelvo"}, {"SCHEMA FILE", std::string(300, 's')}, {"EMPTY", ""}}));
    // The loop has left the set past its last row. Moving on from there, or reading a field there,
    // is the DAO error 3021, no current record.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { settings.MoveNext(); }), 3021);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { settings.GetFieldValue("DATA"); }), 3021);
    settings.Close();
    EXPECT_FALSE(settings.IsOpen());
}

TEST_P(Recordsets, BoundNumbersAreFilledFromABareTableName) {
    CDaoDatabase database;
    database.Open(WriteConfiguration(), false, false, "");
    UserSet system(&database);
    system.Open(dbOpenSnapshot, nullptr, 0);
    // This check has to stay above the IsEOF call. The members still hold their initial values
    // right after Open and are found filled once IsEOF has been asked, so swapping the two lines
    // would make the test fail.
    EXPECT_EQ(system.m_CS, 0) << "the open reads no row";
    ASSERT_FALSE(system.IsEOF());
    EXPECT_EQ(system.m_CS, 7);
    EXPECT_EQ(system.m_SCHEMA_VERSION, 450);
    EXPECT_EQ(system.m_DPU, -1);
    EXPECT_EQ(system.m_RTU, 123456);
    // Reading by name keeps the column's own width: VT_I2 for the 16-bit column, VT_I4 for the
    // Long one, with or without brackets in the name.
    COleVariant version = system.GetFieldValue("SCHEMA_VERSION");
    EXPECT_EQ(version.vt(), VT_I2);
    EXPECT_EQ(system.GetFieldValue("[CS]").vt(), VT_I4);
}

TEST_P(Recordsets, OpenTypesAndTheClassDefault) {
    CDaoDatabase database;
    database.Open(WriteConfiguration(), false, false, "");
    UserSet system(&database);
    // The same object is opened three times with no Close in between, so an Open on a set that is
    // already open has to succeed too.
    for (const int type : {static_cast<int>(AFX_DAO_USE_DEFAULT_TYPE), static_cast<int>(dbOpenDynaset),
                           static_cast<int>(dbOpenSnapshot)}) {
        system.Open(type, nullptr, dbReadOnly);
        EXPECT_TRUE(system.IsOpen()) << type;
    }
    // The set is still open from the last pass of the loop. A table-type open is refused with
    // 3001, invalid argument, and the failed Open leaves the set closed rather than on its former
    // rows.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { system.Open(dbOpenTable, nullptr, 0); }), 3001);
    EXPECT_FALSE(system.IsOpen());
}

// Covers two different failures. A bound column that the table lacks is taken for a parameter
// without a value and gives 3061; a table that does not exist gives 3078. ODBCINFO lacks DATA here
// and ZV_DTLSYSTEM lacks SCHEMA_VERSION. The latter has no rows either, so the error has to come
// from the open and not from reading a row.
TEST_P(Recordsets, AMissingTableOrBoundColumnFailsTheOpen) {
    auto builder = Builder();
    builder
        .AddTable(
            vexlor::mkmdb::Table{"ODBCINFO", {{"ODBCINFO", vexlor::mkmdb::ColumnType::Text}}, {{std::string("k")}}})
        .AddTable(vexlor::mkmdb::Table{"ZV_DTLSYSTEM",
                                       {{"CS", vexlor::mkmdb::ColumnType::Long},
                                        {"DPU", vexlor::mkmdb::ColumnType::Long},
                                        {"RTU", vexlor::mkmdb::ColumnType::Long}},
                                       {}});
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    OdbcInfoSet settings(&database);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { settings.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0); }), 3061);
    EXPECT_FALSE(settings.IsOpen());
    UserSet system(&database);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { system.Open(dbOpenSnapshot, nullptr, 0); }), 3061);
    EXPECT_FALSE(system.IsOpen());

    CDaoDatabase empty;
    // This file holds the alias table but no ODBCINFO, which leads to the missing-table error
    // instead of the missing-column one.
    empty.Open(Write(Builder().WithAliasTable(), "empty.mdb"), false, false, "");
    OdbcInfoSet missing(&empty);
    const CDaoException error = dao_test::ExceptionOf([&] { missing.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0); });
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3078);
    EXPECT_EQ(error.m_pErrorInfo->m_strSource, "DAO.Recordset");
    // The scode carries the DAO number in its low 16 bits: 3078 is 0xC06, so the value is
    // 0x800A0C06, negative as a signed 32-bit number.
    EXPECT_EQ(error.m_scode, static_cast<std::int32_t>(0x800A0000u | 3078u));
    EXPECT_FALSE(missing.IsOpen());
}

// Having no rows is not an error for Open, but it is one for MoveFirst. Code that walks a set
// therefore has to ask IsEOF before it calls MoveFirst, as the first test does.
TEST_P(Recordsets, EmptyTablesOpenAtTheirEnd) {
    CDaoDatabase database;
    database.Open(Write(Builder().WithSystemTable().WithOdbcInfoTable()), false, false, "");
    UserSet system(&database);
    system.Open(dbOpenSnapshot, nullptr, 0);
    EXPECT_TRUE(system.IsEOF());
    EXPECT_EQ(system.GetRecordCount(), 0);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { system.MoveFirst(); }), 3021);
    OdbcInfoSet settings(&database);
    settings.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
    EXPECT_TRUE(settings.IsEOF());
}

TEST_P(Recordsets, FieldsAreFoundByBracketedBareOrQualifiedName) {
    CDaoDatabase database;
    database.Open(WriteConfiguration(), false, false, "");
    CDaoRecordset settings(&database);
    // A plain CDaoRecordset binds no members, so the values are asked for by name. The alias gives
    // the ODBCINFO column the name Key, while DATA keeps its table qualifier.
    settings.Open(dbOpenSnapshot, "SELECT [ODBCINFO].[DATA], ODBCINFO AS [Key] FROM ODBCINFO", dbReadOnly);
    // The lower-case spelling shows that the lookup ignores case. No move is needed first: the set
    // stands on its first row after Open.
    for (const char* name : {"DATA", "[DATA]", "data", "ODBCINFO.DATA", "[ODBCINFO].[DATA]"}) {
        EXPECT_EQ(dao_test::FieldText(settings, name), "Trelvo") << name;
    }
    EXPECT_EQ(dao_test::FieldText(settings, "[Key]"), "ODBC CONNECTION");
    // A name that is not among the result's columns gives 3265, item not found, and not the 3061
    // of an unknown name in the SQL itself.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { settings.GetFieldValue("[NOSUCH]"); }), 3265);
}

TEST_P(Recordsets, RecordCountIsTheRowsReachedSoFar) {
    auto builder = Builder();
    for (int i = 0; i < 5; ++i) {
        builder.AddScriptWithSource("s" + std::to_string(i), "x");
    }
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoRecordset scripts(&database);
    scripts.Open(dbOpenSnapshot, dao_test::kScriptsQuery, dbReadOnly);
    std::vector<long> counts{scripts.GetRecordCount()};
    while (!scripts.IsEOF()) {
        scripts.MoveNext();
        counts.push_back(scripts.GetRecordCount());
    }
    // Opening reaches the first row, so the list starts at 1. Four moves reach the other rows; the
    // fifth arrives at the end, adds no row and leaves the count at 5, which makes six entries for
    // five scripts.
    EXPECT_EQ(counts, (std::vector<long>{1, 2, 3, 4, 5, 5}));
    // A re-query starts the count again at 1 and returns to the first row, although the walk had
    // already seen all five.
    scripts.Requery();
    EXPECT_EQ(scripts.GetRecordCount(), 1);
    EXPECT_EQ(dao_test::FieldText(scripts, "ZV_NAME"), "s0");
}

// A snapshot keeps its rows: a new parameter value counts only from the next re-query, and a file
// replaced on disk does not change what the open database reads.
TEST_P(Recordsets, SnapshotsDoNotChangeWhileOpen) {
    auto builder = Builder();
    builder.AddAlias(std::string("one"), std::string("ONE.EXE"))
        .AddAlias(std::string("two"), std::string("TWO.EXE"))
        .AddScriptWithSource("script", std::string(20000, 'o'));
    const std::string path = Write(builder);
    CDaoDatabase database;
    database.Open(path, false, false, "");
    CDaoQueryDef query(&database);
    query.Create("", dao_test::kAliasQuery);
    query.SetParamValue("PARAM0", COleVariant(std::string("one"), VT_BSTRT));
    CDaoRecordset first(&database);
    first.Open(&query, dbOpenSnapshot, dbReadOnly);
    CDaoRecordset scripts(&database);
    scripts.Open(dbOpenSnapshot, dao_test::kScriptsQuery, dbReadOnly);

    auto replacement = Builder();
    replacement.AddAlias(std::string("one"), std::string("CHANGED.EXE"))
        .AddScriptWithSource("script", std::string(30000, 'n'));
    const std::string replacementPath = Write(replacement, "replacement.mdb");
    // A rename swaps the directory entry only. The open database still holds the former file, so
    // this works on POSIX systems without disturbing its reads.
    std::filesystem::rename(replacementPath, path);

    query.SetParamValue("PARAM0", COleVariant(std::string("two"), VT_BSTRT));
    EXPECT_EQ(dao_test::FieldText(first, "MODULE"), "ONE.EXE");
    // The test asks for this long value only after the rename, so text taken from the new file
    // would show up as 30000 times 'n'.
    EXPECT_EQ(dao_test::FieldText(scripts, "SOURCE_CODE"), std::string(20000, 'o'));
    CDaoRecordset second(&database);
    second.Open(&query, dbOpenSnapshot, dbReadOnly);
    // The replacement has no alias "two", so finding TWO.EXE in a set opened after the rename
    // proves that the database still reads the former file.
    EXPECT_EQ(dao_test::FieldText(second, "MODULE"), "TWO.EXE");
    // The set picks up the value given to the query definition since its own Open, so no second
    // Open is needed.
    first.Requery();
    EXPECT_EQ(dao_test::FieldText(first, "MODULE"), "TWO.EXE");

    // Only a new open of the same path sees the replacement, which also confirms that the rename
    // took place.
    CDaoDatabase reopened;
    reopened.Open(path, false, false, "");
    EXPECT_EQ(dao_test::ReadRows(reopened, "SELECT MODULE FROM ZV_MAP_ATTACH_ALIAS", {"MODULE"}),
              (Rows{{"CHANGED.EXE"}}));
}

TEST_P(Recordsets, ClosingTheDatabaseClosesWhatIsOpenOnIt) {
    CDaoDatabase database;
    database.Open(Write(Builder().AddAlias(std::string("a"), std::string("b"))), false, false, "");
    // Held by pointer so that the test can destroy the query definition and the record set after
    // the database is closed but while its object still exists.
    auto query = std::make_unique<CDaoQueryDef>(&database);
    query->Create("", dao_test::kAliasQuery);
    query->SetParamValue("PARAM0", COleVariant(std::string("a"), VT_BSTRT));
    auto aliases = std::make_unique<CDaoRecordset>(&database);
    aliases->Open(query.get(), dbOpenSnapshot, dbReadOnly);
    CDaoRecordset table(&database);
    table.Open(dbOpenSnapshot, "ZV_MAP_ATTACH_ALIAS", dbReadOnly);
    database.Close();
    EXPECT_FALSE(database.IsOpen());
    EXPECT_FALSE(query->IsOpen());
    EXPECT_FALSE(aliases->IsOpen());
    EXPECT_FALSE(table.IsOpen());
    // Use after the close gives -1 here instead of a DAO number such as 3021, and a fresh Open on
    // the closed database fails the same way.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { aliases->Requery(); }), -1);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { table.IsEOF(); }), -1);
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { table.Open(dbOpenSnapshot, "ZV_MAP_ATTACH_ALIAS", 0); }), -1);
    // Destroying objects that the database has already closed must go through without an error,
    // the record set before the query definition it was opened from.
    aliases.reset();
    query.reset();
}

TEST_P(Recordsets, ARecordSetOutlivingItsQueryDefinitionKeepsWorking) {
    CDaoDatabase database;
    database.Open(Write(Builder().AddAlias(std::string("a"), std::string("b"))), false, false, "");
    CDaoRecordset aliases(&database);
    {
        CDaoQueryDef query(&database);
        query.Create("", dao_test::kAliasQuery);
        query.SetParamValue("PARAM0", COleVariant(std::string(""), VT_BSTRT));
        aliases.Open(&query, dbOpenSnapshot, dbReadOnly);
    }
    // The query definition is gone by now, so the value is set on the record set itself, which
    // must have kept the query text and its parameter. "A" finds the alias "a" because text is
    // compared without regard to case.
    aliases.SetParamValue("PARAM0", COleVariant(std::string("A"), VT_BSTRT));
    aliases.Requery();
    EXPECT_EQ(dao_test::FieldText(aliases, "MODULE"), "b");
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { aliases.SetParamValue("PARAM1", COleVariant(std::int32_t{1})); }), 3265);
}

TEST_P(Recordsets, QueryDefinitionsAreNeverSaved) {
    CDaoDatabase database;
    database.Open(Write(Builder().WithAliasTable()), false, false, "");
    CDaoQueryDef query(&database);
    // A name asks for a stored query, which would change the file; that is refused with 3027, the
    // error for a read-only database.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { query.Create("Saved", "SELECT * FROM ZV_MAP_ATTACH_ALIAS"); }), 3027);
    EXPECT_FALSE(query.IsOpen());
    // The WHERE has no condition, a syntax error reported by Create itself as 3145. The same
    // object can then be created again with valid SQL.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { query.Create("", "SELECT * FROM ZV_MAP_ATTACH_ALIAS WHERE"); }), 3145);
    query.Create("", "SELECT * FROM ZV_MAP_ATTACH_ALIAS");
    EXPECT_TRUE(query.IsOpen());
    query.Close();
    EXPECT_FALSE(query.IsOpen());
}

// The TEST_P bodies above run only through an instantiation, so this line has to stay with the
// suite.
DAO_INSTANTIATE_FOR_FORMATS(Recordsets);

}  // namespace
