/*
 * Draws a dialog as text on standard error and presents interrupts and quit requests as the
 * message queue a window system would offer. The front end keeps a plain pointer to the dialog
 * made last, which the dialog sets in its constructor and clears in its destructor; through it an
 * interrupt reaches the dialog's target as the cancel command. Message boxes and the viewer first
 * end the dialog's open line, and a box has it drawn again afterwards, so that their output does
 * not run into the progress bar.
 */
#include "platform/framework/console_front_end.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/framework/console_terminal.h"
#include "platform/framework/message_box.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::framework {

namespace {

constexpr int kCancelCommand = 2;
constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

bool StandardErrorIsTerminal() {
    return console_terminal::StandardErrorIsTerminal();
}

bool CanAsk() {
    return console_terminal::StandardInputIsTerminal() && StandardErrorIsTerminal();
}

// Windows line ends in box texts become plain line feeds on the terminal.
std::string ToTerminalText(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A carriage return is dropped just when a line feed follows: "a\r\nb" becomes "a\nb",
        // while a lone one stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        result += text[i];
    }
    return result;
}

struct Choice {
    const char* prompt;
    int positive;
    int negative;
    const char* negativeName;
};

// The question a box with two buttons asks, or null for a box with OK alone.
const Choice* ChoiceFor(unsigned style) {
    // Static, since the caller gets a pointer that must stay valid after the return.
    static constexpr Choice kOkCancel{"[O]K or [C]ancel? ", IDOK, IDCANCEL, "Cancel"};
    static constexpr Choice kYesNo{"[Y]es or [N]o? ", IDYES, IDNO, "No"};
    // The mask leaves the button bits, so icon bits in the style do not disturb the comparison.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return &kOkCancel;
    case MB_YESNO:
        return &kYesNo;
    default:
        return nullptr;
    }
}

// Repeats the question until the first character of an answer decides. O and Y are positive, C and
// N negative, whichever of the two questions was asked; an empty line asks again. End of input, a
// failed read or a quit request gives the negative answer, so the loop cannot spin on a closed
// input.
int AskOnTerminal(const Choice& choice) {
    for (;;) {
        std::fputs(choice.prompt, stderr);
        std::fflush(stderr);
        char answer[64] = {};
        const long n = console_terminal::ReadStandardInput(answer, sizeof answer - 1);
        if (n <= 0 || IsQuitRequested()) {
            std::fputs("\n", stderr);
            return choice.negative;
        }
        const char first = answer[0];
        if (first == 'o' || first == 'O' || first == 'y' || first == 'Y') {
            return choice.positive;
        }
        if (first == 'c' || first == 'C' || first == 'n' || first == 'N') {
            return choice.negative;
        }
    }
}

}  // namespace

// The progress dialog drawn as text on standard error.
class ConsoleFrontEnd::ConsoleDialog : public DialogWindow {
public:
    ConsoleDialog(ConsoleFrontEnd& owner, const DialogTemplate& dialog, DialogCommandTarget& target)
        : m_owner(owner), m_target(target), m_caption(dialog.caption), m_inPlace(StandardErrorIsTerminal()) {
        for (const DialogControl& control : dialog.controls) {
            // With several static texts in the template, the last one becomes the status.
            if (control.kind == DialogControl::Kind::StaticText) {
                m_status = control.text;
            }
        }
        m_owner.m_activeDialog = this;
    }

    ~ConsoleDialog() override {
        EndLine();
        // A dialog made later may have taken the place and must then stay registered.
        if (m_owner.m_activeDialog == this) {
            m_owner.m_activeDialog = nullptr;
        }
    }

    void Show() override {
        m_visible = true;
        std::fprintf(stderr, "%s\n", m_caption.c_str());
        Draw(true);
    }

    void SetItemText(int /*controlId*/, const std::string& text) override {
        m_status = text;
        Draw(true);
    }

    // Disabling the cancel button is taken as the sign that cancelling has begun. The flag is not
    // set back, so the notice appears once per dialog; other controls have no enabled state here.
    void EnableItem(int controlId, bool enable) override {
        if (controlId == kCancelCommand && !enable && m_cancelEnabled) {
            m_cancelEnabled = false;
            EndLine();
            std::fputs("Cancelling: the scan stops after the current script (Ctrl-C again quits at once).\n", stderr);
            Draw(true);
        }
    }

    void SetProgressRange(int /*controlId*/, unsigned short lower, unsigned short upper) override {
        m_lower = lower;
        m_upper = upper;
        Draw(false);
    }

    void SetProgressPos(int /*controlId*/, int position) override {
        m_position = position;
        Draw(false);
    }

    void Dispatch(int command) { m_target.OnDialogCommand(command); }

    // Leaves the in-place line so that other output starts on a fresh line.
    void EndLine() {
        if (m_lineOpen) {
            std::fputs("\n", stderr);
            m_lineOpen = false;
        }
    }

    // Without a terminal nothing is lost from the screen, and drawing would just repeat the status
    // line.
    void Redraw() {
        if (m_inPlace) {
            Draw(true);
        }
    }

private:
    // Rounds down and stays within 0 to 100 for positions outside the range. An empty or reversed
    // range gives 0 before the division could divide by zero. Position 99 in a range of 0 to 250
    // gives 9900 / 250 = 39.
    int Percent() const {
        if (m_upper <= m_lower || m_position <= m_lower) {
            return 0;
        }
        if (m_position >= m_upper) {
            return 100;
        }
        return (m_position - m_lower) * 100 / (m_upper - m_lower);
    }

    void Draw(bool statusChanged) {
        // Texts, ranges and positions set before Show are kept by the setters and appear with its
        // first drawing.
        if (!m_visible) {
            return;
        }
        const int percent = Percent();
        const auto now = std::chrono::steady_clock::now();
        if (m_inPlace) {
            // A new status or percentage is drawn at once; an unchanged one waits until the
            // interval has passed.
            if (!statusChanged && percent == m_drawnPercent && now - m_lastDraw < kRedrawInterval) {
                return;
            }
            // Rounding down keeps the bar from looking full too early: 99 percent fills 29 of the
            // 30 places.
            const int filled = percent * kBarWidth / 100;
            // The carriage return and the erase sequence clear the old line first, so a shorter
            // status leaves no remains of a longer one.
            std::fprintf(stderr, "\r\033[K%s [%s%s] %3d%%", m_status.c_str(), std::string(filled, '#').c_str(),
                         std::string(kBarWidth - filled, '-').c_str(), percent);
            m_lineOpen = true;
        } else if (statusChanged) {
            std::fprintf(stderr, "%s\n", m_status.c_str());
        } else if (percent / 10 != m_drawnPercent / 10) {
            std::fprintf(stderr, "  %d%%\n", percent / 10 * 10);
        }
        std::fflush(stderr);
        m_drawnPercent = percent;
        m_lastDraw = now;
    }

    // Must outlive the dialog, whose destructor still reads and clears the owner's pointer.
    ConsoleFrontEnd& m_owner;
    DialogCommandTarget& m_target;
    std::string m_caption;
    std::string m_status;
    bool m_inPlace;
    bool m_visible = false;
    // True while the cursor stands behind a bar that was written without a line feed.
    bool m_lineOpen = false;
    bool m_cancelEnabled = true;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
    int m_drawnPercent = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

ConsoleFrontEnd::ConsoleFrontEnd(FrontEndSettings settings) : m_settings(std::move(settings)) {
}

ConsoleFrontEnd::~ConsoleFrontEnd() = default;

std::unique_ptr<DialogWindow> ConsoleFrontEnd::CreateDialogWindow(const DialogTemplate& dialog,
                                                                  DialogCommandTarget& target) {
    return std::make_unique<ConsoleDialog>(*this, dialog, target);
}

// Looks without taking, so that PumpMessage still finds the request.
bool ConsoleFrontEnd::PeekMessage() {
    return m_interrupts.IsPending() || IsQuitRequested();
}

// Returns false once it has taken a quit request, which tells the caller's loop to end. An
// interrupt that comes while no dialog is active is used up without effect.
bool ConsoleFrontEnd::PumpMessage() {
    // Commands come before the quit request, as a window system retrieves the quit message last.
    if (m_interrupts.Take()) {
        if (m_activeDialog != nullptr) {
            m_activeDialog->Dispatch(kCancelCommand);
        }
        return true;
    }
    return !TakeQuitRequest();
}

bool ConsoleFrontEnd::OnIdle(long /*count*/) {
    return false;
}

// The exit code is not kept; the request is the same one PeekMessage and PumpMessage look at.
void ConsoleFrontEnd::PostQuitMessage(int /*exitCode*/) {
    RequestQuit();
}

int ConsoleFrontEnd::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    if (m_activeDialog != nullptr) {
        m_activeDialog->EndLine();
    }
    if (std::fprintf(stderr, "\n[%s]\n%s\n", caption.c_str(), ToTerminalText(text).c_str()) < 0) {
        // 0 is none of the button results, so a caller can tell a box that could not be printed
        // from an answered one.
        return 0;
    }
    const Choice* choice = ChoiceFor(style);
    int result = IDOK;
    if (choice != nullptr) {
        if (CanAsk()) {
            result = AskOnTerminal(*choice);
        } else {
            std::fprintf(stderr, "(no terminal to ask: %s)\n", choice->negativeName);
            result = choice->negative;
        }
    }
    std::fflush(stderr);
    if (m_activeDialog != nullptr) {
        m_activeDialog->Redraw();
    }
    return result;
}

std::optional<StartFailure> ConsoleFrontEnd::OpenViewer(const std::string& path) {
    if (m_activeDialog != nullptr) {
        m_activeDialog->EndLine();
    }
    return console_terminal::OpenViewer(m_settings.viewer, path);
}

std::string ConsoleFrontEnd::ViewerName() const {
    return console_terminal::ViewerName(m_settings.viewer);
}

}  // namespace vexlor::framework
