// What the window manager is told about the program's windows: no minimise or maximise function or
// button (the Motif hints the toolkit sets), and the program's icon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/desktop_test.h"
#include "platform/framework/message_box.h"
#include "resources/progress_dialog_template.h"

using namespace vexlor::framework;

namespace gui_test {
namespace {

// The fields and bits of _MOTIF_WM_HINTS.
constexpr long kFunctionsGiven = 1;
constexpr long kDecorationsGiven = 2;
constexpr long kAllFunctions = 1;
constexpr long kMinimiseFunction = 8;
constexpr long kMaximiseFunction = 16;
constexpr long kAllDecorations = 1;
constexpr long kMinimiseDecoration = 32;
constexpr long kMaximiseDecoration = 64;

class IgnoringTarget : public DialogCommandTarget {
public:
    void OnDialogCommand(int) override {}
};

// What the window's hints and icon say, read once it is on the screen.
struct WindowHints {
    std::vector<long> motif;
    std::vector<long> icon;
};

WindowHints HintsOf(WindowId window) {
    return {WindowProperty(window, "_MOTIF_WM_HINTS"), WindowProperty(window, "_NET_WM_ICON")};
}

void ExpectNoMinimiseOrMaximise(const WindowHints& hints) {
    ASSERT_GE(hints.motif.size(), 3u) << "no Motif hints";
    const long flags = hints.motif[0];
    const long functions = hints.motif[1];
    const long decorations = hints.motif[2];
    ASSERT_TRUE(flags & kFunctionsGiven) << "the functions are left to the window manager";
    EXPECT_FALSE(functions & (kAllFunctions | kMinimiseFunction | kMaximiseFunction)) << functions;
    ASSERT_TRUE(flags & kDecorationsGiven) << "the decorations are left to the window manager";
    EXPECT_FALSE(decorations & (kAllDecorations | kMinimiseDecoration | kMaximiseDecoration)) << decorations;
}

// _NET_WM_ICON holds width, height and the pixels of each size; the program's images are 16, 32 and 48.
void ExpectTheProgramsIcon(const WindowHints& hints) {
    std::vector<long> sizes;
    for (std::size_t at = 0; at + 2 <= hints.icon.size();
         at += 2 + static_cast<std::size_t>(hints.icon[at] * hints.icon[at + 1])) {
        EXPECT_EQ(hints.icon[at], hints.icon[at + 1]) << "a square icon";
        sizes.push_back(hints.icon[at]);
    }
    EXPECT_EQ(sizes, (std::vector<long>{16, 32, 48}));
}

using WindowHintsTest = DesktopTest;

TEST_F(WindowHintsTest, TheDialogHasNoMinimiseOrMaximiseAndTheProgramsIcon) {
    IgnoringTarget target;
    const std::unique_ptr<DialogWindow> dialog = Desktop().CreateDialogWindow(ProgressDialogTemplate(), target);
    dialog->Show();
    const WindowId window = WaitForWindow("Trelvo Database Scan");
    ASSERT_NE(window, 0u) << "the dialog did not appear";
    const WindowHints hints = HintsOf(window);
    ExpectNoMinimiseOrMaximise(hints);
    ExpectTheProgramsIcon(hints);
}

TEST_F(WindowHintsTest, AMessageBoxHasNoMinimiseOrMaximiseAndTheProgramsIcon) {
    const std::string caption = "Vexlor hints";
    WindowHints hints;
    // The box is modal: another thread reads it and closes it.
    std::thread user([&] {
        const WindowId box = AwaitWindow(caption);
        if (box != 0) {
            hints = HintsOf(box);
            PressKey(box, "Escape");
        }
    });
    Desktop().MessageBox("The scan is completed.", caption, MB_OKCANCEL | MB_ICONINFORMATION);
    user.join();
    ExpectNoMinimiseOrMaximise(hints);
    ExpectTheProgramsIcon(hints);
}

}  // namespace
}  // namespace gui_test
