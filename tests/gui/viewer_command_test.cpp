/*
 * Pins down how the viewer's argument list is built: the setting split at blanks, or xdg-open when
 * it holds none, then the path as last word.
 */
#include "platform/framework/wx/viewer_command.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(ViewerCommand, WithoutASettingTheDesktopsOpenerGetsThePath) {
    EXPECT_EQ(ViewerCommand("", "/tmp/Vexlor.txt"), (Words{"xdg-open", "/tmp/Vexlor.txt"}));
    EXPECT_EQ(ViewerCommand(" \t ", "/tmp/Vexlor.txt"), (Words{"xdg-open", "/tmp/Vexlor.txt"}));
}

TEST(ViewerCommand, TheSettingIsSplitIntoWordsAndThePathFollows) {
    EXPECT_EQ(ViewerCommand("  gedit\t--new-window ", "/tmp/r.txt"), (Words{"gedit", "--new-window", "/tmp/r.txt"}));
}

TEST(ViewerCommand, ThePathStaysOneArgumentWhateverItHolds) {
    // Blanks, quotes, a semicolon and a dollar sign would each change the arguments if a shell
    // read them.
    const std::string path = "/home/me/my reports/it's \"done\"; rm -rf $HOME.txt";
    EXPECT_EQ(ViewerCommand("less", path), (Words{"less", path}));
}

}  // namespace
