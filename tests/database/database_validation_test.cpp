/*
 * Checks how CDatabaseValidation opens a database file and decides whether it is a usable local
 * database, one backed by a data source, or neither. Each test builds a real file with
 * TrelvoDatabaseBuilder, runs the gate on it and then looks at the boxes shown and at what the
 * gate has found. Tables, columns, rows or whole pages are left out or damaged to reach one
 * failure at a time. Where ODBCINFO is faulty, several tests add a sound system table, so that a
 * wrong fall-back to it would make the validation pass and the test fail. Every test runs once for
 * Jet 3 and once for Jet 4.
 */
#include "database/database_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "database/configuration_recordsets.h"
#include "decoding/connection_settings.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/ole_variant.h"
#include "platform/framework/application.h"
#include "platform/framework/text_format.h"
#include "resources/string_table.h"
#include "support/ice_test_encryptor.h"
#include "support/recording_front_end.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

using namespace vexlor::dao;
using namespace vexlor::database;
using namespace vexlor::framework;

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;
using vexlor::mkmdb::JetVersion;

// The parameter is the file format the builder writes. Validate or ValidateFile has to run before
// Found() or DatabasePath(), because both read the gate those calls create.
class DatabaseValidationTest : public ::testing::TestWithParam<JetVersion> {
protected:
    bool Validate(const TrelvoDatabaseBuilder& builder) {
        return ValidateFile(builder.WriteTo(m_dir.Path() / "trelvo.mdb"));
    }
    bool ValidateFile(const std::string& path) {
        // emplace destroys the gate of an earlier call before it builds the new one, so a test can
        // validate several files in turn and Found() speaks of the last.
        m_gate.emplace(path, m_workspace, std::string(kDefaultKeyText), m_frontEnd);
        // Stays empty after a failure, which is what makes Found() turn to the gate for the state
        // its steps left behind.
        m_result = m_gate->OpenAndValidateDatabase();
        return m_result.has_value();
    }
    // What the gate found: its result after a success, what its steps left after a failure.
    const ValidatedDatabase& Found() const { return m_result ? *m_result : m_gate->Found(); }
    const std::string& DatabasePath() const { return m_gate->CurrentDatabasePath(); }
    TrelvoDatabaseBuilder Builder() const { return TrelvoDatabaseBuilder(GetParam()); }

    // Declared first and so destroyed last, after the gate and the result that work on files
    // inside it.
    TemporaryDirectory m_dir;
    // The application whose name captions the boxes.
    CWinApp m_app{"Vexlor"};
    RecordingFrontEnd m_frontEnd;
    CDaoWorkspace m_workspace;
    // Declared after the workspace and the front end it is built with, so it is destroyed before
    // them. It is optional because the path is known only when a test calls ValidateFile.
    std::optional<CDatabaseValidation> m_gate;
    std::optional<ValidatedDatabase> m_result;
};

TEST_P(DatabaseValidationTest, AnAccessDatabaseWithItsSystemTablePasses) {
    // The system table has to exist with its columns, but it may be empty: both rounds have to
    // pass.
    for (const bool withRow : {true, false}) {
        auto builder = Builder();
        builder.WithScriptTables().WithSystemTable();
        if (withRow) {
            builder.AddSystemRow(7, 45, 1, 2);
        }
        EXPECT_TRUE(Validate(builder));
        EXPECT_TRUE(m_frontEnd.boxes.empty());
        ASSERT_TRUE(Found().SharedDatabase);
        EXPECT_TRUE(Found().SharedDatabase->IsOpen());
        // Both settings come from ODBCINFO, which this file lacks, so a local database leaves them
        // empty.
        EXPECT_EQ(Found().ConnectionSettings.dataSourceName, "");
        EXPECT_EQ(Found().ConnectionSettings.schemaFilePath, "");
        EXPECT_EQ(m_frontEnd.waitCursorDepth, 0) << "the wait cursor is removed again";
    }
}

TEST_P(DatabaseValidationTest, WithoutEitherTableTheNotATrelvoDatabaseMessageIsShown) {
    auto builder = Builder();
    builder.WithScriptTables();
    EXPECT_FALSE(Validate(builder));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    const auto& box = m_frontEnd.boxes.front();
    EXPECT_EQ(box.caption, "Vexlor");
    EXPECT_EQ(box.style, 0u);
    // Built from the same string resource the program uses, with the path filled in, so a change
    // of its wording does not break the test.
    const std::string context = FormatText(LoadString(StringId::NotATrelvoDatabase).c_str(), DatabasePath().c_str());
    // "\n(3078: " is eight characters long. The comparison ends there because the rest is the
    // engine's own description, which the test leaves open apart from its closing bracket.
    EXPECT_EQ(box.text.substr(0, context.size() + 8), context + "\n(3078: ") << box.text;
    EXPECT_TRUE(box.text.ends_with(")"));
    EXPECT_TRUE(Found().SharedDatabase && Found().SharedDatabase->IsOpen()) << "the database stays open";
}

TEST_P(DatabaseValidationTest, ASystemTableWithoutOneOfItsColumnsFails) {
    auto builder = Builder();
    // The table is found by its name, so this failure comes from reading its columns, not from
    // looking for the table.
    builder.AddTable({"ZV_DTLSYSTEM",
                      {{"CS", vexlor::mkmdb::ColumnType::Long},
                       {"SCHEMA_VERSION", vexlor::mkmdb::ColumnType::Integer},
                       {"RTU", vexlor::mkmdb::ColumnType::Long}},
                      {}});
    EXPECT_FALSE(Validate(builder));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    // Only the start is compared; the reason that follows is not pinned down.
    EXPECT_TRUE(m_frontEnd.boxes.front().text.starts_with("Failed to open database [" + DatabasePath() + "]."));
}

// A table ODBCINFO marks a database backed by a data source, even when it lacks a column: the
// failure to open it is shown, and the local system table is not consulted.
TEST_P(DatabaseValidationTest, AConfigurationTableWithoutDataFailsWithoutTryingTheSystemTable) {
    auto builder = Builder();
    // The table has its key column but no DATA column. The engine takes a name it cannot resolve
    // for a query parameter, so the one missing column is reported as "Expected 1."
    builder.AddTable({"ODBCINFO", {{"ODBCINFO", vexlor::mkmdb::ColumnType::Text}}, {{std::string("SCHEMA FILE")}}});
    // A sound system table is put in on purpose: if the gate fell back to it, the validation would
    // pass.
    builder.WithSystemTable();
    EXPECT_FALSE(Validate(builder));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes.front().text, "Access ODBCINFO table\n(3061: Too few parameters. Expected 1.)");
}

// A schema file that cannot be read ends the validation with a box naming it and the system's reason.
TEST_P(DatabaseValidationTest, AConfigurationTableWithoutASchemaFileFailsWithABoxNamingIt) {
    // Checks the one box and then clears the list, so that the next validation is counted from
    // zero. An ASSERT that fails in here leaves only the lambda, and the test goes on with its
    // next file.
    const auto expectSchemaBox = [this](const std::string& path, const std::string& reason) {
        ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
        EXPECT_EQ(m_frontEnd.boxes.front().text,
                  "The schema file '" + path + "' named in the database cannot be read: " + reason + ".");
        EXPECT_EQ(m_frontEnd.boxes.front().caption, "Vexlor");
        m_frontEnd.boxes.clear();
    };
    auto withoutRows = Builder();
    // The system table is complete and has a row, so only the empty ODBCINFO can be the reason for
    // the failure.
    withoutRows.WithOdbcInfoTable().WithSystemTable().AddSystemRow(1, 1, 1, 1);
    EXPECT_FALSE(Validate(withoutRows)) << "the system table is never consulted";
    expectSchemaBox("", "No such file or directory");

    // The keys are compared exactly: other capitals or a trailing space make a row count as
    // unknown, and the settings stay as empty as without rows.
    auto keysInOtherCase = Builder();
    keysInOtherCase.WithOdbcInfoTable()
        .AddOdbcInfo("odbc connection", "DSN1")
        .AddOdbcInfo("Schema File", m_dir.FilePath("schema.txt"))
        .AddOdbcInfo("SCHEMA FILE ", m_dir.FilePath("schema.txt"));
    // The file named by the near-miss rows does exist. If one of the keys were accepted, the
    // message would no longer complain about ''.
    std::ofstream(m_dir.FilePath("schema.txt")) << "xx";
    EXPECT_FALSE(Validate(keysInOtherCase));
    expectSchemaBox("", "No such file or directory");
    EXPECT_EQ(Found().ConnectionSettings.dataSourceName, "");
    EXPECT_EQ(Found().ConnectionSettings.schemaFilePath, "");

    // Here the keys are right and the path exists, but it is a folder, so the reason in the
    // message changes to the one for a directory.
    auto folder = Builder();
    folder.WithOdbcInfoTable().AddOdbcInfo("ODBC CONNECTION", "DSN1").AddOdbcInfo("SCHEMA FILE", m_dir.Path().string());
    EXPECT_FALSE(Validate(folder));
    expectSchemaBox(m_dir.Path().string(), "Is a directory");
}

TEST_P(DatabaseValidationTest, TheLaterOfTwoRowsWithOneKeyCounts) {
    auto builder = Builder();
    // The unrelated row between the two shows that the rows need not be neighbours for the later
    // one to replace the earlier.
    builder.WithOdbcInfoTable(vexlor::mkmdb::ColumnType::Memo)
        .AddOdbcInfo("ODBC CONNECTION", "First")
        .AddOdbcInfo("OTHER", "x")
        .AddOdbcInfo("ODBC CONNECTION", "Second")
        .AddOdbcInfo("SCHEMA FILE", m_dir.FilePath("missing-schema.txt"));
    // The missing schema file stops the gate only after it has read all rows, so the settings can
    // still be checked through Found().
    EXPECT_FALSE(Validate(builder)) << "the schema file is missing";
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes.front().text, "The schema file '" + m_dir.FilePath("missing-schema.txt") +
                                                 "' named in the database cannot be read: No such file or directory.");
    EXPECT_EQ(Found().ConnectionSettings.dataSourceName, "Second");
    EXPECT_EQ(Found().ConnectionSettings.schemaFilePath, m_dir.FilePath("missing-schema.txt"));
}

TEST_P(DatabaseValidationTest, AFileThatIsNotADatabaseShowsTheEnginesDescriptionAlone) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text.mdb", "This is a plain text file, not a database.\n"}, {"empty.mdb", ""}};
    for (const auto& [name, content] : files) {
        // Each round expects exactly one box, so the box of the round before has to go first.
        m_frontEnd.boxes.clear();
        std::ofstream(m_dir.FilePath(name)) << content;
        EXPECT_FALSE(ValidateFile(m_dir.FilePath(name)));
        ASSERT_EQ(m_frontEnd.boxes.size(), 1u) << name;
        EXPECT_EQ(m_frontEnd.boxes.front().style, 0u);
        // The open passes no context, and without one the message leaves out the code and the
        // brackets around the description.
        EXPECT_EQ(m_frontEnd.boxes.front().text.find("(3343"), std::string::npos) << "the description alone";
        EXPECT_FALSE(m_frontEnd.boxes.front().text.empty());
        EXPECT_FALSE(Found().SharedDatabase) << "no database after a failed open";
    }
    m_frontEnd.boxes.clear();
    // A path with no file behind it fails at the same step, but here the engine's description
    // names the file.
    EXPECT_FALSE(ValidateFile(m_dir.FilePath("absent.mdb")));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_NE(m_frontEnd.boxes.front().text.find("absent.mdb"), std::string::npos);
    EXPECT_FALSE(Found().SharedDatabase);
}

TEST_P(DatabaseValidationTest, ConfigurationValuesLongerThanTheBufferAreReadWhole) {
    auto builder = Builder();
    // A text column in a Jet database holds at most 255 characters, so the 300 need a memo column.
    const std::string longValue(300, 'v');
    builder.WithOdbcInfoTable(vexlor::mkmdb::ColumnType::Memo).AddOdbcInfo("SCHEMA FILE", longValue);
    CDatabaseValidation gate(builder.WriteTo(m_dir.Path() / "long.mdb"), m_workspace, std::string(kDefaultKeyText),
                             m_frontEnd);
    // Runs only the step that opens the file, so the made-up schema path is never looked up.
    ASSERT_TRUE(gate.OpenDaoDatabase());
    // The record set gets a plain pointer while the gate's result keeps the database alive. The
    // gate is declared first and therefore outlives the record set.
    CDaoODBCInfo configuration(gate.Found().SharedDatabase.get());
    configuration.Open();
    ASSERT_FALSE(configuration.IsEOF());
    EXPECT_EQ(configuration.m_ODBCINFO, "SCHEMA FILE");
    EXPECT_EQ(configuration.m_DATA, longValue);
}

// Zeroes pages of one table in a database file: its definition page (the catalog's Id of the table)
// or the data pages that name it as their owner.
void ZeroTablePages(const std::string& path, const std::string& table, bool definition,
                    const CDaoWorkspace& workspace) {
    // Asks the engine for the table's page number, then edits the file as plain bytes. The first
    // block closes the record set and the database before the file is read and rewritten, so the
    // engine holds no open handle on the changed file.
    std::uint32_t definitionPage = 0;
    {
        CDaoDatabase database(workspace);
        database.Open(path, false, false, "");
        CDaoRecordset catalog(&database);
        catalog.Open(dbOpenSnapshot, ("SELECT Id FROM MSysObjects WHERE Name = '" + table + "'").c_str(), dbReadOnly);
        COleVariant id = catalog.GetFieldValue("Id");
        // Brings the value to a 32-bit integer first, so that Long() reads the type it expects
        // whatever type the catalog delivers.
        id.ChangeType(VT_I4);
        definitionPage = static_cast<std::uint32_t>(id.Long());
    }
    std::vector<char> bytes;
    {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The byte at 0x14 in the file's first page tells the formats apart: 0 means pages of 2048
    // bytes (Jet 3), another value pages of 4096 (Jet 4).
    const std::size_t pageSize = bytes.at(0x14) == 0 ? 2048 : 4096;
    // Reads the four bytes at offset 4 of a page with the lowest byte first. The loop starts at
    // the highest: 2C 01 00 00 gives 0, 0, 1 and then 1 * 256 + 44 = 300. The cast to uint8_t
    // keeps a byte above 0x7F from turning negative and filling the upper bits.
    const auto ownerOf = [&](std::size_t start) {
        std::uint32_t owner = 0;
        for (int i = 3; i >= 0; --i) {
            owner = owner << 8 | static_cast<std::uint8_t>(bytes[start + 4 + static_cast<std::size_t>(i)]);
        }
        return owner;
    };
    int zeroed = 0;
    // Starts at the second page, so the file header survives and the file can still be opened; an
    // incomplete page at the end is left alone.
    for (std::size_t start = pageSize; start + pageSize <= bytes.size(); start += pageSize) {
        // A definition page is found by its number: with 4096-byte pages, start 81920 is page 20.
        // A data page is found by its type byte 0x01 together with the owner it names, so pages of
        // other tables stay intact.
        const bool wanted =
            definition ? start / pageSize == definitionPage : bytes[start] == 0x01 && ownerOf(start) == definitionPage;
        if (wanted) {
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), pageSize, '\0');
            ++zeroed;
        }
    }
    // Without a zeroed page the file would still be sound, and the test would look at the wrong
    // thing. It is checked before the file is written.
    ASSERT_GT(zeroed, 0) << "no page of " << table;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A damaged ODBCINFO is the configuration table's failure, whether the open or the read of its rows
// meets the damage: the file is not taken for a local database, even when it has a sound ZV_DTLSYSTEM.
TEST_P(DatabaseValidationTest, ADamagedConfigurationTableFailsWithoutTryingTheSystemTable) {
    // Four files: the damage sits in the definition or in the data, each with and without a system
    // table. The outcome has to be the same for all of them.
    for (const bool definition : {false, true}) {
        for (const bool systemTable : {false, true}) {
            auto builder = Builder();
            builder.WithScriptTables()
                .AddOdbcInfo("ODBC CONNECTION", "DSN1")
                .AddOdbcInfo("SCHEMA FILE", m_dir.FilePath("missing-schema.txt"));
            if (systemTable) {
                builder.AddSystemRow(7, 45, 1, 2);
            }
            const std::string path = builder.WriteTo(m_dir.Path() / "damaged.mdb");
            ZeroTablePages(path, "ODBCINFO", definition, m_workspace);
            m_frontEnd.boxes.clear();
            const std::string what = std::string(definition ? "definition page" : "data page") +
                                     (systemTable ? ", with ZV_DTLSYSTEM" : ", without ZV_DTLSYSTEM");

            EXPECT_FALSE(ValidateFile(path)) << what;
            ASSERT_EQ(m_frontEnd.boxes.size(), 1u) << what;
            const auto& box = m_frontEnd.boxes.front();
            // Both kinds of damage show the same context and code, so the message does not depend
            // on whether the open or the reading met the damage.
            EXPECT_TRUE(box.text.starts_with("Access ODBCINFO table\n(3049: ")) << what << ": " << box.text;
            EXPECT_NE(box.text.find("'ODBCINFO'"), std::string::npos) << box.text;
            EXPECT_EQ(box.caption, "Vexlor");
            EXPECT_EQ(Found().ConnectionSettings.schemaFilePath, "") << what << ": no row was taken";
        }
    }
}

// The open of ODBCINFO finds its definition; a damaged data page is met reading the rows, with the
// record set open.
TEST_P(DatabaseValidationTest, ADamagedDataPageOfTheConfigurationTableIsMetAfterItsOpen) {
    auto builder = Builder();
    builder.AddOdbcInfo("ODBC CONNECTION", "DSN1");
    const std::string path = builder.WriteTo(m_dir.Path() / "damaged.mdb");
    ZeroTablePages(path, "ODBCINFO", false, m_workspace);
    CDatabaseValidation gate(path, m_workspace, std::string(kDefaultKeyText), m_frontEnd);
    // Opens the file through the gate but then works on the record set by hand, to see which of
    // its calls meets the damage.
    ASSERT_TRUE(gate.OpenDaoDatabase());
    CDaoODBCInfo configuration(gate.Found().SharedDatabase.get());
    configuration.Open();
    EXPECT_TRUE(configuration.IsOpen());
    try {
        // The first row is fetched here and not in Open(), so this call is the one that throws.
        // ADD_FAILURE is reached only if it returns.
        configuration.IsEOF();
        ADD_FAILURE() << "the rows were read";
    } catch (const CDaoException& e) {
        ASSERT_TRUE(e.m_pErrorInfo);
        EXPECT_EQ(e.m_pErrorInfo->m_lErrorCode, 3049);
        // The exception does not close the record set, so whoever catches it still holds an open
        // one.
        EXPECT_TRUE(configuration.IsOpen());
    }
}

// Names the two runs after the format, so a failure shows at once whether it concerns Jet 3, Jet 4
// or both.
INSTANTIATE_TEST_SUITE_P(BothFormats, DatabaseValidationTest, ::testing::Values(JetVersion::Jet3, JetVersion::Jet4),
                         [](const auto& version) { return version.param == JetVersion::Jet3 ? "Jet3" : "Jet4"; });

}  // namespace
