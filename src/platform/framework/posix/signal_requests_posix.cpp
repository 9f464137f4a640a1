/*
 * Turns signals into flags that the program polls. The handlers set sig_atomic_t variables and
 * call CountInterruptRequest; the functions at the end read or change the quit flag and read the
 * interrupt count.
 */
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/framework/interrupt_requests.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::framework {

namespace {

volatile sig_atomic_t g_interruptCount = 0;
volatile sig_atomic_t g_quitRequested = 0;

constexpr int kSecondInterruptStatus = 130;

extern "C" void OnInterrupt(int) {
    if (g_interruptCount > 0) {
        // A second interrupt ends the program at once. Unlike exit, _exit may be called in a
        // signal handler, and it runs no cleanup.
        _exit(kSecondInterruptStatus);
    }
    g_interruptCount = g_interruptCount + 1;
    CountInterruptRequest();
}

extern "C" void OnTerminate(int) {
    g_quitRequested = 1;
    CountInterruptRequest();
}

// Catching the signal is enough: the write to the broken pipe then fails with EPIPE.
extern "C" void OnBrokenPipe(int) {
}

void Handle(int signal, void (*handler)(int)) {
    // The flags stay zero, without SA_RESTART, so a blocking call can return EINTR and let its
    // caller notice the request.
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchRequestSignals() {
    Handle(SIGINT, OnInterrupt);
    Handle(SIGTERM, OnTerminate);
    Handle(SIGHUP, OnTerminate);
    // A handler rather than ignoring it: an ignored SIGPIPE would be inherited by the viewer.
    Handle(SIGPIPE, OnBrokenPipe);

    // A signal mask is inherited from the parent process, so these signals might start out
    // blocked.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&handled, signal);
    }
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

unsigned InterruptCount() {
    return static_cast<unsigned>(g_interruptCount);
}

bool IsQuitRequested() {
    return g_quitRequested != 0;
}

void RequestQuit() {
    g_quitRequested = 1;
}

bool TakeQuitRequest() {
    const bool requested = g_quitRequested != 0;
    g_quitRequested = 0;
    return requested;
}

}  // namespace vexlor::framework
