#include "app/scan_app.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/failure_message.h"
#include "app/program_settings.h"
#include "platform/framework/message_box.h"
#include "resources/progress_dialog_template.h"
#include "support/recording_front_end.h"
#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

using namespace vexlor::app;
using namespace vexlor::framework;

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;
using vexlor::mkmdb::JetVersion;

// The application driven in-process, as main drives it, on a recording front end.
class ScanAppTest : public ::testing::Test {
protected:
    int RunApp(std::vector<std::string> arguments, const Settings& settings = Settings{}) {
        return RunAppOn(m_frontEnd, std::move(arguments), settings);
    }
    static int RunAppOn(RecordingFrontEnd& frontEnd, std::vector<std::string> arguments, const Settings& settings) {
        arguments.insert(arguments.begin(), "vexlor");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        CScanApp app(settings, frontEnd);
        return AfxWinMain(app, static_cast<int>(argv.size()), argv.data());
    }
    std::string Report() const { return m_dir.FilePath("report.txt"); }

    TemporaryDirectory m_dir;
    RecordingFrontEnd m_frontEnd;
};

TEST_F(ScanAppTest, RunsTheWholeScanAndNamesTheReportInTheCompletionBox) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    builder.AddScriptWithSource("Alpha", "Attach \"~IE4.EXE~Main\"\nwindow(1)\nListBox(2)\n");
    builder.AddScriptWithSource("Beta", "Attach \"~IE4.EXE~x\"\nButton(1)\n");
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    m_frontEnd.answers = {IDCANCEL};

    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "-k", "button"}), 0);
    EXPECT_EQ(ReadReportWithoutDate(Report()), "Trelvo Database Scanner\nDatabase: " + database +
                                                   "\nDate:     <date>\n"
                                                   "\nScript 'Alpha'\n    1 Attach \"~IE4.EXE~Main\"\n"
                                                   "\nScript 'Beta'\n    1 Attach \"~IE4.EXE~x\"\n"
                                                   "    2     Button(1)\n" +
                                                   ExpectedTotals(2, 2, 0, 2, 1));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_TRUE(m_frontEnd.boxes[0].text.starts_with("The scan is completed.")) << m_frontEnd.boxes[0].text;
    EXPECT_TRUE(m_frontEnd.viewedPaths.empty()) << "Cancel declines the viewer";
    EXPECT_EQ(m_frontEnd.dialog_.texts[IDC_STATUS], "Done.");
}

struct StopRequest {
    const char* name;
    RecordingFrontEnd::Event event;
    int scripts;         // in the database
    int scannedBefore;   // scripts scanned when the request is taken
    const char* reason;  // the words after "The scan stopped "
    const char* scanned;
};

void PrintTo(const StopRequest& request, std::ostream* out) {
    *out << request.name;
}

const StopRequest kStopRequests[] = {
    {"CancelBeforeTheFirstScript", RecordingFrontEnd::Event::Command, 3, 0, "after it was cancelled",
     "0 of 3 scripts were scanned"},
    {"CancelAfterTheSecondScript", RecordingFrontEnd::Event::Command, 3, 2, "after it was cancelled",
     "2 of 3 scripts were scanned"},
    {"CancelOfTheOnlyScript", RecordingFrontEnd::Event::Command, 1, 0, "after it was cancelled",
     "0 of 1 script was scanned"},
    {"QuitAfterTheFirstScript", RecordingFrontEnd::Event::Quit, 3, 1, "after a request to quit",
     "1 of 3 scripts were scanned"},
};

class StoppedScanTest : public ScanAppTest, public ::testing::WithParamInterface<StopRequest> {};

// A request taken before a script stops the scan there: the report holds what was scanned (and the
// aborted block after a Cancel), and its last line, like the first of the completion box that still
// offers the report, says that the scan stopped, why, and how many of the scripts it scanned.
TEST_P(StoppedScanTest, TheReportAndTheBoxSayThatTheScanStopped) {
    const StopRequest& request = GetParam();
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    std::string sections;
    for (int i = 0; i < request.scripts; ++i) {
        const std::string name = "S" + std::to_string(i);
        builder.AddScriptWithSource(name, "Attach \"~IE4.EXE~x\"\n");
        if (i < request.scannedBefore) {
            sections += "\nScript '" + name + "'\n    1 Attach \"~IE4.EXE~x\"\n";
        }
    }
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    // Pump 1 comes before the database is opened and pump k + 1 before script k; what is added at a
    // pump's idle round is taken by the next pump.
    const std::size_t addingPump = static_cast<std::size_t>(request.scannedBefore) + 1;
    m_frontEnd.whenIdle = [&](long) {
        if (m_frontEnd.idleCounts.size() == addingPump) {
            m_frontEnd.events.emplace_back(request.event, IDC_CANCEL_BUTTON);
        }
    };
    m_frontEnd.answers = {IDCANCEL};

    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
    const bool cancelled = request.event == RecordingFrontEnd::Event::Command;
    const std::string stopped = std::string("The scan stopped ") + request.reason + ": " + request.scanned +
                                ". Scripts that were not scanned may need attention.";
    const int n = request.scannedBefore;
    EXPECT_EQ(ReadReportWithoutDate(Report()),
              "Trelvo Database Scanner\nDatabase: " + database + "\nDate:     <date>\n" + sections +
                  (cancelled ? "\n-------------------\n Execution aborted \n-------------------\n" : "") +
                  ExpectedTotalLines(n, n, 0, n, 0) + stopped + "\n");
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, stopped + "\r\nPlease read the report in file " + Report() +
                                            "\r\n\r\nClick OK to view the report in NotePad, click Cancel to quit.");
    EXPECT_EQ(m_frontEnd.boxes[0].style, MB_ICONINFORMATION | MB_OKCANCEL);
    EXPECT_EQ(m_frontEnd.dialog_.texts[IDC_STATUS], "Done.");
}

INSTANTIATE_TEST_SUITE_P(Requests, StoppedScanTest, ::testing::ValuesIn(kStopRequests),
                         [](const auto& request) { return std::string(request.param.name); });

// OK in the completion box starts the viewer; one that cannot start gets a box naming it and why.
TEST_F(ScanAppTest, AViewerThatCannotStartIsNamedInABox) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    m_frontEnd.answers = {IDOK};
    m_frontEnd.viewerFailure = StartFailure{"mousepad", "No such file or directory"};

    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
    EXPECT_EQ(m_frontEnd.viewedPaths, std::vector<std::string>{Report()});
    ASSERT_EQ(m_frontEnd.boxes.size(), 2u);
    EXPECT_EQ(m_frontEnd.boxes[1].text,
              "The viewer 'mousepad' cannot be started to show the report: No such file or directory.");
    EXPECT_EQ(m_frontEnd.boxes[1].style, static_cast<unsigned>(MB_ICONEXCLAMATION));
}

// A valid database with one script that has a finding, at the path.
std::string OneScriptDatabase(const std::filesystem::path& path) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    builder.AddScriptWithSource("Alpha", "Attach \"~IE4.EXE~Main\"\n");
    return builder.WriteTo(path);
}

// The file chooser, offered when no database was given and the default one is missing.
class DatabaseChooserTest : public ScanAppTest {
protected:
    void SetUp() override {
        m_settings.database = m_dir.FilePath("missing.mdb");
        m_frontEnd.answers = {IDCANCEL};
    }
    void Choose(const std::string& path) { m_frontEnd.databaseChoice = {FileChoice::Outcome::Chosen, path}; }

    Settings m_settings;
};

TEST_F(DatabaseChooserTest, TheChosenDatabaseIsScannedIntoAReportBesideIt) {
    const std::string chosen = OneScriptDatabase(m_dir.Path() / "chosen.mdb");
    Choose(chosen);

    EXPECT_EQ(RunApp({"-k", "button"}, m_settings), 0);
    EXPECT_EQ(m_frontEnd.databaseChoices, 1);
    const std::string report = m_dir.FilePath("chosen.txt");
    EXPECT_TRUE(ReadReportWithoutDate(report).starts_with("Trelvo Database Scanner\nDatabase: " + chosen + "\n"));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_NE(m_frontEnd.boxes[0].text.find("Please read the report in file " + report + "\r\n"), std::string::npos);
}

TEST_F(DatabaseChooserTest, AReportGivenOnTheCommandLineOrInTheSettingsIsKept) {
    Choose(OneScriptDatabase(m_dir.Path() / "chosen.mdb"));
    EXPECT_EQ(RunApp({"-r", Report()}, m_settings), 0);
    EXPECT_TRUE(std::filesystem::exists(Report()));

    m_settings.report = m_dir.FilePath("from-settings.txt");
    m_frontEnd.answers = {IDCANCEL};
    EXPECT_EQ(RunApp({}, m_settings), 0);
    EXPECT_TRUE(std::filesystem::exists(m_settings.report));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "chosen.txt"));
}

TEST_F(DatabaseChooserTest, CancellingTheChooserEndsQuietlyWithoutAReport) {
    m_frontEnd.databaseChoice = {FileChoice::Outcome::Cancelled, {}};
    m_settings.report = Report();

    EXPECT_EQ(RunApp({}, m_settings), 0);
    EXPECT_EQ(m_frontEnd.databaseChoices, 1);
    EXPECT_TRUE(m_frontEnd.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(Report()));
}

// A database named on the command line, an existing default, a quiet run and a front end without a chooser
// (the console) all go on as before: no chooser, and a missing database fails its validation.
TEST_F(DatabaseChooserTest, IsNotOfferedForAGivenOrExistingDatabaseNorByTheConsole) {
    Choose(OneScriptDatabase(m_dir.Path() / "chosen.mdb"));
    EXPECT_EQ(RunApp({"-a", m_settings.database, "-r", Report()}, m_settings), 1);
    EXPECT_EQ(m_frontEnd.databaseChoices, 0);

    Settings existing = m_settings;
    existing.database = OneScriptDatabase(m_dir.Path() / "default.mdb");
    EXPECT_EQ(RunApp({"-r", Report()}, existing), 0);
    EXPECT_EQ(m_frontEnd.databaseChoices, 0);
    EXPECT_NE(ReadReportWithoutDate(Report()).find("Database: " + existing.database + "\n"), std::string::npos);

    EXPECT_EQ(RunApp({"--quiet", "-r", Report()}, m_settings), 1);
    EXPECT_EQ(m_frontEnd.databaseChoices, 0);

    m_frontEnd.databaseChoice = {};
    m_frontEnd.boxes.clear();
    EXPECT_EQ(RunApp({"-r", Report()}, m_settings), 1);
    EXPECT_EQ(m_frontEnd.databaseChoices, 1);
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, "Could not find file '" + m_settings.database + "'.");
}

// The completion box names the viewer that OK starts, as the front end calls it.
TEST_F(ScanAppTest, TheCompletionBoxNamesTheFrontEndsViewer) {
    const std::string database = OneScriptDatabase(m_dir.Path() / "trelvo.mdb");
    m_frontEnd.viewerName = "mousepad";
    m_frontEnd.answers = {IDCANCEL};

    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_TRUE(
        m_frontEnd.boxes[0].text.ends_with("\r\n\r\nClick OK to view the report in mousepad, click Cancel to quit."))
        << m_frontEnd.boxes[0].text;
}

TEST_F(ScanAppTest, EachRunUsesTheSettingsItWasGiven) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    builder.AddScriptWithSource("Caf\xE9", "Attach \"~IE4.EXE~Main\"\n");
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    Settings utf8;
    utf8.database = database;
    utf8.report = m_dir.FilePath("from-settings.txt");
    utf8.reportEncoding = ReportEncoding::Utf8;
    m_frontEnd.answers = {IDCANCEL, IDCANCEL};

    ASSERT_EQ(RunApp({}, utf8), 0);
    ASSERT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
    EXPECT_NE(ReadReportWithoutDate(utf8.report).find("Script 'Caf\xC3\xA9'"), std::string::npos);
    EXPECT_NE(ReadReportWithoutDate(Report()).find("Script 'Caf\xE9'"), std::string::npos)
        << "the second run keeps the default encoding";
}

TEST_F(ScanAppTest, AFailedValidationEndsWithOneAndWritesNoReport) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables();
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");

    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 1);
    EXPECT_FALSE(std::filesystem::exists(Report()));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_TRUE(m_frontEnd.boxes[0].text.starts_with("Failed to open database [" + database + "]."));
}

// The address space this process has mapped, in bytes (VmSize of /proc/self/status).
rlim_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:")) {
            return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}

// A database with a script of 12 MB, written by a child process so that this one's heap never holds it.
void WriteLargeScriptDatabase(const std::filesystem::path& path) {
    const pid_t writer = fork();
    if (writer == 0) {
        TrelvoDatabaseBuilder builder(JetVersion::Jet3);
        builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
        builder.AddScriptWithSource("Small", "Attach \"~IE4.EXE~Main\"\n");
        std::string large = "Attach \"~IE4.EXE~Main\"\r\n";
        while (large.size() < 12 * 1024 * 1024) {
            large += "ListBox(\"a line of the large script\")\r\n";
        }
        builder.AddScriptWithSource("Large", large);
        builder.WriteTo(path);
        std::_Exit(0);
    }
    int status = -1;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the database was not written";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// A script larger than the memory left: the failure that reaches main names the script, not the
// allocator's exception. The run goes in a child process whose address space may grow by 8 MB only.
TEST_F(ScanAppTest, RunningOutOfMemoryNamesTheScriptBeingRead) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer's allocator does not throw std::bad_alloc";
    }
    const std::filesystem::path database = m_dir.Path() / "trelvo.mdb";
    ASSERT_NO_FATAL_FAILURE(WriteLargeScriptDatabase(database));

    const auto runWithLittleMemory = [&] {
        malloc_trim(0);
        const rlim_t limit = MappedBytes() + 8 * 1024 * 1024;
        const rlimit addressSpace{limit, limit};
        setrlimit(RLIMIT_AS, &addressSpace);
        try {
            RunApp({"-a", database.string(), "-r", Report()});
            std::fputs("no failure\n", stderr);
        } catch (...) {
            std::fprintf(stderr, "%s\n", StoppedMessage(std::current_exception()).c_str());
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(runWithLittleMemory(), testing::ExitedWithCode(0),
                "^The program stopped: Out of memory while reading the script 'Large'\\.\n$");
}

TEST_F(ScanAppTest, AnInvalidCommandLineEndsAsAValueWithOneAfterTheUsageBox) {
    try {
        RunApp({"-x"});
        FAIL() << "the command line was accepted";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 1);
    }
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, kUsageText);
}

}  // namespace

// A database of many scripts that uses every part of the scan: raw and mapped attaches (aliases to an
// Internet Explorer module, to another module, without a module), suspect statements and keywords,
// scripts without findings, a Null source, and sources long enough for long-value pages.
std::string WriteVariedScripts(const std::filesystem::path& path, JetVersion version) {
    TrelvoDatabaseBuilder builder(version);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    for (int alias = 0; alias < 40; alias += 2) {
        builder.AddAlias("Web" + std::to_string(alias), alias % 4 == 0 ? "IEXPLORE.EXE" : "NOTEPAD.EXE");
    }
    builder.AddAlias(std::string("NoModule"), vexlor::mkmdb::Value{});
    const char* const statements[] = {"ListBox(1)", "Button(2)", "ComboBox(3)", "Edit(4)", "window(5)"};
    for (int i = 0; i < 400; ++i) {
        std::string source;
        for (int line = 0; line < i % 7; ++line) {
            source +=
                i % 3 == 0 ? "Attach \"~IE4.EXE~Main\"\r\n" : "Attach \"Web" + std::to_string((i + line) % 41) + "\"\n";
            source += std::string(statements[(i + line) % 5]) + "\n";
        }
        if (i % 50 == 7) {
            source += "Attach \"NoModule\"\nListBox(9)\n" + std::string(30000, 'x') + "\n";
        }
        builder.AddScriptWithSource("Script" + std::to_string(i), source);
    }
    builder.AddScript(std::string("ScriptNull"), 1)
        .AddScriptSource(std::string("ScriptNull"), 1, vexlor::mkmdb::Value{});
    return builder.WriteTo(path);
}

// The file as stored, without its line that holds the start time.
std::string ReadWithoutStartTime(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    const std::size_t at = text.find("\"startTime\"");
    if (at != std::string::npos) {
        text.erase(at, text.find('\n', at) - at);
    }
    return text;
}

// The scripts scanned by a pool of threads give the reports (text, JSON and SARIF, whose script sections
// the workers format), the counters and the box of one thread.
TEST_F(ScanAppTest, EightThreadsWriteTheReportsOfOne) {
    const std::string json = m_dir.FilePath("report.json");
    const std::string sarif = m_dir.FilePath("report.sarif");
    for (const JetVersion version : {JetVersion::Jet3, JetVersion::Jet4}) {
        const std::string database = WriteVariedScripts(m_dir.Path() / "varied.mdb", version);
        for (const std::vector<std::string>& keywords : {std::vector<std::string>{}, {"-k", "button", "-k", "edit"}}) {
            std::vector<std::vector<std::string>> reports;
            for (const int threads : {1, 8}) {
                Settings settings;
                settings.scanThreads = threads;
                std::vector<std::string> arguments{"-a",     database,         "-r",
                                                   Report(), "--json=" + json, "--sarif=" + sarif};
                arguments.insert(arguments.end(), keywords.begin(), keywords.end());
                m_frontEnd.answers = {IDCANCEL};
                ASSERT_EQ(RunApp(arguments, settings), 0);
                reports.push_back(
                    {ReadReportWithoutDate(Report()), ReadWithoutStartTime(json), ReadWithoutStartTime(sarif)});
            }
            EXPECT_NE(reports[0][0].find("Total scripts scanned:                401\n"), std::string::npos)
                << reports[0][0];
            EXPECT_NE(reports[0][1].find("\"mappedAttach\""), std::string::npos);
            EXPECT_NE(reports[0][2].find("\"ruleId\": \"VEX003\""), std::string::npos);
            EXPECT_EQ(reports[1], reports[0]);
        }
    }
    EXPECT_EQ(m_frontEnd.boxes.size(), 8u);
    for (const auto& box : m_frontEnd.boxes) {
        EXPECT_EQ(box.text, m_frontEnd.boxes[0].text);
    }
}

// A cancel taken before script k, while later scripts are in the workers' hands: the report is that of
// the k scripts before it, as on one thread.
TEST_F(ScanAppTest, ACancelWithEightThreadsStopsAtTheScriptItWasTakenBefore) {
    const std::string database = WriteVariedScripts(m_dir.Path() / "varied.mdb", JetVersion::Jet4);
    for (const int cancelBefore : {0, 1, 37, 400}) {
        std::vector<std::string> reports;
        for (const int threads : {1, 8}) {
            RecordingFrontEnd frontEnd;
            frontEnd.answers = {IDCANCEL};
            // Pump 1 comes before the database is opened and pump k + 1 before script k.
            frontEnd.whenIdle = [&](long) {
                if (frontEnd.idleCounts.size() == static_cast<std::size_t>(cancelBefore) + 1) {
                    frontEnd.events.emplace_back(RecordingFrontEnd::Event::Command, IDC_CANCEL_BUTTON);
                }
            };
            Settings settings;
            settings.scanThreads = threads;
            ASSERT_EQ(RunAppOn(frontEnd, {"-a", database, "-r", Report()}, settings), 0);
            reports.push_back(ReadReportWithoutDate(Report()));
            ASSERT_EQ(frontEnd.boxes.size(), 1u);
            EXPECT_NE(frontEnd.boxes[0].text.find(std::to_string(cancelBefore) + " of 401 scripts were scanned"),
                      std::string::npos)
                << frontEnd.boxes[0].text;
        }
        EXPECT_NE(reports[0].find(" Execution aborted "), std::string::npos);
        EXPECT_EQ(reports[1], reports[0]) << "cancelled before script " << cancelBefore;
    }
}
