#include "platform/desktop/wx/wx_front_end.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/desktop/wx/dialog_command_inbox.h"
#include "platform/desktop/wx/quit_request.h"
#include "platform/desktop/wx/toolkit_dialog.h"
#include "platform/desktop/wx/toolkit_thread.h"
#include "platform/desktop/wx/wx_message_box.h"
#include "platform/framework/event_serving_wait.h"
#include "platform/framework/process.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::desktop {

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

// Opens a file with the application the desktop associates with its type.
constexpr const char* kDesktopOpener = "xdg-open";

// The control whose command is the dialog's cancel command, if it has one.
std::optional<int> CancelCommandOf(const DialogTemplate& dialog) {
    for (const DialogControl& control : dialog.controls) {
        if (control.isCancelCommand) {
            return control.id;
        }
    }
    return std::nullopt;
}

// A dialog of the front end on the program's thread, known by its number while it lives: a command
// still in the inbox after it ended reaches nothing. Ctrl-C reaches the latest dialog as its cancel command.
class InterruptibleDialog : public DialogWindow {
public:
    using Register = std::map<unsigned, InterruptibleDialog*>;

    InterruptibleDialog(std::unique_ptr<DialogWindow> window, std::optional<int> cancelId, DialogCommandTarget& target,
                        unsigned number, Register& dialogs)
        : m_window(std::move(window)), m_cancelId(cancelId), m_target(target), m_number(number), m_dialogs(dialogs) {
        m_dialogs[m_number] = this;
    }
    ~InterruptibleDialog() override { m_dialogs.erase(m_number); }
    InterruptibleDialog(const InterruptibleDialog&) = delete;
    InterruptibleDialog& operator=(const InterruptibleDialog&) = delete;

    void Show() override { m_window->Show(); }
    void SetItemText(int controlId, const std::string& text) override { m_window->SetItemText(controlId, text); }
    void EnableItem(int controlId, bool enable) override { m_window->EnableItem(controlId, enable); }
    void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) override {
        m_window->SetProgressRange(controlId, lower, upper);
    }
    void SetProgressPos(int controlId, int position) override { m_window->SetProgressPos(controlId, position); }

    void Dispatch(int controlId) { m_target.OnDialogCommand(controlId); }
    void Cancel() {
        if (m_cancelId) {
            Dispatch(*m_cancelId);
        }
    }

private:
    std::unique_ptr<DialogWindow> m_window;
    std::optional<int> m_cancelId;
    DialogCommandTarget& m_target;
    unsigned m_number;
    Register& m_dialogs;
};

// The front end on the program's thread; the toolkit runs on its own (toolkit_thread.h). Events are
// handled there as they come, so the queue the program pumps holds only what reaches it: the dialogs'
// commands, Ctrl-C and the quit request.
class WxFrontEnd : public FrontEnd {
public:
    WxFrontEnd(std::unique_ptr<ToolkitThread> toolkit, FrontEndSettings settings)
        : m_settings(std::move(settings)), m_pump(*this), m_toolkit(std::move(toolkit)) {
        m_toolkit->Post([this] {
            // The end of the desktop session is a quit request; the dialog is not closed by it.
            for (const auto eventType : {wxEVT_QUERY_END_SESSION, wxEVT_END_SESSION}) {
                wxTheApp->Bind(eventType, [this](wxCloseEvent&) { m_quit.Post(); });
            }
            WarmMessageBoxIcons();
        });
    }

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                     DialogCommandTarget& target) override {
        const unsigned number = ++m_dialogsMade;
        const std::optional<int> cancelId = CancelCommandOf(dialog);
        return std::make_unique<InterruptibleDialog>(
            CreateToolkitDialog(*m_toolkit, m_inbox, number, dialog, cancelId, m_settings.codePage), cancelId, target,
            number, m_dialogs);
    }

    bool PeekMessage() override {
        InstallPumpOnThisThread();
        m_toolkit->RethrowTaskFailure();
        return m_inbox.HasCommand() || m_interrupts.IsPending() || m_quit.IsPending();
    }

    // The dialogs' commands come first, then a Ctrl-C as the dialog's cancel command: a window system
    // hands out the quit request when nothing else waits.
    bool PumpMessage() override {
        InstallPumpOnThisThread();
        if (const std::optional<DialogCommandInbox::Command> command = m_inbox.Take()) {
            Dispatch(*command);
            return true;
        }
        if (m_interrupts.Take()) {
            if (!m_dialogs.empty()) {
                m_dialogs.rbegin()->second->Cancel();
            }
            return true;
        }
        return !m_quit.Take();
    }

    // The toolkit idles on its own thread.
    bool OnIdle(long /*count*/) override { return false; }

    void PostQuitMessage(int /*exitCode*/) override { m_quit.Post(); }

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        return m_toolkit->Call<int>(
            [&] { return ShowWxMessageBox(text, caption, style, m_settings.codePage, m_quit); });
    }

    void BeginWaitCursor() override {
        m_toolkit->Post([] { wxBeginBusyCursor(); });
    }
    void EndWaitCursor() override {
        m_toolkit->Post([] { wxEndBusyCursor(); });
    }

    FileChoice ChooseDatabaseFile() override {
        return m_toolkit->Call<FileChoice>([] {
            wxFileDialog chooser(nullptr, "Open the Trelvo database", wxEmptyString, wxEmptyString,
                                 "Access databases (*.mdb)|*.mdb;*.MDB|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
            if (chooser.ShowModal() != wxID_OK) {
                return FileChoice{FileChoice::Outcome::Cancelled, {}};
            }
            return FileChoice{FileChoice::Outcome::Chosen, std::string(chooser.GetPath().fn_str())};
        });
    }

    std::optional<StartFailure> OpenViewer(const std::string& path) override {
        return StartDetachedProcess(ViewerCommand(m_settings.viewer, kDesktopOpener, path));
    }
    // The Viewer setting's program, else the desktop's choice through xdg-open.
    std::string ViewerName() const override { return ViewerProgramName(m_settings.viewer, "the desktop's viewer"); }

private:
    // Hands the dialogs' commands to their targets while a driver call waits, so that a click on Cancel
    // there reaches the dialog before the call's end does.
    class CommandPump : public EventPump {
    public:
        explicit CommandPump(WxFrontEnd& frontEnd) : m_frontEnd(frontEnd) {}
        void ServeEvents() override {
            while (const std::optional<DialogCommandInbox::Command> command = m_frontEnd.m_inbox.Take()) {
                m_frontEnd.Dispatch(*command);
            }
        }

    private:
        WxFrontEnd& m_frontEnd;
    };

    // The front end may be made on another thread than the one that pumps it (deferred_front_end.h): the
    // pump serves the thread that pumps, from its first pump on, before which no command is waited for.
    void InstallPumpOnThisThread() {
        if (!m_pumpInstallation) {
            m_pumpInstallation.emplace(m_pump);
        }
    }

    void Dispatch(const DialogCommandInbox::Command& command) {
        const auto dialog = m_dialogs.find(command.dialog);
        if (dialog != m_dialogs.end()) {
            dialog->second->Dispatch(command.controlId);
        }
    }

    // The first message box loads the desktop's icon theme, which takes tens of milliseconds; loaded once the
    // toolkit has done what is queued before it (pending calls run when its loop idles), the completion box
    // shows at once.
    static void WarmMessageBoxIcons() {
        wxTheApp->CallAfter([] { wxArtProvider::GetMessageBoxIcon(wxICON_INFORMATION); });
    }

    FrontEndSettings m_settings;
    DialogCommandInbox m_inbox;
    QuitRequest m_quit;
    PendingInterrupts m_interrupts;
    InterruptibleDialog::Register m_dialogs;
    unsigned m_dialogsMade = 0;
    CommandPump m_pump;
    std::optional<EventPumpInstallation> m_pumpInstallation;
    std::unique_ptr<ToolkitThread> m_toolkit;  // last: it ends first, and its tasks use the members above
};

// The toolkit that StartWxToolkit started and no front end took yet.
struct StartedToolkit {
    std::mutex mutex;
    std::unique_ptr<ToolkitThread> toolkit;
};

StartedToolkit& WaitingToolkit() {
    static StartedToolkit waiting;
    return waiting;
}

}  // namespace

bool StartWxToolkit() {
    auto toolkit = ToolkitThread::Start();
    const std::lock_guard lock(WaitingToolkit().mutex);
    WaitingToolkit().toolkit = std::move(toolkit);
    return WaitingToolkit().toolkit != nullptr;
}

std::unique_ptr<FrontEnd> CreateWxFrontEnd(const FrontEndSettings& settings) {
    std::unique_ptr<ToolkitThread> toolkit;
    {
        const std::lock_guard lock(WaitingToolkit().mutex);
        toolkit = std::move(WaitingToolkit().toolkit);
    }
    if (!toolkit) {
        toolkit = ToolkitThread::Start();
    }
    if (!toolkit) {
        return nullptr;
    }
    return std::make_unique<WxFrontEnd>(std::move(toolkit), settings);
}

}  // namespace vexlor::desktop
