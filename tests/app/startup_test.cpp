#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/vexlor_process.h"

namespace {

namespace fs = std::filesystem;

VexlorOptions WithEnvironment(std::map<std::string, std::string> environment) {
    VexlorOptions options;
    options.environment = std::move(environment);
    return options;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("vexlor-startup-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

TEST_F(StartupTest, AnUnknownOptionShowsTheUsageAndTouchesNoFile) {
    const VexlorRun run = RunVexlor({"-x", "-r", Path("report.txt")}, WithEnvironment({{"HOME", m_dir.string()}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe Vexlor utility program locates"), std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find("Trelvo Database Scan"), std::string::npos) << "no dialog before the scan run";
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
        options.pendingSignals = {signal};
        const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")}, options);
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << "\n" << run.standardError;
        EXPECT_NE(run.standardError.find("Opening the database ..."), std::string::npos);
        EXPECT_EQ(run.standardError.find("missing.mdb"), std::string::npos) << "the database was not touched";
        EXPECT_FALSE(fs::exists(Path("report.txt")));
    }
}

// The settings file is read at the very start, before the front end exists; as a FIFO it holds the
// program there until the signal has been sent. The signal must be the request it stands for (it
// ends the run before the database is opened), not the end of the process.
TEST_F(StartupTest, ASignalAtTheStartIsARequestNotTheEnd) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        bool heldAtTheStart = false;
        const VexlorRun run =
            RunVexlorSignalledAtTheStart({"-a", Path("missing.mdb"), "-r", Path("report.txt")}, {},
                                         Path("config-" + std::to_string(signal)), signal, heldAtTheStart);
        EXPECT_TRUE(heldAtTheStart) << "the settings file was never opened";
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << "\n" << run.standardError;
        EXPECT_EQ(run.standardError.find("missing.mdb"), std::string::npos) << "the database was not touched";
        EXPECT_FALSE(fs::exists(Path("report.txt")));
    }
}

#ifdef VEXLOR_DESKTOP_MODULE
// The program alone, copied where neither its desktop module nor an installed one lies beside it.
class MissingModuleTest : public StartupTest {
protected:
    void SetUp() override {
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
        StartupTest::TearDown();
    }
    const char* m_previous = nullptr;
};

TEST_F(MissingModuleTest, TheDesktopAskedForEndsTheProgramNamingTheReason) {
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"VEXLOR_FRONT_END", "gui"}}));
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("Vexlor: the desktop front end cannot be loaded: "), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("vexlor-desktop.so"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("Opening the database"), std::string::npos) << "no run without its front end";
}

TEST_F(MissingModuleTest, OtherwiseTheConsoleServesWithANote) {
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"VEXLOR_FRONT_END", "auto"}}));
    EXPECT_EQ(run.exitCode, 1) << "the missing database fails the validation";
    EXPECT_NE(run.standardError.find("Vexlor: the desktop front end cannot be loaded ("), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("); using the console.\nTrelvo Database Scan\n"), std::string::npos)
        << run.standardError;
}
#endif

TEST_F(StartupTest, ABadSettingIsRefusedBeforeAnythingElse) {
    const VexlorRun run = RunVexlor({}, WithEnvironment({{"VEXLOR_ICE_KEY_TEXT", std::string(50, 's')}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("longer than 49 characters"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("sssss"), std::string::npos) << "the key is never shown";
}

// A code page that is not single-byte would make every text unreadable to the scan: refused at the start.
TEST_F(StartupTest, ACodePageThatIsNotSingleByteIsABadSetting) {
    const VexlorRun run = RunVexlor({"-a", Path("missing.mdb"), "-r", Path("report.txt")},
                                    WithEnvironment({{"VEXLOR_CODE_PAGE", "UTF-16"}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Vexlor: The CodePage setting 'UTF-16' is not a single-byte code page known to this system.\n");
    EXPECT_TRUE(fs::is_empty(m_dir));
}

}  // namespace
