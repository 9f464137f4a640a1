/*
 * Checks that a message box returns the right answer for the key pressed, and that a style with
 * unsupported buttons is refused. MessageBox blocks the test, so a background shell command plays
 * the user: it finds the box by caption, focuses it and sends the key with xdotool. Each case
 * builds its own caption from style and key, which ties the command to its own box.
 */
#include "platform/framework/message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "gui/desktop_test.h"

using namespace vexlor::framework;

namespace gui_test {
namespace {

struct BoxCase {
    unsigned style;
    const char* key;
    int answer;
};

// Serves as both the test name and the caption's ending. Style number and key together differ for
// every case, and contain only letters and digits, as GoogleTest requires of names.
std::string CaseName(const testing::TestParamInfo<BoxCase>& info) {
    return "Style" + std::to_string(info.param.style) + info.param.key;
}

void PrintTo(const BoxCase& given, std::ostream* out) {
    *out << "style " << given.style << ", " << given.key;
}

class MessageBoxAnswerTest : public DesktopTest, public testing::WithParamInterface<BoxCase> {};

// The box is found by its exact caption, so a box captioned otherwise would stay unanswered.
TEST_P(MessageBoxAnswerTest, TheKeyAnswersTheBoxFoundByItsCaption) {
    const BoxCase& given = GetParam();
    // CaseName reads only the parameter, so the index in the braces can be any number.
    const std::string caption = "Vexlor " + CaseName({given, 0});
    // The key goes to the focused box, not to the window found, which Escape ends before its release.
    BackgroundCommand user(FindAndFocusCommand(caption) + " && xdotool key " + given.key);

    const int answer = Desktop().MessageBox(
        "The scan is completed.\r\nPlease read the report in file /tmp/Vexlor.txt\r\n\r\nClick OK to view the "
        "report in the desktop's viewer, click Cancel to quit.",
        caption, given.style);

    // Waiting for the command also shows that it succeeded: with && a failed search skips the key
    // press and gives a nonzero status.
    EXPECT_EQ(user.Wait(), 0) << "no box titled " << caption << " was answered";
    EXPECT_EQ(answer, given.answer);
}

INSTANTIATE_TEST_SUITE_P(StylesAndKeys, MessageBoxAnswerTest,
                         testing::Values(BoxCase{MB_OK | MB_ICONINFORMATION, "Return", IDOK},
                                         BoxCase{MB_OK | MB_ICONINFORMATION, "Escape", IDOK},
                                         BoxCase{MB_OKCANCEL | MB_ICONINFORMATION, "Return", IDOK},
                                         BoxCase{MB_OKCANCEL | MB_ICONINFORMATION, "Escape", IDCANCEL},
                                         BoxCase{MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
                                         BoxCase{MB_YESNO | MB_ICONQUESTION, "Escape", IDNO},
                                         BoxCase{MB_OK | MB_ICONEXCLAMATION, "Return", IDOK},
                                         BoxCase{MB_OK | MB_ICONEXCLAMATION, "Escape", IDOK},
                                         BoxCase{MB_OK, "Return", IDOK}, BoxCase{MB_OK, "Escape", IDOK}),
                         CaseName);

using MessageBoxTest = DesktopTest;

// The answer 0 is none of the button answers, and the time limit shows that no box waited for a
// user.
TEST_F(MessageBoxTest, AStyleWithButtonsThatAreNotOfferedIsNotShown) {
    constexpr unsigned kAbortRetryIgnore = 0x02;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Desktop().MessageBox("text", "Vexlor", kAbortRetryIgnore), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace gui_test
