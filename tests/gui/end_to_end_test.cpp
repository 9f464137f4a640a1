// The real program on the desktop front end: the dialog, its Cancel button, the boxes and SIGTERM.
// Screenshots of what the user sees go to $VEXLOR_GUI_SCREENSHOT_DIR (default: the build's
// tests/gui/screenshots). The tests are skipped while the binary cannot scan a database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "gui/desktop_driver.h"
#include "gui/template_areas.h"
#include "resources/progress_dialog_template.h"
#include "support/blocked_report.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace gui_test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

constexpr const char* kDialogCaption = "Trelvo Database Scan";
constexpr const char* kBoxCaption = "Vexlor";
constexpr int kManyScripts = 4000;
const std::string kRecorder = std::string(VEXLOR_SOURCE_DIR) + "/tests/gui/record_arguments.sh";

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A valid database; every script yields one finding, so the report grows with every script.
std::string ScriptsDatabase(const TemporaryDirectory& dir, int scripts) {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable().AddSystemRow(1, 5, 0, 0);
    for (int i = 0; i < scripts; ++i) {
        builder.AddScriptWithSource("S" + std::to_string(100000 + i),
                                    "Attach \"~IE4.EXE~a window with a long title\"\n");
    }
    return builder.WriteTo(dir.Path() / "trelvo.mdb");
}

void SaveScreenshot(WindowId window, const std::string& name) {
    const char* configured = std::getenv("VEXLOR_GUI_SCREENSHOT_DIR");
    const std::string directory =
        configured != nullptr ? configured : std::string(VEXLOR_BUILD_DIR) + "/tests/gui/screenshots";
    std::filesystem::create_directories(directory);
    const std::string command = "import -window " + std::to_string(window) + " '" + directory + "/" + name + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

int ScannedTotal(const std::string& report) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(report, match, std::regex("Total scripts scanned: +([0-9]+)\r\n")));
    return match.empty() ? -1 : std::stoi(match[1]);
}

// The last line of a report of many scripts whose scan stopped for the reason after scanning some.
std::string StoppedLine(const std::string& reason, int scanned) {
    return "\r\n\r\nThe scan stopped " + reason + ": " + std::to_string(scanned) + " of " +
           std::to_string(kManyScripts) +
           " scripts were scanned. Scripts that were not scanned may need attention.\r\n";
}

// Each test runs with the desktop asked for and with the automatic choice, where the desktop starts while
// the program opens the database (a user's usual start).
class GuiEndToEndTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_options.environment = {{"DISPLAY", std::getenv("DISPLAY")},
                                 {"GDK_BACKEND", "x11"},
                                 {"VEXLOR_FRONT_END", GetParam()},
                                 {"VEXLOR_VIEWER", "sh " + kRecorder + " " + ViewerRecord()}};
    }

    std::string ViewerRecord() const { return m_dir.FilePath("viewer-arguments.txt"); }

    // Runs a scan of many scripts whose report goes into a FIFO that is read only once the pipe is
    // full: the run is then blocked inside a script, and whatever `interrupt` does to it meanwhile
    // takes effect at the run's next checkpoint. `afterReport` runs once the report is complete.
    std::string BlockedScan(const std::function<void(int pid, WindowId dialog)>& interrupt,
                            const std::function<void()>& afterReport, int& exitCode) {
        const std::string database = ScriptsDatabase(m_dir, kManyScripts);
        const std::string fifo = m_dir.FilePath("report.fifo");
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::string report;
        m_options.whileRunning = [&](int pid) {
            const WindowId dialog = AwaitWindow(kDialogCaption);
            report = ReadReportAfterThePipeFills(fifo, [&] { interrupt(pid, dialog); });
            afterReport();
        };
        exitCode = RunVexlor({"-a", database, "-r", fifo}, m_options).exitCode;
        return report;
    }

    void ExpectCancelledScan(const std::function<void(int pid, WindowId dialog)>& cancel);

    TemporaryDirectory m_dir;
    VexlorOptions m_options;
};

// A Cancel, then Escape in the completion box: the report has the aborted block, the viewer is not started.
void GuiEndToEndTest::ExpectCancelledScan(const std::function<void(int pid, WindowId dialog)>& cancel) {
    int exitCode = -1;
    const std::string report = BlockedScan(
        cancel,
        [] {
            const WindowId box = AwaitWindow(kBoxCaption);
            ASSERT_NE(box, 0u) << "the completion box did not appear";
            PressKey(box, "Escape");
        },
        exitCode);

    EXPECT_EQ(exitCode, 0);
    const int scanned = ScannedTotal(report);
    EXPECT_GT(scanned, 0);
    EXPECT_LT(scanned, kManyScripts);
    EXPECT_NE(report.find("\r\n-------------------\r\n Execution aborted \r\n-------------------\r\n\r\n"
                          "Total scripts scanned:"),
              std::string::npos);
    EXPECT_TRUE(report.ends_with(StoppedLine("after it was cancelled", scanned)));
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists(ViewerRecord())) << "Escape started the viewer";
}

TEST_P(GuiEndToEndTest, CancelDuringTheScanWritesTheAbortedBlockAndEscapeDeclinesTheViewer) {
    ExpectCancelledScan([](int, WindowId dialog) {
        ASSERT_NE(dialog, 0u) << "the dialog did not appear";
        SaveScreenshot(dialog, "progress-dialog");
        const Rectangle button = ControlArea(IDC_CANCEL_BUTTON, WindowRectangle(dialog));
        ClickAt(dialog, button.x + button.width / 2, button.y + button.height / 2);
    });
}

// Ctrl-C in the terminal the program was started from is the Cancel button, as in the console.
TEST_P(GuiEndToEndTest, CtrlCDuringTheScanIsTheCancelButton) {
    ExpectCancelledScan([](int pid, WindowId) { kill(pid, SIGINT); });
}

TEST_P(GuiEndToEndTest, SigtermDuringTheScanCompletesTheReportWithoutTheAbortedBlockOrABox) {
    int exitCode = -1;
    // The signal is heard on a thread of its own and queued for the toolkit; the pause lets it arrive
    // there while the run is still blocked, as the rest of the scan may take less than its way does.
    const std::string report = BlockedScan(
        [](int pid, WindowId) {
            kill(pid, SIGTERM);
            std::this_thread::sleep_for(milliseconds(300));
        },
        [] {}, exitCode);

    EXPECT_EQ(exitCode, 0);
    const int scanned = ScannedTotal(report);
    EXPECT_GT(scanned, 0);
    EXPECT_LT(scanned, kManyScripts);
    EXPECT_EQ(report.find("Execution aborted"), std::string::npos);
    EXPECT_TRUE(report.ends_with(StoppedLine("after a request to quit", scanned)));
}

// A second Ctrl-C ends the program at once with status 130: the report stays as far as it got.
TEST_P(GuiEndToEndTest, ASecondCtrlCEndsTheProgramAtOnceWithStatus130) {
    int exitCode = -1;
    const std::string report = BlockedScan(
        [](int pid, WindowId) {
            SignalAndAwaitItsTaking(pid, SIGINT);
            kill(pid, SIGINT);
        },
        [] {}, exitCode);

    EXPECT_EQ(exitCode, 130);
    EXPECT_NE(report.find("\r\nScript 'S"), std::string::npos) << "the scan had begun";
    EXPECT_EQ(report.find("Total scripts scanned:"), std::string::npos);
}

// In a box, Ctrl-C is Escape, as it takes the negative answer in the console: the viewer is declined.
TEST_P(GuiEndToEndTest, CtrlCInTheCompletionBoxIsItsCancel) {
    const std::string report = m_dir.FilePath("report.txt");
    m_options.timeLimit = std::chrono::seconds(30);
    m_options.whileRunning = [](int pid) {
        ASSERT_NE(AwaitWindow(kBoxCaption), 0u) << "the completion box did not appear";
        SignalAndAwaitItsTaking(pid, SIGINT);
    };
    const VexlorRun run = RunVexlor({"-a", ScriptsDatabase(m_dir, 3), "-r", report}, m_options);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.timedOut) << "the box stayed open";
    EXPECT_EQ(ScannedTotal(FileText(report)), 3);
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists(ViewerRecord())) << "Ctrl-C started the viewer";
}

TEST_P(GuiEndToEndTest, ReturnInTheCompletionBoxOpensTheReportInTheViewer) {
    const std::string report = m_dir.FilePath("the report.txt");
    m_options.whileRunning = [](int) {
        const WindowId box = AwaitWindow(kBoxCaption);
        ASSERT_NE(box, 0u) << "the completion box did not appear";
        SaveScreenshot(box, "completion-box");
        PressKey(box, "Return");
    };
    const VexlorRun run = RunVexlor({"-a", ScriptsDatabase(m_dir, 3), "-r", report}, m_options);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ScannedTotal(FileText(report)), 3);
    const auto deadline = steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(ViewerRecord()) && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
    }
    EXPECT_EQ(FileText(ViewerRecord()), "1\n" + report + "\n");
}

TEST_P(GuiEndToEndTest, AViewerThatCannotStartIsNamedInABox) {
    m_options.environment["VEXLOR_VIEWER"] = m_dir.FilePath("no-such-viewer");
    bool failureBoxShown = false;
    m_options.whileRunning = [&](int) {
        const WindowId completion = AwaitWindow(kBoxCaption);
        ASSERT_NE(completion, 0u) << "the completion box did not appear";
        PressKey(completion, "Return");
        const WindowId failure = AwaitWindow(kBoxCaption, completion);
        failureBoxShown = failure != 0;
        if (failureBoxShown) {
            SaveScreenshot(failure, "viewer-failure-box");
            PressKey(failure, "Return");
        }
    };
    const VexlorRun run = RunVexlor({"-a", ScriptsDatabase(m_dir, 1), "-r", m_dir.FilePath("report.txt")}, m_options);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(failureBoxShown) << "no box named the viewer";
}

// Before the toolkit has started, a Ctrl-C is the Cancel button and SIGTERM or SIGHUP a quit request:
// either ends the run before the database is opened, quietly, instead of the process being killed.
TEST_P(GuiEndToEndTest, ASignalBeforeTheToolkitStartsIsACancelOrQuitRequest) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string report = m_dir.FilePath("report.txt");
        VexlorOptions options = m_options;
        options.pendingSignals = {signal};
        const VexlorRun run = RunVexlor({"-a", m_dir.FilePath("missing.mdb"), "-r", report}, options);
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << "\n" << run.standardError;
        EXPECT_FALSE(std::filesystem::exists(report));
    }
}

TEST_P(GuiEndToEndTest, AValidationFailureShowsItsBoxAndEndsWithExitCode1) {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables();
    const std::string database = builder.WriteTo(m_dir.Path() / "not-trelvo.mdb");
    const std::string report = m_dir.FilePath("report.txt");
    m_options.whileRunning = [](int) {
        const WindowId box = AwaitWindow(kBoxCaption);
        ASSERT_NE(box, 0u) << "the failure box did not appear";
        SaveScreenshot(box, "validation-failure-box");
        PressKey(box, "Return");
    };
    const VexlorRun run = RunVexlor({"-a", database, "-r", report}, m_options);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(report));
}

INSTANTIATE_TEST_SUITE_P(FrontEndSettings, GuiEndToEndTest, testing::Values("gui", "auto"),
                         [](const testing::TestParamInfo<const char*>& setting) { return std::string(setting.param); });

}  // namespace
}  // namespace gui_test
