#include <atomic>

#include "platform/framework/interrupt_requests.h"
#include "platform/framework/signal_requests.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

// Windows has no signals: the console's control events stand for them. Ctrl-C and Ctrl-Break are the
// interrupt; closing the console window, logging off and shutting down ask the program to quit.
// The control handler runs on a thread of its own.
namespace {

std::atomic<unsigned> g_interruptCount{0};
std::atomic<bool> g_quitRequested{false};

constexpr UINT kSecondInterruptStatus = 130;

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        if (g_interruptCount.fetch_add(1) > 0) {
            ExitProcess(kSecondInterruptStatus);
        }
        CountInterruptRequest();
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        g_quitRequested = true;
        CountInterruptRequest();
        // Windows ends the process as soon as the handler returns: holding it gives the run the time the
        // system allows (some seconds) to end the scan and complete the report; the process ends with main.
        Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void CatchRequestSignals() {
    static const bool installed = SetConsoleCtrlHandler(OnConsoleControl, TRUE) != FALSE;
    static_cast<void>(installed);
    // The console's progress line is redrawn in place with terminal sequences, which a console shows
    // only when asked to.
    const HANDLE errorOutput = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(errorOutput, &mode) != FALSE) {
        SetConsoleMode(errorOutput, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

namespace {

// The program's entry catches the signals before anything else runs (a Linux-only hook); on Windows
// the handler is installed while the static objects are built, before main.
const bool kCaughtAtStart = (CatchRequestSignals(), true);

}  // namespace

unsigned InterruptCount() {
    return g_interruptCount.load();
}

bool IsQuitRequested() {
    return g_quitRequested.load();
}

void RequestQuit() {
    g_quitRequested = true;
}

bool TakeQuitRequest() {
    return g_quitRequested.exchange(false);
}

}  // namespace vexlor::framework
