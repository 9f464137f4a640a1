/*
 * Checks which program OpenViewer starts, which arguments it passes and what it reports when the
 * start fails. A shell script stands in for the viewer and writes its arguments to m_record, which
 * RecordedArguments polls because the viewer runs as a separate process. Each test restarts the
 * desktop through UseViewer to apply a viewer setting. Tests of the desktop's opener change PATH
 * before that and restore it before their checks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gui/desktop_test.h"
#include "support/temporary_directory.h"

using namespace vexlor::framework;

namespace gui_test {
namespace {

const std::string kRecorder = std::string(VEXLOR_SOURCE_DIR) + "/tests/gui/record_arguments.sh";

// What the recorder wrote, once it has (empty after 10 seconds).
std::string RecordedArguments(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // If the file never appeared, the stream fails to open and the text stays empty, so the
    // caller's comparison fails.
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OpenViewerTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // Both the directory and the file name contain a space, so a path split at spaces would
        // reach the recorder as several arguments.
        m_report = m_directory.FilePath("my report") + "/Vexlor report.txt";
        m_record = m_directory.FilePath("arguments.txt");
    }

    void UseViewer(const std::string& command) { StartDesktop(FrontEndSettings{.viewer = command}); }

    test_support::TemporaryDirectory m_directory;
    std::string m_report;
    std::string m_record;
};

TEST_F(OpenViewerTest, StartsTheViewerSettingWithThePathAsOneArgument) {
    // The double space and the tab check that runs of mixed whitespace separate the words. The
    // script uses up m_record as its own first argument, so the record counts just one more, the
    // report path.
    ASSERT_NO_FATAL_FAILURE(UseViewer("sh  " + kRecorder + "\t" + m_record));
    EXPECT_EQ(Desktop().OpenViewer(m_report), std::nullopt);
    EXPECT_EQ(RecordedArguments(m_record), "1\n" + m_report + "\n");
}

TEST_F(OpenViewerTest, WithoutAViewerSettingStartsTheDesktopsOpener) {
    const std::string bin = m_directory.FilePath("bin");
    // The inner scope below closes the script before it is run; an unflushed or still open file
    // could not be executed properly.
    std::filesystem::create_directory(bin);
    {
        std::ofstream opener(bin + "/xdg-open");
        opener << "#!/bin/sh\nexec sh " << kRecorder << " " << m_record << " \"$@\"\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(UseViewer(""));
    const auto failure = Desktop().OpenViewer(m_report);
    setenv("PATH", path.c_str(), 1);

    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(RecordedArguments(m_record), "1\n" + m_report + "\n");
}

// A viewer that cannot start is named, with the system's reason: the Viewer setting's program, or the
// desktop's opener when there is none and it is missing.
TEST_F(OpenViewerTest, AViewerThatCannotStartIsNamedWithTheReason) {
    const std::string missing = m_directory.FilePath("no-such-viewer");
    ASSERT_NO_FATAL_FAILURE(UseViewer(missing + " --read-only"));
    const auto failure = Desktop().OpenViewer(m_report);
    ASSERT_TRUE(failure.has_value());
    // Only the program is named, without the --read-only argument.
    EXPECT_EQ(failure->program, missing);
    EXPECT_EQ(failure->reason, "No such file or directory");
}

TEST_F(OpenViewerTest, AMissingDesktopOpenerIsNamed) {
    const std::string path = std::getenv("PATH");
    // PATH now holds a single directory in which this test puts nothing, so the search for
    // xdg-open fails.
    setenv("PATH", m_directory.FilePath("empty").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(UseViewer(""));
    const auto failure = Desktop().OpenViewer(m_report);
    setenv("PATH", path.c_str(), 1);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->program, "xdg-open");
    EXPECT_EQ(failure->reason, "No such file or directory");
}

// The completion box names the program of the Viewer setting, else the desktop's viewer that xdg-open chooses.
TEST_F(OpenViewerTest, TheViewerIsNamedAfterTheSettingsProgram) {
    EXPECT_EQ(Desktop().ViewerName(), "the desktop's viewer");
    UseViewer("mousepad --disable-server");
    EXPECT_EQ(Desktop().ViewerName(), "mousepad");
}

}  // namespace
}  // namespace gui_test
