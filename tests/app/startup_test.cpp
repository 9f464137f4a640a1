/*
 * Checks what the program does before a scan gets going: options, settings from the environment
 * and the settings file, the choice of front end, and signals that are already waiting. Each test
 * starts the program through RunVexlor with a folder of its own and judges it by exit code, output
 * and the files left behind. Many runs name a database that does not exist, so a run that passes
 * the startup checks still ends soon, with exit code 1 and the validation's message. As a refused
 * setting also gives 1, the text on standard error is what tells the two apart.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/vexlor_process.h"

namespace {

namespace fs = std::filesystem;

VexlorOptions WithEnvironment(std::map<std::string, std::string> environment) {
    VexlorOptions options;
    options.environment = std::move(environment);
    return options;
}

// Gives each test an empty folder that stands in for the home or settings folder and holds the
// report path. Tests that check for an untouched folder rely on SetUp putting nothing in it.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test name
        // separates the tests within one process.
        m_dir = fs::temp_directory_path() / ("vexlor-startup-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    // remove_all deletes a symbolic link itself and does not follow it, which matters for the test
    // that links to /dev/zero.
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

TEST_F(StartupTest, AnUnknownOptionShowsTheUsageAndTouchesNoFile) {
    // HOME points into the test's folder, so a file the program created under its home would show
    // up in the emptiness check at the end.
    const VexlorRun run = RunVexlor({"-x", "-r", Path("report.txt")}, WithEnvironment({{"HOME", m_dir.string()}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe Vexlor utility program locates"), std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find("Trelvo Database Scan"), std::string::npos) << "no dialog before the scan run";
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(StartupTest, HelpAndVersionGoToTheStandardOutputWithExitCode0) {
    for (const char* option : {"--help", "--version"}) {
        const VexlorRun run = RunVexlor({option}, WithEnvironment({{"HOME", m_dir.string()}}));
        EXPECT_EQ(run.exitCode, 0) << option << "\n" << run.standardError;
        EXPECT_EQ(run.standardError, "") << option;
        // Each option is recognised by a text only its own output needs to have: the help must
        // list --version, and the version line must start its number with "Vexlor 0.".
        EXPECT_NE(run.standardOutput.find(std::string(option) == "--help" ? "--version" : "Vexlor 0."),
                  std::string::npos)
            << run.standardOutput;
    }
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(StartupTest, ACommandLineErrorNamesTheParameterBeforeTheUsage) {
    const VexlorRun run = RunVexlor({"-a", "x.mdb", "--jsn"}, WithEnvironment({{"HOME", m_dir.string()}}));
    EXPECT_EQ(run.exitCode, 1);
    // rfind with position 0 can match only at the very start, so this requires the error line to
    // come first, ahead of the usage. A match further on would give npos, not 0.
    EXPECT_EQ(run.standardError.rfind("Vexlor: unknown option '--jsn'\n", 0), 0u) << run.standardError;
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(StartupTest, AnAbsolutePathAfterAReachesTheRun) {
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")});
    EXPECT_EQ(run.exitCode, 1) << "the missing database fails the validation";
    EXPECT_NE(run.standardError.find("Trelvo Database Scan\nOpening the database ...\n"), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("missing.mdb"), std::string::npos) << run.standardError;
    EXPECT_FALSE(fs::exists(Path("report.txt")));
}

TEST_F(StartupTest, CancelOrQuitBeforeTheDatabaseIsOpenedEndsQuietly) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        VexlorOptions options;
        // The arguments are those of the previous test, which ends with 1 and names the missing
        // file. With a signal pending the run must end with 0 and without that name, so the signal
        // has to be honoured between the opening message and the first look at the database.
        options.pendingSignals = {signal};
        const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")}, options);
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << "\n" << run.standardError;
        EXPECT_NE(run.standardError.find("Opening the database ..."), std::string::npos);
        EXPECT_EQ(run.standardError.find("missing.mdb"), std::string::npos) << "the database was not touched";
        EXPECT_FALSE(fs::exists(Path("report.txt")));
    }
}

#ifdef VEXLOR_DESKTOP_MODULE
// The program alone, copied where neither its desktop module nor an installed one lies beside it.
class MissingModuleTest : public StartupTest {
protected:
    void SetUp() override {
        // The base class creates m_dir, so it has to run before the bin folder is made and the
        // program copied into it.
        StartupTest::SetUp();
        fs::create_directories(m_dir / "bin");
        fs::copy_file(VexlorBinary(), Path("bin/vexlor"));
        m_previous = std::getenv("VEXLOR_TEST_PROGRAM");
        ::setenv("VEXLOR_TEST_PROGRAM", Path("bin/vexlor").c_str(), 1);
    }
    void TearDown() override {
        if (m_previous != nullptr) {
            ::setenv("VEXLOR_TEST_PROGRAM", m_previous, 1);
        } else {
            ::unsetenv("VEXLOR_TEST_PROGRAM");
        }
        // The base class comes last here: it deletes the folder holding the copied program, which
        // the environment variable should no longer name by then.
        StartupTest::TearDown();
    }
    const char* m_previous = nullptr;
};

TEST_F(MissingModuleTest, TheDesktopAskedForEndsTheProgramNamingTheReason) {
    // With "gui" a desktop that cannot be loaded is fatal. The exit code alone would not prove it,
    // as the missing database also gives 1; the absence of the opening message does.
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"VEXLOR_FRONT_END", "gui"}}));
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("Vexlor: the desktop front end cannot be loaded: "), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("vexlor-desktop.so"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("Opening the database"), std::string::npos) << "no run without its front end";
}

TEST_F(MissingModuleTest, OtherwiseTheConsoleServesWithANote) {
    // With "auto" the same failure only adds a note. The expected text joins the note directly to
    // the console's first heading, so nothing may be printed between them.
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"VEXLOR_FRONT_END", "auto"}}));
    EXPECT_EQ(run.exitCode, 1) << "the missing database fails the validation";
    EXPECT_NE(run.standardError.find("Vexlor: the desktop front end cannot be loaded ("), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("); using the console.\nTrelvo Database Scan\n"), std::string::npos)
        << run.standardError;
}
#endif

// The settings file, read at the very start: only a regular file of at most 64 KB is read; another one
// is refused at once with a line naming it and the reason, and nothing else is done.
TEST_F(StartupTest, ASettingsFileThatIsNotASmallRegularFileIsRefusedAtOnce) {
    // One kind of unsuitable settings file: name labels failures and also names the case's folder,
    // make creates the file at the given path, and reason is the exact text expected after "cannot
    // be read: ".
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* reason;
    };
    const Case cases[] = {
        // Nobody ever writes to it.
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "Not a regular file"},
        {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "Not a regular file"},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "Is a directory"},
        // Sparse: refused by its size, unread.
        {"a file of 300 MB",
         [](const fs::path& file) {
             std::ofstream(file) << "# settings\n";
             // 300 << 20 is 314,572,800 bytes. Extending the file only sets its length, so the
             // case costs hardly any disk space or time.
             fs::resize_file(file, std::uintmax_t{300} << 20);
         },
         "File too large"},
        {"one byte over 64 KB",
         [](const fs::path& file) { std::ofstream(file) << std::string(64 * 1024, '#') << "\n"; }, "File too large"},
    };
    for (const Case& settingsFile : cases) {
        // A name may contain slashes: "a link to /dev/zero" becomes nested folders below m_dir.
        // That is why the folders are made with create_directories, which creates every missing
        // level.
        const fs::path folder = m_dir / settingsFile.name;
        fs::create_directories(folder / "vexlor");
        // The program looks for vexlor/vexlor.conf below XDG_CONFIG_HOME, so each case's folder
        // serves as that variable's value and the cases do not see each other's files.
        const fs::path file = folder / "vexlor" / "vexlor.conf";
        settingsFile.make(file);
        VexlorOptions options = WithEnvironment({{"XDG_CONFIG_HOME", folder.string()}});
        // A run that reads the file regardless ends here instead of waiting for ever or filling the memory
        // (the sanitizers reserve more address space than the bound).
        options.timeLimit = std::chrono::seconds(20);
#ifndef __SANITIZE_ADDRESS__
        // The cap is 2 GiB of address space. It stops a run that keeps reading /dev/zero, while a
        // run waiting on the FIFO is ended by the time limit. The 300 MB file would fit under the
        // cap, so there the exact message is the real check.
        options.launcher = {"prlimit", "--as=2147483648", "--"};
#endif
        const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")}, options);
        EXPECT_FALSE(run.timedOut) << settingsFile.name;
        EXPECT_EQ(run.exitCode, 1) << settingsFile.name << "\n" << run.standardError;
        // The whole of standard error is compared, so neither a usage text nor the opening message
        // may accompany the refusal.
        EXPECT_EQ(run.standardError,
                  "Vexlor: The settings file '" + file.string() + "' cannot be read: " + settingsFile.reason + ".\n")
            << settingsFile.name;
        EXPECT_FALSE(fs::exists(Path("report.txt")));
    }
}

// A file of exactly 64 KB is read whole: its last line is the setting that counts.
TEST_F(StartupTest, ASettingsFileOf64KilobytesIsRead) {
    fs::create_directories(m_dir / "vexlor");
    const std::string lastLine = "OdbcLoginTimeout = 0\n";
    // The last line is 21 bytes with its newline, so 65,514 number signs, one newline and that
    // line make exactly 65,536 bytes. The value 0 is outside 1 to 3600 on purpose: the complaint
    // about it appears only if the end of the file was read.
    std::ofstream(m_dir / "vexlor" / "vexlor.conf") << std::string(64 * 1024 - lastLine.size() - 1, '#') << "\n"
                                                    << lastLine;
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"XDG_CONFIG_HOME", m_dir.string()}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Vexlor: The ODBC login time-out setting must be a number of seconds from 1 to 3600.\n");
}

// A misspelt name in the settings file never passes unnoticed: a warning names the file, the line and the
// setting meant, and the run goes on with what it knows.
TEST_F(StartupTest, AnUnknownNameInTheSettingsFileIsAWarning) {
    fs::create_directories(m_dir / "vexlor");
    const std::string file = (m_dir / "vexlor" / "vexlor.conf").string();
    std::ofstream(file) << "\xEF\xBB\xBF"
                           "FrontEnd = console\nRepot = "
                        << Path("report.txt") << "\n";
    const VexlorRun run =
        RunVexlor({"-a", Path("missing.mdb")}, WithEnvironment({{"XDG_CONFIG_HOME", m_dir.string()}}));
    EXPECT_EQ(run.exitCode, 1) << "the missing database fails the validation";
    EXPECT_EQ(run.standardError.rfind("Vexlor: warning: The settings file '" + file +
                                          "', line 2: 'Repot' is not a setting (did you mean 'Report'?); it is "
                                          "ignored.\n",
                                      0),
              0u)
        << run.standardError;
    EXPECT_NE(run.standardError.find("Opening the database ..."), std::string::npos) << "the run went on";
}

TEST_F(StartupTest, ABadSettingIsRefusedBeforeAnythingElse) {
    // Fifty characters is one more than the limit of 49. A key of a single repeated letter makes
    // leaks easy to spot, since even a shortened piece of it would contain "sssss".
    const VexlorRun run = RunVexlor({}, WithEnvironment({{"VEXLOR_ICE_KEY_TEXT", std::string(50, 's')}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("longer than 49 characters"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("sssss"), std::string::npos) << "the key is never shown";
}

// A code page that is not single-byte would make every text unreadable to the scan: refused at the start.
TEST_F(StartupTest, ACodePageThatIsNotSingleByteIsABadSetting) {
    // The value comes from the environment, yet the message names the setting as CodePage, not by
    // its variable.
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"VEXLOR_CODE_PAGE", "UTF-16"}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Vexlor: The CodePage setting 'UTF-16' is not a single-byte code page known to this system.\n");
    EXPECT_TRUE(fs::is_empty(m_dir));
}

}  // namespace
