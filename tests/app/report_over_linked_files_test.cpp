// Reports over files that a database reads through its links: the files of the data sources its ODBC
// links name, the far end of a long chain of Access links, and a report in the working folder named
// like a linked file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/framework/process.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

using namespace vexlor::framework;

namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

const std::string kOneMappedAttach = "Mapped Attach IE4 statements found:     1\r\n";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A script that attaches through the alias "Browser", which the alias table maps to Internet Explorer,
// and then uses a suspect statement.
TrelvoDatabaseBuilder ScriptThroughAnAlias() {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithSystemTable().AddScriptWithSource("A", "Attach \"Browser\"\nComboBox(1)\n");
    return builder;
}

// The box that refuses the report over a file the database links to.
std::string LinkedFileRefusal(const std::string& report, const std::string& linked) {
    return "[Vexlor]\nThe report file '" + report + "' is the file '" + linked +
           "' that the database links to. Choose another report file.\n";
}

// How a link reaches the alias table in a SQLite file: the connect text, from the file's path and the
// test's folder. A file data source is refused before it connects, but its file is still protected.
struct DataSourceLink {
    const char* name;
    std::string (*connect)(const std::string& sqliteFile, const TemporaryDirectory& dir);
    bool connects = true;
};

void PrintTo(const DataSourceLink& link, std::ostream* out) {
    *out << link.name;
}

constexpr const char* kDriver = "VexlorReportSQLite";
constexpr const char* kDataSource = "VexlorReportAliases";

const DataSourceLink kDataSourceLinks[] = {
    {"ADataSourceName",
     [](const std::string&, const TemporaryDirectory&) { return "ODBC;DSN=" + std::string(kDataSource) + ";"; }},
    {"NoDataSourceName",
     [](const std::string& sqliteFile, const TemporaryDirectory&) {
         return "ODBC;DRIVER=" + std::string(kDriver) + ";Database=" + sqliteFile + ";";
     }},
    {"ADriverInBraces",
     [](const std::string& sqliteFile, const TemporaryDirectory&) {
         return "ODBC;DRIVER={" + std::string(kDriver) + "};Database=" + sqliteFile + ";";
     }},
    {"AFileDataSource",
     [](const std::string&, const TemporaryDirectory& dir) {
         return "ODBC;FILEDSN=" + dir.FilePath("aliases.dsn") + ";";
     },
     false},
};

// The alias table in a real SQLite file, reached through the driver manager's configuration that the
// test writes (ODBCSYSINI, ODBCINI) and hands to the program.
class ReportOverADataSourceFile : public ::testing::TestWithParam<DataSourceLink> {
protected:
    void SetUp() override {
        ASSERT_EQ(RunProcessAndWait({"sqlite3", "-batch", m_sqliteFile,
                                     "CREATE TABLE ZV_MAP_ATTACH_ALIAS (ATTACH_NAME TEXT, MODULE TEXT);"
                                     "INSERT INTO ZV_MAP_ATTACH_ALIAS VALUES ('Browser', 'IEXPLORE.EXE');"}),
                  0);
        std::ofstream(m_dir.FilePath("odbcinst.ini")) << "[" << kDriver << "]\nDriver=libsqlite3odbc.so\n";
        std::ofstream(m_dir.FilePath("odbc.ini"))
            << "[" << kDataSource << "]\nDriver=" << kDriver << "\nDatabase=" << m_sqliteFile << "\n";
        std::ofstream(m_dir.FilePath("aliases.dsn"))
            << "[ODBC]\nDRIVER=" << kDriver << "\nDatabase=" << m_sqliteFile << "\n";
        m_options.environment = {{"ODBCSYSINI", m_dir.Path().string()}, {"ODBCINI", m_dir.FilePath("odbc.ini")}};
        TrelvoDatabaseBuilder builder = ScriptThroughAnAlias();
        builder.AddOdbcLink({"ZV_MAP_ATTACH_ALIAS", GetParam().connect(m_sqliteFile, m_dir), "ZV_MAP_ATTACH_ALIAS"});
        m_database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    }

    TemporaryDirectory m_dir;
    const std::string m_sqliteFile = m_dir.FilePath("aliases.sqlite");
    std::string m_database;
    VexlorOptions m_options;
};

// The link is real: with the report elsewhere, the alias is read through it, or a file data source is
// refused in the report's error block.
TEST_P(ReportOverADataSourceFile, TheLinkReadsTheDataSource) {
    const std::string report = m_dir.FilePath("report.txt");
    const VexlorRun run = RunVexlor({"-a", m_database, "-r", report}, m_options);
    if (GetParam().connects) {
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_NE(Bytes(report).find(kOneMappedAttach), std::string::npos) << Bytes(report);
    } else {
        EXPECT_EQ(run.exitCode, 1) << run.standardError;
        EXPECT_NE(Bytes(report).find("sets FILEDSN, which"), std::string::npos) << Bytes(report);
    }
}

// The file, by its own name or another, is refused as the report before anything is written.
TEST_P(ReportOverADataSourceFile, IsRefusedAndTheFileKeepsItsBytes) {
    const std::string bytes = Bytes(m_sqliteFile);
    fs::create_symlink(m_sqliteFile, m_dir.Path() / "other-name.sqlite");
    for (const std::string& report : {m_sqliteFile, m_dir.FilePath("other-name.sqlite")}) {
        const VexlorRun run = RunVexlor({"-a", m_database, "-r", report}, m_options);
        EXPECT_EQ(run.exitCode, 1) << run.standardError;
        EXPECT_NE(run.standardError.find(LinkedFileRefusal(report, m_sqliteFile)), std::string::npos)
            << run.standardError;
        EXPECT_EQ(Bytes(m_sqliteFile), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ReportOverADataSourceFile, ::testing::ValuesIn(kDataSourceLinks),
                         [](const auto& link) { return std::string(link.param.name); });

TEST(ReportOverALinkedFile, TheFileDataSourceItselfIsRefused) {
    TemporaryDirectory dir;
    const std::string fileDataSource = dir.FilePath("aliases.dsn");
    std::ofstream(fileDataSource) << "[ODBC]\nDRIVER=" << kDriver << "\n";
    TrelvoDatabaseBuilder builder = ScriptThroughAnAlias();
    builder.WithAliasTable().AddOdbcLink({"ARCHIVE", "ODBC;FILEDSN=" + fileDataSource + ";", "ARCHIVE"});
    const VexlorRun run = RunVexlor({"-a", builder.WriteTo(dir.Path() / "trelvo.mdb"), "-r", fileDataSource});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find(LinkedFileRefusal(fileDataSource, fileDataSource)), std::string::npos)
        << run.standardError;
}

// trelvo.mdb -> c1.mdb -> ... -> c9.mdb: a query follows eight links and refuses the ninth, which still
// names a file of the database's.
TEST(ReportOverALinkedFile, TheLastFileOfAChainOfNineLinksIsRefused) {
    TemporaryDirectory dir;
    for (int i = 1; i <= 9; ++i) {
        TrelvoDatabaseBuilder file;
        if (i == 9) {
            file.WithAliasTable().AddAlias("Browser", "IEXPLORE.EXE");
        } else {
            file.AddAccessLink(
                {"ZV_MAP_ATTACH_ALIAS", dir.FilePath("c" + std::to_string(i + 1) + ".mdb"), "ZV_MAP_ATTACH_ALIAS"});
        }
        file.WriteTo(dir.Path() / ("c" + std::to_string(i) + ".mdb"));
    }
    TrelvoDatabaseBuilder builder = ScriptThroughAnAlias();
    builder.AddAccessLink({"ZV_MAP_ATTACH_ALIAS", dir.FilePath("c1.mdb"), "ZV_MAP_ATTACH_ALIAS"});
    const std::string last = dir.FilePath("c9.mdb");
    const std::string bytes = Bytes(last);

    const VexlorRun run = RunVexlor({"-a", builder.WriteTo(dir.Path() / "trelvo.mdb"), "-r", last});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find(LinkedFileRefusal(last, last)), std::string::npos) << run.standardError;
    EXPECT_EQ(Bytes(last), bytes);
}

// The link's stored path is relative: the lookup tries it in the working folder first, where the
// report of the same name is then created. The scan still reads the file found before the report existed.
TEST(ReportOverALinkedFile, AReportInTheWorkingFolderNamedLikeALinkedFileChangesNothingRead) {
    TemporaryDirectory dir;
    fs::create_directory(dir.Path() / "data");
    fs::create_directory(dir.Path() / "work");
    TrelvoDatabaseBuilder sources;
    sources.WithAliasTable().AddAlias("Browser", "IEXPLORE.EXE").WriteTo(dir.Path() / "data" / "sources.mdb");
    TrelvoDatabaseBuilder builder = ScriptThroughAnAlias();
    builder.AddAccessLink({"ZV_MAP_ATTACH_ALIAS", "sources.mdb", "ZV_MAP_ATTACH_ALIAS"});
    const std::string database = builder.WriteTo(dir.Path() / "data" / "trelvo.mdb");
    VexlorOptions inWork;
    inWork.launcher = {"env", "-C", (dir.Path() / "work").string()};

    const VexlorRun run = RunVexlor({"-a", database, "-r", "sources.mdb"}, inWork);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string report = Bytes((dir.Path() / "work" / "sources.mdb").string());
    EXPECT_NE(report.find(kOneMappedAttach), std::string::npos) << report;
}

}  // namespace
