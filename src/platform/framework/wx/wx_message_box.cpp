#include "platform/framework/wx/wx_message_box.h"

#include <glib-object.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <optional>

#include "platform/framework/message_box.h"
#include "platform/framework/signal_requests.h"
#include "platform/framework/wx/quit_request.h"
#include "platform/framework/wx/toolkit_text.h"

namespace {

struct Buttons {
    long toolkitStyle;
    int closedAnswer;  // the answer of Escape, of closing the box and of the quit request
};

std::optional<Buttons> ButtonsOf(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OK:
        return Buttons{wxOK, IDOK};
    case MB_OKCANCEL:
        return Buttons{wxOK | wxCANCEL, IDCANCEL};
    case MB_YESNO:
        return Buttons{wxYES_NO, IDNO};
    default:
        return std::nullopt;
    }
}

long IconOf(unsigned style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONINFORMATION:
        return wxICON_INFORMATION;
    case MB_ICONQUESTION:
        return wxICON_QUESTION;
    case MB_ICONEXCLAMATION:
        return wxICON_WARNING;
    default:
        return wxICON_NONE;
    }
}

int AnswerOf(int toolkitResult, const Buttons& buttons) {
    switch (toolkitResult) {
    case wxID_OK:
        return IDOK;
    case wxID_YES:
        return IDYES;
    case wxID_NO:
        return IDNO;
    default:
        return buttons.closedAnswer;
    }
}

// Ten times a second: a signal handler may not call the toolkit, so a Ctrl-C is looked for.
constexpr int kInterruptPollMilliseconds = 100;

// While the box is open, the quit request and a Ctrl-C close it as Escape would (as a Ctrl-C takes
// the negative answer in the console); the Ctrl-C stays pending for the dialog.
class RequestsCloseBox {
public:
    RequestsCloseBox(QuitRequest& quit, wxMessageDialog& box)
        : m_quit(quit), m_box(box), m_interruptsSeen(InterruptCount()) {
        m_quit.SetPostedHandler([this] { Close(); });
        m_interruptPoll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (InterruptCount() != m_interruptsSeen) {
                m_interruptsSeen = InterruptCount();
                Close();
            }
        });
        m_interruptPoll.Start(kInterruptPollMilliseconds);
    }
    ~RequestsCloseBox() {
        m_interruptPoll.Stop();
        m_quit.SetPostedHandler({});
    }
    RequestsCloseBox(const RequestsCloseBox&) = delete;
    RequestsCloseBox& operator=(const RequestsCloseBox&) = delete;

private:
    void Close() const {
        if (WXWidget window = m_box.GetHandle()) {
            g_signal_emit_by_name(window, "close");
        }
    }

    QuitRequest& m_quit;
    wxMessageDialog& m_box;
    unsigned m_interruptsSeen;
    wxTimer m_interruptPoll;
};

}  // namespace

int ShowWxMessageBox(const std::string& text, const std::string& caption, unsigned style, const std::string& codePage,
                     QuitRequest& quit) {
    const std::optional<Buttons> buttons = ButtonsOf(style);
    if (!buttons) {
        return 0;
    }
    if (quit.IsPending()) {
        return buttons->closedAnswer;
    }
    wxMessageDialog box(nullptr, wxString::FromUTF8(ToToolkitText(text, codePage)),
                        wxString::FromUTF8(ToToolkitText(caption, codePage)), buttons->toolkitStyle | IconOf(style));
    const RequestsCloseBox closing(quit, box);
    return AnswerOf(box.ShowModal(), *buttons);
}
