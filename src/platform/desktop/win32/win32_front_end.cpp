#include <algorithm>
#include <utility>
#include <vector>

#include "platform/desktop/win32/dialog_template_bytes.h"
#include "platform/desktop/win32/queue_look_throttle.h"
#include "platform/framework/desktop_front_end.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/event_serving_wait.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/process.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::desktop {

using framework::AnsiFromWideLossy;
using framework::CountInterruptRequest;
using framework::DialogCommandTarget;
using framework::DialogTemplate;
using framework::DialogWindow;
using framework::EventPump;
using framework::EventPumpInstallation;
using framework::FileChoice;
using framework::FrontEnd;
using framework::FrontEndSettings;
using framework::PBM_SETPOS;
using framework::PBM_SETRANGE;
using framework::StartDetachedProcess;
using framework::StartFailure;
using framework::ViewerCommand;
using framework::WideFromAnsi;
using framework::WideFromUtf8;

namespace {

constexpr int kCancelCommand = IDCANCEL;
// The system's cursors IDC_WAIT and IDC_ARROW (whose macros are ANSI-only texts in MinGW's headers).
constexpr WORD kWaitCursor = 32514;
constexpr WORD kArrowCursor = 32512;
// Messages handled in one round while a driver call waits, so that the round ends.
constexpr int kMaxMessagesPerServe = 64;

// A modeless dialog created from the in-memory template; its cancel command goes to the target.
class Win32DialogWindow : public DialogWindow {
public:
    Win32DialogWindow(const DialogTemplate& dialog, DialogCommandTarget& target, std::vector<HWND>& dialogs)
        : m_target(target), m_dialogs(dialogs) {
        const std::vector<std::uint16_t> words = DialogTemplateWords(dialog);
        m_window =
            CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                       nullptr, &Win32DialogWindow::Procedure, reinterpret_cast<LPARAM>(this));
        if (m_window != nullptr) {
            m_dialogs.push_back(m_window);
        }
    }

    ~Win32DialogWindow() override {
        if (m_window != nullptr) {
            m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), m_window), m_dialogs.end());
            DestroyWindow(m_window);
        }
    }

    Win32DialogWindow(const Win32DialogWindow&) = delete;
    Win32DialogWindow& operator=(const Win32DialogWindow&) = delete;

    void Show() override { ShowWindow(m_window, SW_SHOWNORMAL); }

    void SetItemText(int controlId, const std::string& text) override {
        SetDlgItemTextW(m_window, controlId, WideFromAnsi(text).c_str());
    }

    void EnableItem(int controlId, bool enable) override {
        EnableWindow(GetDlgItem(m_window, controlId), enable ? TRUE : FALSE);
    }

    // The common control keeps 16-bit bounds itself; positions past the range show a full bar.
    void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) override {
        SendDlgItemMessageW(m_window, controlId, PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
    }

    void SetProgressPos(int controlId, int position) override {
        SendDlgItemMessageW(m_window, controlId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wordParam, LPARAM longParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, longParam);
            return TRUE;
        }
        auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
        if (message == WM_COMMAND && self != nullptr && LOWORD(wordParam) == kCancelCommand) {
            // The Cancel button, or Esc through the dialog's keyboard handling: the dialog stays open. It also
            // counts as a cancel request, which ends a long wait on a data source that it met.
            CountInterruptRequest();
            self->m_target.OnDialogCommand(kCancelCommand);
            return TRUE;
        }
        return FALSE;
    }

    DialogCommandTarget& m_target;
    std::vector<HWND>& m_dialogs;
    HWND m_window = nullptr;
};

// Lets a dialog pre-translate a message taken from the queue (its keyboard commands), else dispatches it.
void DispatchToDialogs(const std::vector<HWND>& dialogs, MSG& message) {
    for (const HWND dialog : dialogs) {
        if (IsDialogMessageW(dialog, &message)) {
            return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Serves the thread's messages while a driver call waits: the windows repaint and take a click. The quit
// message is left posted for the run.
class MessageQueuePump : public EventPump {
public:
    explicit MessageQueuePump(const std::vector<HWND>& dialogs) : m_dialogs(dialogs) {}
    void ServeEvents() override {
        MSG message;
        for (int served = 0; served < kMaxMessagesPerServe && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
             ++served) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            DispatchToDialogs(m_dialogs, message);
        }
    }

private:
    const std::vector<HWND>& m_dialogs;
};

class Win32FrontEnd : public FrontEnd {
public:
    explicit Win32FrontEnd(FrontEndSettings settings)
        : m_settings(std::move(settings)), m_pump(m_dialogs), m_pumpInstallation(m_pump) {}

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                     DialogCommandTarget& target) override {
        return std::make_unique<Win32DialogWindow>(dialog, target, m_dialogs);
    }

    bool PeekMessage() override {
        if (m_queueLook.SeenEmptyJustNow()) {
            return false;
        }
        MSG message;
        const bool pending = PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
        m_queueLook.Record(pending);
        return pending;
    }

    // Takes the next message, lets a dialog pre-translate it (its keyboard commands) and dispatches it.
    bool PumpMessage() override {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            return false;
        }
        DispatchToDialogs(m_dialogs, message);
        return true;
    }

    bool OnIdle(long /*count*/) override { return false; }

    void PostQuitMessage(int exitCode) override {
        ::PostQuitMessage(exitCode);
        m_queueLook.Forget();
    }

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        return MessageBoxW(nullptr, WideFromAnsi(text).c_str(), WideFromAnsi(caption).c_str(), style);
    }

    int MessageBoxUtf8(const std::string& utf8Text, const std::string& /*text*/, const std::string& caption,
                       unsigned style) override {
        return MessageBoxW(nullptr, WideFromUtf8(utf8Text).c_str(), WideFromAnsi(caption).c_str(), style);
    }

    void BeginWaitCursor() override {
        if (m_waitDepth++ == 0) {
            m_previousCursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(kWaitCursor)));
        }
    }

    void EndWaitCursor() override {
        if (m_waitDepth > 0 && --m_waitDepth == 0) {
            SetCursor(m_previousCursor != nullptr ? m_previousCursor
                                                  : LoadCursorW(nullptr, MAKEINTRESOURCEW(kArrowCursor)));
        }
    }

    // The common Open dialog, for an existing file.
    FileChoice ChooseDatabaseFile() override {
        std::wstring path(MAX_PATH, L'\0');
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.lpstrFilter = L"Access databases (*.mdb)\0*.mdb\0All files\0*.*\0";
        dialog.lpstrFile = path.data();
        dialog.nMaxFile = static_cast<DWORD>(path.size());
        dialog.lpstrTitle = L"Open the Trelvo database";
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (GetOpenFileNameW(&dialog) == FALSE) {
            return {FileChoice::Outcome::Cancelled, {}};
        }
        path.resize(path.find(L'\0'));
        // A path without an ANSI form keeps a '?' in its place: opening it then fails with the usual message.
        return {FileChoice::Outcome::Chosen, AnsiFromWideLossy(path)};
    }

    // Notepad as the original started it, notepad.exe "path", unless the Viewer setting names another.
    std::optional<StartFailure> OpenViewer(const std::string& path) override {
        return StartDetachedProcess(ViewerCommand(m_settings.viewer, "notepad.exe", path));
    }
    // The completion box keeps its original words on Windows.
    std::string ViewerName() const override { return "NotePad"; }

private:
    FrontEndSettings m_settings;
    std::vector<HWND> m_dialogs;
    MessageQueuePump m_pump;
    EventPumpInstallation m_pumpInstallation;
    QueueLookThrottle m_queueLook;
    int m_waitDepth = 0;
    HCURSOR m_previousCursor = nullptr;
};

// Whether windows can be shown: Wine without a display, or a service's desktop, cannot create one.
bool CanCreateWindows() {
    const HWND probe =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) {
        return false;
    }
    DestroyWindow(probe);
    return true;
}

}  // namespace

}  // namespace vexlor::desktop

// The framework's desktop front end: on Windows this layer is linked into the program and makes it.
namespace vexlor::framework {

using desktop::CanCreateWindows;
using desktop::Win32FrontEnd;

std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(const FrontEndSettings& settings) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    if (!InitCommonControlsEx(&controls) || !CanCreateWindows()) {
        return nullptr;
    }
    return std::make_unique<Win32FrontEnd>(settings);
}

// Made at once: the Win32 front end has no start worth doing beside the program's work.
std::unique_ptr<FrontEnd> StartDesktopFrontEnd(const FrontEndSettings& settings, DesktopFallback fallback) {
    std::unique_ptr<FrontEnd> desktop = CreateDesktopFrontEnd(settings);
    return desktop ? std::move(desktop) : fallback(nullptr);
}

}  // namespace vexlor::framework
