// Without a usable display the desktop front end is not available, and says nothing about it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "gui/probe_runner.h"
#include "platform/desktop/wx/wx_front_end.h"

using namespace vexlor::desktop;
using namespace vexlor::framework;

namespace gui_test {
namespace {

// A display number no X server listens on.
std::string UnservedDisplay() {
    // Goes by the socket file an X server keeps for its display: if X900 exists and X901 does not,
    // the result is ":901".
    int number = 900;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    return ":" + std::to_string(number);
}

// One state of the two display variables. nullopt removes the variable from the probe's
// environment, while "" leaves it set but empty.
struct Situation {
    const char* name;
    std::optional<std::string> display;
    std::optional<std::string> waylandDisplay;
};

void PrintTo(const Situation& given, std::ostream* out) {
    *out << given.name;
}

class HeadlessStartTest : public testing::TestWithParam<Situation> {};

TEST_P(HeadlessStartTest, TheFrontEndIsNotAvailableAndNothingIsPrinted) {
    const ProbeRun run = RunProbe({{"DISPLAY", GetParam().display}, {"WAYLAND_DISPLAY", GetParam().waylandDisplay}});
    // 3 is the status the probe returns when CreateWxFrontEnd gives null; a crash would show as
    // 128 or more.
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(Displays, HeadlessStartTest,
                         testing::Values(Situation{"NoDisplayVariables", std::nullopt, std::nullopt},
                                         Situation{"EmptyDisplayVariables", "", ""},
                                         Situation{"NoServerOnTheDisplay", UnservedDisplay(), std::nullopt}),
                         [](const testing::TestParamInfo<Situation>& testCase) { return testCase.param.name; });

// Calls the function in the test process itself, not through the probe. The variables are not put
// back, so whatever runs later in this process has no display either.
TEST(HeadlessStart, CreateWxFrontEndGivesNullWithoutADisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(CreateWxFrontEnd(FrontEndSettings{}), nullptr);
}

}  // namespace
}  // namespace gui_test
