#include "database/database_validation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "database/configuration_recordsets.h"
#include "decoding/connection_settings.h"
#include "platform/framework/settings.h"
#include "platform/framework/text_format.h"
#include "resources/string_table.h"
#include "support/recording_front_end.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

namespace {

using mkmdb::JetVersion;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

class DatabaseValidationTest : public ::testing::TestWithParam<JetVersion> {
protected:
    bool Validate(const TrelvoDatabaseBuilder& builder) {
        return ValidateFile(builder.WriteTo(m_dir.Path() / "trelvo.mdb"));
    }
    bool ValidateFile(const std::string& path) {
        m_gate.emplace(path, m_workspace, Settings{}.iceKeyText, m_frontEnd);
        m_result = m_gate->OpenAndValidateDatabase();
        return m_result.has_value();
    }
    // What the gate found: its result after a success, what its steps left after a failure.
    const ValidatedDatabase& Found() const { return m_result ? *m_result : m_gate->Found(); }
    const std::string& DatabasePath() const { return m_gate->CurrentDatabasePath(); }
    TrelvoDatabaseBuilder Builder() const { return TrelvoDatabaseBuilder(GetParam()); }

    TemporaryDirectory m_dir;
    RecordingFrontEnd m_frontEnd;
    CDaoWorkspace m_workspace;
    std::optional<CDatabaseValidation> m_gate;
    std::optional<ValidatedDatabase> m_result;
};

TEST_P(DatabaseValidationTest, AnAccessDatabaseWithItsSystemTablePasses) {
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
    const std::string context = FormatText(LoadString(StringId::NotATrelvoDatabase).c_str(), DatabasePath().c_str());
    EXPECT_EQ(box.text.substr(0, context.size() + 8), context + "\n(3078: ") << box.text;
    EXPECT_TRUE(box.text.ends_with(")"));
    EXPECT_TRUE(Found().SharedDatabase && Found().SharedDatabase->IsOpen()) << "the database stays open";
}

TEST_P(DatabaseValidationTest, ASystemTableWithoutOneOfItsColumnsFails) {
    auto builder = Builder();
    builder.AddTable({"ZV_DTLSYSTEM",
                      {{"CS", mkmdb::ColumnType::Long},
                       {"SCHEMA_VERSION", mkmdb::ColumnType::Integer},
                       {"RTU", mkmdb::ColumnType::Long}},
                      {}});
    EXPECT_FALSE(Validate(builder));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_TRUE(m_frontEnd.boxes.front().text.starts_with("Failed to open database [" + DatabasePath() + "]."));
}

TEST_P(DatabaseValidationTest, AConfigurationTableWithoutDataLeavesTheDecisionToTheSystemTable) {
    auto builder = Builder();
    builder.AddTable({"ODBCINFO", {{"ODBCINFO", mkmdb::ColumnType::Text}}, {{std::string("SCHEMA FILE")}}});
    builder.WithSystemTable();
    EXPECT_TRUE(Validate(builder)) << "ODBCINFO cannot be opened with its bound columns";
    EXPECT_TRUE(m_frontEnd.boxes.empty());
}

// A schema file that cannot be read ends the validation with a box naming it and the system's reason.
TEST_P(DatabaseValidationTest, AConfigurationTableWithoutASchemaFileFailsWithABoxNamingIt) {
    const auto expectSchemaBox = [this](const std::string& path, const std::string& reason) {
        ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
        EXPECT_EQ(m_frontEnd.boxes.front().text,
                  "The schema file '" + path + "' named in the database cannot be read: " + reason + ".");
        EXPECT_EQ(m_frontEnd.boxes.front().caption, "Vexlor");
        m_frontEnd.boxes.clear();
    };
    auto withoutRows = Builder();
    withoutRows.WithOdbcInfoTable().WithSystemTable().AddSystemRow(1, 1, 1, 1);
    EXPECT_FALSE(Validate(withoutRows)) << "the system table is never consulted";
    expectSchemaBox("", "No such file or directory");

    auto keysInOtherCase = Builder();
    keysInOtherCase.WithOdbcInfoTable()
        .AddOdbcInfo("odbc connection", "DSN1")
        .AddOdbcInfo("Schema File", m_dir.FilePath("schema.txt"))
        .AddOdbcInfo("SCHEMA FILE ", m_dir.FilePath("schema.txt"));
    std::ofstream(m_dir.FilePath("schema.txt")) << "xx";
    EXPECT_FALSE(Validate(keysInOtherCase));
    expectSchemaBox("", "No such file or directory");
    EXPECT_EQ(Found().ConnectionSettings.dataSourceName, "");
    EXPECT_EQ(Found().ConnectionSettings.schemaFilePath, "");

    auto folder = Builder();
    folder.WithOdbcInfoTable().AddOdbcInfo("ODBC CONNECTION", "DSN1").AddOdbcInfo("SCHEMA FILE", m_dir.Path().string());
    EXPECT_FALSE(Validate(folder));
    expectSchemaBox(m_dir.Path().string(), "Is a directory");
}

TEST_P(DatabaseValidationTest, TheLaterOfTwoRowsWithOneKeyCounts) {
    auto builder = Builder();
    builder.WithOdbcInfoTable(mkmdb::ColumnType::Memo)
        .AddOdbcInfo("ODBC CONNECTION", "First")
        .AddOdbcInfo("OTHER", "x")
        .AddOdbcInfo("ODBC CONNECTION", "Second")
        .AddOdbcInfo("SCHEMA FILE", m_dir.FilePath("missing-schema.txt"));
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
        m_frontEnd.boxes.clear();
        std::ofstream(m_dir.FilePath(name)) << content;
        EXPECT_FALSE(ValidateFile(m_dir.FilePath(name)));
        ASSERT_EQ(m_frontEnd.boxes.size(), 1u) << name;
        EXPECT_EQ(m_frontEnd.boxes.front().style, 0u);
        EXPECT_EQ(m_frontEnd.boxes.front().text.find("(3343"), std::string::npos) << "the description alone";
        EXPECT_FALSE(m_frontEnd.boxes.front().text.empty());
        EXPECT_FALSE(Found().SharedDatabase) << "no database after a failed open";
    }
    m_frontEnd.boxes.clear();
    EXPECT_FALSE(ValidateFile(m_dir.FilePath("absent.mdb")));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_NE(m_frontEnd.boxes.front().text.find("absent.mdb"), std::string::npos);
    EXPECT_FALSE(Found().SharedDatabase);
}

TEST_P(DatabaseValidationTest, ConfigurationValuesLongerThanTheBufferAreReadWhole) {
    auto builder = Builder();
    const std::string longValue(300, 'v');
    builder.WithOdbcInfoTable(mkmdb::ColumnType::Memo).AddOdbcInfo("SCHEMA FILE", longValue);
    CDatabaseValidation gate(builder.WriteTo(m_dir.Path() / "long.mdb"), m_workspace, Settings{}.iceKeyText,
                             m_frontEnd);
    ASSERT_TRUE(gate.OpenDaoDatabase());
    CDaoODBCInfo configuration(gate.Found().SharedDatabase.get());
    configuration.Open();
    ASSERT_FALSE(configuration.IsEOF());
    EXPECT_EQ(configuration.m_ODBCINFO, "SCHEMA FILE");
    EXPECT_EQ(configuration.m_DATA, longValue);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, DatabaseValidationTest, ::testing::Values(JetVersion::Jet3, JetVersion::Jet4),
                         [](const auto& version) { return version.param == JetVersion::Jet3 ? "Jet3" : "Jet4"; });

}  // namespace
