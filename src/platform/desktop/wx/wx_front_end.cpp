#include "platform/desktop/wx/wx_front_end.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include <optional>
#include <utility>

#include "platform/desktop/wx/queue_look_throttle.h"
#include "platform/desktop/wx/quit_request.h"
#include "platform/desktop/wx/toolkit_session.h"
#include "platform/desktop/wx/wx_dialog_window.h"
#include "platform/desktop/wx/wx_message_box.h"
#include "platform/framework/event_serving_wait.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/process.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::desktop {

using framework::CountInterruptRequest;
using framework::DialogCommandTarget;
using framework::DialogControl;
using framework::DialogTemplate;
using framework::DialogWindow;
using framework::EventPump;
using framework::EventPumpInstallation;
using framework::FileChoice;
using framework::FrontEnd;
using framework::FrontEndSettings;
using framework::PendingInterrupts;
using framework::StartDetachedProcess;
using framework::StartFailure;
using framework::ViewerCommand;
using framework::ViewerProgramName;

namespace {

// Idle rounds granted per pump even when the toolkit keeps asking for more, so that a pump ends.
constexpr long kMaxIdleRounds = 8;
// Opens a file with the application the desktop associates with its type.
constexpr const char* kDesktopOpener = "xdg-open";
// Toolkit events served in one round while a driver call waits, so that the round ends.
constexpr int kMaxEventsPerServe = 64;

// Hands the dialog's commands on; its cancel command also counts as a cancel request, which ends a
// long wait on a data source that the command met (see interrupt_requests.h).
class CancelCountingTarget : public DialogCommandTarget {
public:
    CancelCountingTarget(DialogCommandTarget& target, std::optional<int> cancelId)
        : m_target(target), m_cancelId(cancelId) {}
    void OnDialogCommand(int controlId) override {
        if (controlId == m_cancelId) {
            CountInterruptRequest();
        }
        m_target.OnDialogCommand(controlId);
    }

private:
    DialogCommandTarget& m_target;
    std::optional<int> m_cancelId;
};

std::optional<int> CancelCommandOf(const DialogTemplate& dialog) {
    for (const DialogControl& control : dialog.controls) {
        if (control.isCancelCommand) {
            return control.id;
        }
    }
    return std::nullopt;
}

// A dialog of the front end that Ctrl-C reaches as its cancel command while it lives.
class InterruptibleDialog : public DialogWindow {
public:
    InterruptibleDialog(const DialogTemplate& dialog, DialogCommandTarget& target, const std::string& codePage,
                        InterruptibleDialog*& active)
        : m_cancelId(CancelCommandOf(dialog)),
          m_countingTarget(target, m_cancelId),
          m_window(CreateWxDialogWindow(dialog, m_countingTarget, codePage)),
          m_target(target),
          m_active(active) {
        m_active = this;
    }
    ~InterruptibleDialog() override {
        if (m_active == this) {
            m_active = nullptr;
        }
    }
    InterruptibleDialog(const InterruptibleDialog&) = delete;
    InterruptibleDialog& operator=(const InterruptibleDialog&) = delete;

    void Show() override { m_window->Show(); }
    void SetItemText(int controlId, const std::string& text) override { m_window->SetItemText(controlId, text); }
    void EnableItem(int controlId, bool enable) override { m_window->EnableItem(controlId, enable); }
    void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) override {
        m_window->SetProgressRange(controlId, lower, upper);
    }
    void SetProgressPos(int controlId, int position) override { m_window->SetProgressPos(controlId, position); }

    void Cancel() {
        if (m_cancelId) {
            m_target.OnDialogCommand(*m_cancelId);
        }
    }

private:
    std::optional<int> m_cancelId;
    CancelCountingTarget m_countingTarget;
    std::unique_ptr<DialogWindow> m_window;
    DialogCommandTarget& m_target;
    InterruptibleDialog*& m_active;
};

// Serves the toolkit's events while a driver call waits: the windows repaint and take a click.
class ToolkitEventPump : public EventPump {
public:
    explicit ToolkitEventPump(ToolkitSession& session) : m_session(session) {}
    void ServeEvents() override {
        for (int served = 0; served < kMaxEventsPerServe && m_session.HasEvent(); ++served) {
            m_session.HandleEvent();
        }
        m_session.ProcessIdle();
    }

private:
    ToolkitSession& m_session;
};

class WxFrontEnd : public FrontEnd {
public:
    WxFrontEnd(std::unique_ptr<ToolkitSession> session, FrontEndSettings settings)
        : m_session(std::move(session)),
          m_settings(std::move(settings)),
          m_pump(*m_session),
          m_pumpInstallation(m_pump) {
        // The end of the desktop session is a quit request; the dialog is not closed by it.
        for (const auto eventType : {wxEVT_QUERY_END_SESSION, wxEVT_END_SESSION}) {
            wxTheApp->Bind(eventType, [this](wxCloseEvent&) { m_quit.Post(); });
        }
    }

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                     DialogCommandTarget& target) override {
        return std::make_unique<InterruptibleDialog>(dialog, target, m_settings.codePage, m_activeDialog);
    }

    bool PeekMessage() override {
        if (m_quit.IsPending() || m_interrupts.IsPending()) {
            return true;
        }
        if (m_queueLook.SeenEmptyJustNow()) {
            return false;
        }
        const bool pending = m_session->HasEvent();
        m_queueLook.Record(pending);
        return pending;
    }

    // Toolkit events come first, then a Ctrl-C as the dialog's cancel command: a window system hands
    // out the quit request when nothing else waits.
    bool PumpMessage() override {
        if (m_session->HasEvent()) {
            m_session->HandleEvent();
            return true;
        }
        if (m_interrupts.Take()) {
            if (m_activeDialog != nullptr) {
                m_activeDialog->Cancel();
            }
            return true;
        }
        return !m_quit.Take();
    }

    // The toolkit's idle rounds follow a real look at the queue; between looks there is nothing new to idle over.
    bool OnIdle(long count) override {
        if (count == 0 && !m_queueLook.TakeIdleDue()) {
            return false;
        }
        return m_session->ProcessIdle() && count + 1 < kMaxIdleRounds;
    }

    void PostQuitMessage(int /*exitCode*/) override { m_quit.Post(); }

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        return ShowWxMessageBox(text, caption, style, m_settings.codePage, m_quit);
    }

    void BeginWaitCursor() override { wxBeginBusyCursor(); }
    void EndWaitCursor() override { wxEndBusyCursor(); }

    FileChoice ChooseDatabaseFile() override {
        wxFileDialog chooser(nullptr, "Open the Trelvo database", wxEmptyString, wxEmptyString,
                             "Access databases (*.mdb)|*.mdb;*.MDB|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (chooser.ShowModal() != wxID_OK) {
            return {FileChoice::Outcome::Cancelled, {}};
        }
        return {FileChoice::Outcome::Chosen, std::string(chooser.GetPath().fn_str())};
    }

    std::optional<StartFailure> OpenViewer(const std::string& path) override {
        return StartDetachedProcess(ViewerCommand(m_settings.viewer, kDesktopOpener, path));
    }
    // The Viewer setting's program, else the desktop's choice through xdg-open.
    std::string ViewerName() const override { return ViewerProgramName(m_settings.viewer, "the desktop's viewer"); }

private:
    std::unique_ptr<ToolkitSession> m_session;
    FrontEndSettings m_settings;
    ToolkitEventPump m_pump;
    EventPumpInstallation m_pumpInstallation;
    QueueLookThrottle m_queueLook;
    QuitRequest m_quit;
    PendingInterrupts m_interrupts;
    InterruptibleDialog* m_activeDialog = nullptr;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateWxFrontEnd(const FrontEndSettings& settings) {
    auto session = ToolkitSession::Start();
    if (!session) {
        return nullptr;
    }
    return std::make_unique<WxFrontEnd>(std::move(session), settings);
}

}  // namespace vexlor::desktop
