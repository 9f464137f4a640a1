#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/framework/console_front_end.h"
#include "platform/framework/process.h"

using namespace vexlor::framework;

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

// The completion box names the viewer OK starts: on Linux the setting's program, else the pager's; on
// Windows it keeps its original words.
TEST(ConsoleViewer, IsNamedAfterTheProgramItStarts) {
#ifdef _WIN32
    EXPECT_EQ(ConsoleFrontEnd(FrontEndSettings{.viewer = "write.exe"}).ViewerName(), "NotePad");
    EXPECT_EQ(ConsoleFrontEnd().ViewerName(), "NotePad");
#else
    EXPECT_EQ(ConsoleFrontEnd(FrontEndSettings{.viewer = " mousepad --disable-server"}).ViewerName(), "mousepad");
    const char* pager = std::getenv("PAGER");
    const std::string saved = pager != nullptr ? pager : "";
    setenv("PAGER", "most -s", 1);
    EXPECT_EQ(ConsoleFrontEnd().ViewerName(), "most");
    unsetenv("PAGER");
    EXPECT_EQ(ConsoleFrontEnd().ViewerName(), "less");
    if (pager != nullptr) {
        setenv("PAGER", saved.c_str(), 1);
    }
#endif
}

}  // namespace
