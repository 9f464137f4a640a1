#include <gtest/gtest.h>

#include "platform/framework/console_front_end.h"
#include "platform/framework/process.h"

namespace {

using Words = std::vector<std::string>;

TEST(ViewerCommand, WithoutASettingTheFallbackGetsThePath) {
    EXPECT_EQ(ViewerCommand("", "xdg-open", "/tmp/Vexlor.txt"), (Words{"xdg-open", "/tmp/Vexlor.txt"}));
    EXPECT_EQ(ViewerCommand(" \t ", "xdg-open", "/tmp/Vexlor.txt"), (Words{"xdg-open", "/tmp/Vexlor.txt"}));
}

TEST(ViewerCommand, TheSettingIsSplitIntoWordsAndThePathFollows) {
    EXPECT_EQ(ViewerCommand("  gedit\t--new-window ", "xdg-open", "/tmp/r.txt"),
              (Words{"gedit", "--new-window", "/tmp/r.txt"}));
}

TEST(ViewerCommand, ThePathStaysOneArgumentWhateverItHolds) {
    const std::string path = "/home/me/my reports/it's \"done\"; rm -rf $HOME.txt";
    EXPECT_EQ(ViewerCommand("less", "xdg-open", path), (Words{"less", path}));
}

// The console's viewer that cannot start is named with the system's reason, for the box that says so.
TEST(ConsoleViewer, ThatCannotStartIsNamedWithTheReason) {
    ConsoleFrontEnd console(FrontEndSettings{.viewer = "no-such-viewer-program --read-only"});
    const auto failure = console.OpenViewer("report.txt");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->program, "no-such-viewer-program");
    EXPECT_FALSE(failure->reason.empty());
}

}  // namespace
