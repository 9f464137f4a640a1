#include "platform/desktop/wx/wx_message_box.h"

#include <wx/msgdlg.h>
// after wx/msgdlg.h, which it builds on
#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>

#include <optional>

#include "platform/desktop/wx/program_icons.h"
#include "platform/desktop/wx/quit_request.h"
#include "platform/desktop/wx/toolkit_text.h"
#include "platform/framework/message_box.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::desktop {

using framework::IDCANCEL;
using framework::IDNO;
using framework::IDOK;
using framework::IDYES;
using framework::InterruptCount;
using framework::MB_ICONEXCLAMATION;
using framework::MB_ICONINFORMATION;
using framework::MB_ICONMASK;
using framework::MB_ICONQUESTION;
using framework::MB_OK;
using framework::MB_OKCANCEL;
using framework::MB_TYPEMASK;
using framework::MB_YESNO;

namespace {

struct Buttons {
    long toolkitStyle;
    int escapeId;      // the button that Escape and closing the box stand for
    int closedAnswer;  // the answer of Escape, of closing the box and of the quit request
};

std::optional<Buttons> ButtonsOf(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OK:
        return Buttons{wxOK, wxID_OK, IDOK};
    case MB_OKCANCEL:
        return Buttons{wxOK | wxCANCEL, wxID_CANCEL, IDCANCEL};
    case MB_YESNO:
        return Buttons{wxYES_NO, wxID_NO, IDNO};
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
        return 0;  // the toolkit's own box shows no icon without a flag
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
    RequestsCloseBox(QuitRequest& quit, wxGenericMessageDialog& box)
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
    void Close() const { m_box.EndModal(wxID_CANCEL); }

    QuitRequest& m_quit;
    wxGenericMessageDialog& m_box;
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
    // The toolkit's own dialog rather than the system's: a window of the toolkit takes the program's icon
    // and a caption without minimise and maximise boxes.
    wxGenericMessageDialog box(nullptr, wxString::FromUTF8(ToToolkitText(text, codePage)),
                               wxString::FromUTF8(ToToolkitText(caption, codePage)),
                               buttons->toolkitStyle | IconOf(style));
    box.SetIcons(ProgramIcons());
    box.SetEscapeId(buttons->escapeId);
    const RequestsCloseBox closing(quit, box);
    return AnswerOf(box.ShowModal(), *buttons);
}

}  // namespace vexlor::desktop
