// How a run ends when its report cannot be what it should: a report path that names a file of the
// database, a report that cannot be created or written or that another program holds, a signal while
// the report waits to be opened, and a scan that a database error stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "support/blocked_report.h"
#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

const std::string kCompletion = "The scan is completed.";

// The completion box of a run, as the console prints it, that opens with the sentence.
std::string CompletionBox(const std::string& sentence, const std::string& report) {
    return "[Vexlor]\n" + sentence + "\nPlease read the report in file " + report +
           "\n\nClick OK to view the report in " + ConsoleViewerName() + ", click Cancel to quit.\n";
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A valid database with one script that has a finding; its ZV_MAP_ATTACH_ALIAS is a link to the
// alias table of sources.mdb beside it, and another link leads to a file that is not there.
TrelvoDatabaseBuilder LinkingDatabase(const TemporaryDirectory& dir) {
    TrelvoDatabaseBuilder sources;
    sources.WithAliasTable().AddAlias("Browser", "IEXPLORE.EXE").WriteTo(dir.Path() / "sources.mdb");
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithSystemTable().AddScriptWithSource("A", "Attach \"~IE4.EXE~x\"\n");
    builder.AddAccessLink({"ZV_MAP_ATTACH_ALIAS", dir.FilePath("sources.mdb"), "ZV_MAP_ATTACH_ALIAS"});
    builder.AddAccessLink({"ARCHIVE", "Z:\\old\\archive.mdb", "ARCHIVE"});
    return builder;
}

struct ProtectedPath {
    const char* name;
    // Makes the report path (from the database's path) and returns it.
    std::function<std::string(const TemporaryDirectory& dir, const std::string& database)> reportPath;
    // The box's words for the protected file, and its path.
    const char* what;
    std::function<std::string(const TemporaryDirectory& dir, const std::string& database)> protectedPath;
};

void PrintTo(const ProtectedPath& path, std::ostream* out) {
    *out << path.name;
}

std::string TheDatabase(const TemporaryDirectory&, const std::string& database) {
    return database;
}

const ProtectedPath kProtectedPaths[] = {
    {"TheDatabaseItself", TheDatabase, "is the database file", TheDatabase},
    {"TheDatabaseSpelledOtherwise",
     [](const TemporaryDirectory& dir, const std::string&) {
         fs::create_directory(dir.Path() / "sub");
         return dir.Path().string() + "/sub/.././trelvo.mdb";
     },
     "is the database file", TheDatabase},
    {"ASymbolicLinkToTheDatabase",
     [](const TemporaryDirectory& dir, const std::string& database) {
         fs::create_symlink(database, dir.Path() / "link.mdb");
         return dir.FilePath("link.mdb");
     },
     "is the database file", TheDatabase},
    {"AHardLinkToTheDatabase",
     [](const TemporaryDirectory& dir, const std::string& database) {
         fs::create_hard_link(database, dir.Path() / "hard.mdb");
         return dir.FilePath("hard.mdb");
     },
     "is the database file", TheDatabase},
    {"AFileTheDatabaseLinksTo",
     [](const TemporaryDirectory& dir, const std::string&) { return dir.FilePath("sources.mdb"); }, "is the file",
     [](const TemporaryDirectory& dir, const std::string&) { return dir.FilePath("sources.mdb"); }},
    {"WhereAMissingLinkedFileWouldBeFound",
     [](const TemporaryDirectory& dir, const std::string&) { return dir.FilePath("archive.mdb"); }, "is the file",
     [](const TemporaryDirectory& dir, const std::string&) { return dir.FilePath("archive.mdb"); }},
};

class ReportOverAProtectedFile : public ::testing::TestWithParam<ProtectedPath> {};

// Refused before anything is written: the box names both paths, the exit code is 1, every file of
// the database keeps its bytes and a missing one is not created.
TEST_P(ReportOverAProtectedFile, IsRefusedAndNothingIsWritten) {
    TemporaryDirectory dir;
    const std::string database = LinkingDatabase(dir).WriteTo(dir.Path() / "trelvo.mdb");
    const std::string report = GetParam().reportPath(dir, database);
    const std::string protectedPath = GetParam().protectedPath(dir, database);
    const std::string databaseBytes = Bytes(database);
    const std::string sourcesBytes = Bytes(dir.FilePath("sources.mdb"));

    const VexlorRun run = RunVexlor({"-a", database, "-r", report});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    const std::string suffix = std::string(GetParam().what) == "is the file" ? "' that the database links to." : "'.";
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe report file '" + report + "' " + GetParam().what + " '" +
                                     protectedPath + suffix + " Choose another report file.\n"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find("Scanning"), std::string::npos) << "nothing is scanned";
    EXPECT_EQ(run.standardError.find(kCompletion), std::string::npos);
    EXPECT_EQ(Bytes(database), databaseBytes);
    EXPECT_EQ(Bytes(dir.FilePath("sources.mdb")), sourcesBytes);
    EXPECT_FALSE(fs::exists(dir.Path() / "archive.mdb"));
}

INSTANTIATE_TEST_SUITE_P(Paths, ReportOverAProtectedFile, ::testing::ValuesIn(kProtectedPaths),
                         [](const auto& path) { return std::string(path.param.name); });

class ReportEndingTest : public ::testing::Test {
protected:
    std::string Database(TrelvoDatabaseBuilder builder) const { return builder.WriteTo(m_dir.Path() / "trelvo.mdb"); }
    std::string ScannableDatabase() const {
        TrelvoDatabaseBuilder builder;
        builder.WithScriptTables().WithAliasTable().WithSystemTable();
        builder.AddScriptWithSource("A", "Attach \"~IE4.EXE~x\"\n");
        return Database(builder);
    }
    // A database whose report is written in several parts, over a while.
    std::string LargeDatabase() const {
        TrelvoDatabaseBuilder builder;
        builder.WithScriptTables().WithAliasTable().WithSystemTable();
        for (int i = 0; i < 3000; ++i) {
            builder.AddScriptWithSource("S" + std::to_string(10000 + i),
                                        "Attach \"~IE4.EXE~a window with a long title\"\n");
        }
        return Database(builder);
    }
    // Runs the binary and checks that it ended with exit code 1 after a box that starts with the text,
    // and without the completion box.
    void ExpectEndingBox(const std::vector<std::string>& arguments, const std::string& text,
                         const VexlorOptions& options = {}) const {
        const VexlorRun run = RunVexlor(arguments, options);
        EXPECT_EQ(run.exitCode, 1) << run.standardError;
        EXPECT_NE(run.standardError.find("[Vexlor]\n" + text), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardError.find(kCompletion), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardError.find("Done."), std::string::npos);
    }

    TemporaryDirectory m_dir;
};

TEST_F(ReportEndingTest, AReportThatCannotBeCreatedEndsWithABoxNamingItAndTheReason) {
    const std::string database = ScannableDatabase();
    struct Uncreatable {
        std::string path;
        const char* reason;
    };
    for (const Uncreatable& report :
         {Uncreatable{m_dir.FilePath("no-such-folder/report.txt"), "No such file or directory"},
          Uncreatable{m_dir.Path().string(), "Is a directory"},
          Uncreatable{database + "/report.txt", "Not a directory"}}) {
        ExpectEndingBox({"-a", database, "-r", report.path},
                        "The report file '" + report.path + "' cannot be created: " + report.reason + ".\n");
        EXPECT_FALSE(fs::exists(m_dir.Path() / "no-such-folder"));
    }
}

// A folder without write permission stops only a user who is not root: as root, the run is started as
// the user nobody.
TEST_F(ReportEndingTest, AReportInAReadOnlyFolderCannotBeCreated) {
    const std::string database = ScannableDatabase();
    fs::create_directory(m_dir.Path() / "read-only");
    fs::permissions(m_dir.Path() / "read-only", fs::perms(0555));
    fs::permissions(m_dir.Path(), fs::perms(0755));
    VexlorOptions options;
    if (geteuid() == 0) {
        options.launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    const std::string report = m_dir.FilePath("read-only/report.txt");
    ExpectEndingBox({"-a", database, "-r", report},
                    "The report file '" + report + "' cannot be created: Permission denied.\n", options);
    EXPECT_FALSE(fs::exists(report));
}

// A read-only file system, mounted for the run alone in a mount namespace of its own (root only).
TEST_F(ReportEndingTest, AReportOnAReadOnlyFileSystemCannotBeCreated) {
    if (geteuid() != 0 || std::system("unshare --mount --propagation private true 2>/dev/null") != 0) {
        GTEST_SKIP() << "mounting a read-only file system needs root and mount namespaces";
    }
    const std::string database = ScannableDatabase();
    const std::string mountPoint = m_dir.FilePath("mounted");
    fs::create_directory(mountPoint);
    VexlorOptions options;
    options.launcher = {"unshare",
                        "--mount",
                        "--propagation",
                        "private",
                        "sh",
                        "-c",
                        "mount -t tmpfs -o ro vexlor-test \"$0\" && exec \"$@\"",
                        mountPoint};
    const std::string report = mountPoint + "/report.txt";
    ExpectEndingBox({"-a", database, "-r", report},
                    "The report file '" + report + "' cannot be created: Read-only file system.\n", options);
}

// The scan stops at the failed write; the box says that the report is incomplete.
TEST_F(ReportEndingTest, AReportThatCannotBeWrittenEndsWithABoxSayingItIsIncomplete) {
    if (!fs::exists("/dev/full")) {
        if (std::getenv("CI") != nullptr) {
            FAIL() << "no /dev/full";
        }
        GTEST_SKIP() << "no /dev/full";
    }
    const VexlorRun run = RunVexlor({"-a", LargeDatabase(), "-r", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe report file '/dev/full' cannot be written: No space left on "
                                     "device.\nThe report is incomplete.\n"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find(kCompletion), std::string::npos);
}

// A reader that goes away before the report is written: the write fails, it does not end the program.
TEST_F(ReportEndingTest, AFifoReaderThatGoesAwayMakesAFailedWrite) {
    const std::string database = LargeDatabase();
    const std::string fifo = m_dir.FilePath("report.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    VexlorOptions options;
    // The reader comes, so that the open succeeds, and is gone before anything is written.
    options.whileRunning = [&](int) { ASSERT_TRUE(CloseOnceOpenedForWriting(fifo)); };
    ExpectEndingBox({"-a", database, "-r", fifo},
                    "The report file '" + fifo + "' cannot be written: Broken pipe.\nThe report is incomplete.\n",
                    options);
}

// Another scan (here: the lock it holds) has the report: the run is refused before the file is emptied,
// and once the lock is released the report is written.
TEST_F(ReportEndingTest, AReportHeldByAnotherProgramIsRefusedAndKeepsItsBytes) {
    const std::string database = ScannableDatabase();
    const std::string report = m_dir.FilePath("report.txt");
    const std::string firstReport = "Trelvo Database Scanner\r\nthe report of the first scan\r\n";
    std::ofstream(report, std::ios::binary) << firstReport;
    const int held = ::open(report.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    ExpectEndingBox({"-a", database, "-r", report}, "The report file '" + report + "' is in use by another program.\n");
    EXPECT_EQ(Bytes(report), firstReport);

    ::close(held);
    const VexlorRun run = RunVexlor({"-a", database, "-r", report});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(Bytes(report).ends_with("You should review and correct the indicated script statements.\r\n"));
}

// Standard output as the report: a pipe here, as in "vexlor -r /dev/stdout | less".
TEST_F(ReportEndingTest, StandardOutputCanBeTheReport) {
    const std::string database = ScannableDatabase();
    const VexlorRun run = RunVexlor({"-a", database, "-r", "/dev/stdout"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(run.standardOutput.starts_with("Trelvo Database Scanner\r\nDatabase: " + database + "\r\n"))
        << run.standardOutput;
    EXPECT_TRUE(run.standardOutput.ends_with("You should review and correct the indicated script statements.\r\n"));
}

// A cancel or quit request while the report is a FIFO that nobody reads: the wait ends, and with it the
// run, quietly and at once, with exit code 0 and nothing written.
TEST_F(ReportEndingTest, ARequestWhileAFifoReportWaitsForItsReaderEndsTheRun) {
    const std::string database = ScannableDatabase();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string fifo = m_dir.FilePath("report-" + std::to_string(signal) + ".fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        VexlorOptions options;
        // A run that goes on waiting ends here instead.
        options.timeLimit = std::chrono::seconds(30);
        options.whileRunning = [&](int pid) {
            ASSERT_TRUE(AwaitTheWaitForAReader(pid, database));
            ::kill(pid, signal);
        };
        const VexlorRun run = RunVexlor({"-a", database, "-r", fifo}, options);
        EXPECT_FALSE(run.timedOut) << "signal " << signal;
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << "\n" << run.standardError;
        EXPECT_EQ(run.standardError.find("[Vexlor]"), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardError.find("Scanning"), std::string::npos) << run.standardError;
        // Nobody has it open for writing: a reader gets the end at once.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        char byte = 0;
        EXPECT_EQ(::read(reader, &byte, 1), 0);
        ::close(reader);
    }
}

// Zeroes every long-value page of the file; in these databases they hold only the one long source.
void ZeroLongValuePages(const std::string& database) {
    std::string bytes = Bytes(database);
    const std::size_t pageSize = bytes.at(0x14) == 0 ? 2048 : 4096;
    std::size_t zeroed = 0;
    for (std::size_t page = pageSize; page + pageSize <= bytes.size(); page += pageSize) {
        if (bytes[page] == 0x01 && bytes.compare(page + 4, 4, "LVAL") == 0) {
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page), pageSize, '\0');
            ++zeroed;
        }
    }
    ASSERT_GT(zeroed, 0u) << "no long-value page";
    std::ofstream(database, std::ios::binary | std::ios::trunc) << bytes;
}

struct DatabaseErrorEnding {
    const char* name;
    // Writes the database into the folder and returns its path.
    std::function<std::string(const TemporaryDirectory& dir)> database;
    // What the last line says was scanned.
    const char* scanned;
    int totalScanned;
};

void PrintTo(const DatabaseErrorEnding& ending, std::ostream* out) {
    *out << ending.name;
}

// Three scripts with a finding each, in name order A, B, C; the one named longSource, if any, has a
// source long enough to be kept on long-value pages.
TrelvoDatabaseBuilder ThreeScripts(char longSource = 0) {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithSystemTable();
    for (const char name : {'A', 'B', 'C'}) {
        const std::string attach = std::string("Attach \"~IE4.EXE~") + name + "\"\n";
        builder.AddScriptWithSource(std::string(1, name),
                                    name == longSource ? attach + std::string(20000, 'x') + "\n" : attach);
    }
    return builder;
}

// A source is read when its script's turn comes: the damage of its long-value pages stops the scan there.
std::string ThreeScriptsWithADamagedSource(const TemporaryDirectory& dir, char damaged) {
    TrelvoDatabaseBuilder builder = ThreeScripts(damaged);
    builder.WithAliasTable();
    const std::string database = builder.WriteTo(dir.Path() / "trelvo.mdb");
    ZeroLongValuePages(database);
    return database;
}

// Script B attaches the alias whose module is kept on long-value pages, and those pages are damaged: the
// alias query fails at B's lookup, after A was scanned.
std::string ThreeScriptsWithADamagedAlias(const TemporaryDirectory& dir) {
    TrelvoDatabaseBuilder builder = ThreeScripts();
    builder.AddScriptWithSource("B2", "Attach \"Damaged\"\nListBox(1)\n");
    builder.AddTable({"ZV_MAP_ATTACH_ALIAS",
                      {{"ATTACH_NAME", vexlor::mkmdb::ColumnType::Text}, {"MODULE", vexlor::mkmdb::ColumnType::Memo}},
                      {{std::string("Damaged"), std::string(20000, 'M')}}});
    const std::string database = builder.WriteTo(dir.Path() / "trelvo.mdb");
    ZeroLongValuePages(database);
    return database;
}

const DatabaseErrorEnding kDatabaseErrorEndings[] = {
    // The alias query fails before the scripts are counted.
    {"NoAliasTable", [](const TemporaryDirectory& dir) { return ThreeScripts().WriteTo(dir.Path() / "trelvo.mdb"); },
     "0 scripts were scanned", 0},
    {"AliasTableLinkedToAMissingFile",
     [](const TemporaryDirectory& dir) {
         TrelvoDatabaseBuilder builder = ThreeScripts();
         builder.AddAccessLink({"ZV_MAP_ATTACH_ALIAS", dir.FilePath("gone.mdb"), "ZV_MAP_ATTACH_ALIAS"});
         return builder.WriteTo(dir.Path() / "trelvo.mdb");
     },
     "0 scripts were scanned", 0},
    {"FirstSourceDamaged", [](const TemporaryDirectory& dir) { return ThreeScriptsWithADamagedSource(dir, 'A'); },
     "0 of 3 scripts were scanned", 0},
    {"SecondSourceDamaged", [](const TemporaryDirectory& dir) { return ThreeScriptsWithADamagedSource(dir, 'B'); },
     "1 of 3 scripts were scanned", 1},
    {"AliasLookupFails", ThreeScriptsWithADamagedAlias, "2 of 4 scripts were scanned", 2},
};

// Each ending with the scripts scanned on the program's one thread and by a pool of eight.
class DatabaseErrorEndingTest : public ::testing::TestWithParam<std::tuple<DatabaseErrorEnding, const char*>> {};

// A scan that a database error stopped does not end as a finished one: after the error block and the
// totals of what was scanned, the report's last line and the completion box say that it stopped, why
// and how far it got; the exit code is 1.
TEST_P(DatabaseErrorEndingTest, SaysThatTheScanStoppedInTheReportAndTheBox) {
    TemporaryDirectory dir;
    const auto& [ending, threads] = GetParam();
    const std::string database = ending.database(dir);
    const std::string report = dir.FilePath("report.txt");
    VexlorOptions options;
    options.environment["VEXLOR_SCAN_THREADS"] = threads;
    const VexlorRun run = RunVexlor({"-a", database, "-r", report}, options);
    EXPECT_EQ(run.exitCode, 1) << run.standardError;

    const std::string stopped = std::string("The scan stopped after a database error: ") + ending.scanned +
                                ". Scripts that were not scanned may need attention.";
    const std::string text = ReadReportWithoutDate(report);
    const int scanned = ending.totalScanned;
    EXPECT_TRUE(text.ends_with("-------------------------------------\n" +
                               ExpectedTotalLines(scanned, scanned, 0, scanned, 0) + stopped + "\n"))
        << text;
    EXPECT_NE(text.find(" Database Error:\n"), std::string::npos) << text;
    EXPECT_NE(run.standardError.find(CompletionBox(stopped, report)), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find(kCompletion), std::string::npos) << run.standardError;
}

INSTANTIATE_TEST_SUITE_P(Causes, DatabaseErrorEndingTest,
                         ::testing::Combine(::testing::ValuesIn(kDatabaseErrorEndings), ::testing::Values("1", "8")),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param) +
                                    "Threads";
                         });

}  // namespace
