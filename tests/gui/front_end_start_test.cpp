// On a display the desktop front end starts and shows its dialog without a word from the toolkit,
// even when GTK has something to complain about.
#include <gtest/gtest.h>

#include "gui/probe_runner.h"

namespace gui_test {
namespace {

TEST(FrontEndStart, StartsQuietlyOnADisplay) {
    const ProbeRun run = RunProbe({});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "");
}

TEST(FrontEndStart, KeepsGtkDiagnosticsOffTheStreams) {
    // GTK reports a module it cannot load on standard error.
    const ProbeRun run = RunProbe({{"GTK_MODULES", "vexlor-no-such-module"}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardError, "");
}

}  // namespace
}  // namespace gui_test
