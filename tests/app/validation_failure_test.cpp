/*
 * Runs the Vexlor program on database files it cannot use and checks what the caller sees: exit
 * code 1, no report file and a message box in the error output. Every entry of kFailingDatabases
 * pairs a function that writes such a file into a fresh folder with one that gives the start of
 * the expected message. The writer has to run before the process starts, and both functions get
 * the same database path because several messages quote it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

// One way for the validation to fail. The paths are known only once the test has made its folder,
// so the entry holds functions that are called then, not finished files or texts.
struct FailingDatabase {
    const char* name;
    // Writes the database at the path.
    std::function<void(const std::string& path, const TemporaryDirectory& dir)> write;
    // The start of the one box shown, "" for a failure that shows no box.
    std::function<std::string(const std::string& path)> boxStart;
};

// gtest finds this overload by argument-dependent lookup and prints the case by its name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const FailingDatabase& database, std::ostream* out) {
    *out << database.name;
}

void WriteBuilder(TrelvoDatabaseBuilder builder, const std::string& path) {
    builder.WriteTo(path);
}

// Rebuilds the path that the writer got from dir.FilePath(name). The two agree because the test
// puts the database directly into that folder; boxStart is given only the database path, not the
// folder.
std::string SchemaPathBeside(const std::string& database, const std::string& name) {
    return (std::filesystem::path(database).parent_path() / name).string();
}

// A database with ODBCINFO whose schema file is the named file beside it.
void WriteNamingSchemaFile(const std::string& path, const TemporaryDirectory& dir, const std::string& name) {
    WriteBuilder(std::move(TrelvoDatabaseBuilder()
                               .WithOdbcInfoTable()
                               .AddOdbcInfo("ODBC CONNECTION", "Nowhere")
                               .AddOdbcInfo("SCHEMA FILE", dir.FilePath(name))),
                 path);
}

const FailingDatabase kFailingDatabases[] = {
    {"NeitherTable",
     [](const std::string& path, const TemporaryDirectory&) {
         WriteBuilder(std::move(TrelvoDatabaseBuilder().WithScriptTables()), path);
     },
     [](const std::string& path) {
         return "Failed to open database [" + path +
                "].\n\nThis could be due to one of the following reasons:\n\n1. The Access file is not a Trelvo "
                "database.";
     }},
    {"SystemTableWithoutAColumn",
     [](const std::string& path, const TemporaryDirectory&) {
         WriteBuilder(std::move(TrelvoDatabaseBuilder().AddTable(
                          {"ZV_DTLSYSTEM",
                           {{"CS", vexlor::mkmdb::ColumnType::Long}, {"DPU", vexlor::mkmdb::ColumnType::Long}},
                           {}})),
                      path);
     },
     [](const std::string& path) { return "Failed to open database [" + path + "]."; }},
    {"NotADatabase", [](const std::string& path, const TemporaryDirectory&) { std::ofstream(path) << "plain text\n"; },
     [](const std::string&) { return std::string(); }},
    {"ConfigurationTableWithoutRows",
     [](const std::string& path, const TemporaryDirectory&) {
         // ODBCINFO exists but has no rows, so the schema file path stays empty and the message
         // quotes ''. The system table written beside it does not turn the file into a usable
         // local database.
         WriteBuilder(std::move(TrelvoDatabaseBuilder().WithOdbcInfoTable().WithSystemTable()), path);
     },
     [](const std::string&) {
         return std::string("The schema file '' named in the database cannot be read: No such file or directory.");
     }},
    {"MissingSchemaFile",
     [](const std::string& path, const TemporaryDirectory& dir) { WriteNamingSchemaFile(path, dir, "absent.sch"); },
     [](const std::string& path) {
         return "The schema file '" + SchemaPathBeside(path, "absent.sch") +
                "' named in the database cannot be read: No such file or directory.";
     }},
    // A FIFO is refused at once, never waited on (nobody writes to it).
    {"SchemaFileIsAFifo",
     [](const std::string& path, const TemporaryDirectory& dir) {
         mkfifo(dir.FilePath("schema.fifo").c_str(), 0600);
         WriteNamingSchemaFile(path, dir, "schema.fifo");
     },
     [](const std::string& path) {
         return "The schema file '" + SchemaPathBeside(path, "schema.fifo") +
                "' named in the database cannot be read: Not a regular file.";
     }},
    // Sparse: refused by its size, unread.
    {"SchemaFileOfEightGigabytes",
     [](const std::string& path, const TemporaryDirectory& dir) {
         std::ofstream(dir.FilePath("huge.sch")) << "xx";
         // Only two bytes are written; the resize extends the file to 8 << 30 = 8589934592 bytes.
         // The operand has to be a uintmax_t, since the shift would overflow a 32-bit int.
         std::filesystem::resize_file(dir.FilePath("huge.sch"), std::uintmax_t{8} << 30);
         WriteNamingSchemaFile(path, dir, "huge.sch");
     },
     [](const std::string& path) {
         return "The schema file '" + SchemaPathBeside(path, "huge.sch") +
                "' named in the database cannot be read: File too large.";
     }},
};

class ValidationFailureTest : public ::testing::TestWithParam<FailingDatabase> {};

TEST_P(ValidationFailureTest, ShowsItsMessageAndExitsWithOneWithoutAReport) {
    TemporaryDirectory dir;
    const std::string database = dir.FilePath("trelvo.mdb");
    GetParam().write(database, dir);
    const std::string report = dir.FilePath("report.txt");
    const VexlorRun run = RunVexlor({"-a", database, "-r", report});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    // A failed validation has to end the run before the report file is created, so even an empty
    // one counts as a failure.
    EXPECT_FALSE(std::filesystem::exists(report));
    const auto box = run.standardError.find("[Vexlor]\n");
    if (!GetParam().boxStart) {
        EXPECT_EQ(box, std::string::npos) << "this failure shows no message\n" << run.standardError;
        return;
    }
    ASSERT_NE(box, std::string::npos) << run.standardError;
    // The search starts one character after the first marker, so a hit can only be a second box.
    EXPECT_EQ(run.standardError.find("[Vexlor]\n", box + 1), std::string::npos) << "one box only";
    // The marker "[Vexlor]\n" is nine characters long, so the text of the message starts at box +
    // 9.
    const std::string text = run.standardError.substr(box + 9);
    EXPECT_TRUE(text.starts_with(GetParam().boxStart(database))) << text;
    EXPECT_FALSE(text.empty());
}

// The entry's name becomes the last part of the test name, so names have to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Databases, ValidationFailureTest, ::testing::ValuesIn(kFailingDatabases),
                         [](const auto& database) { return std::string(database.param.name); });

}  // namespace
