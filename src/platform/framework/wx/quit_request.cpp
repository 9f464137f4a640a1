#include "platform/framework/wx/quit_request.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <utility>

#include "platform/framework/signal_requests.h"

namespace {

// GLib's signal handler only sets a flag and wakes the main context; this runs when the toolkit's
// queue is served, so the signal arrives as one of the queue's events.
gboolean OnTerminateSignal(gpointer request) {
    static_cast<QuitRequest*>(request)->Post();
    return G_SOURCE_CONTINUE;
}

}  // namespace

QuitRequest::QuitRequest()
    : m_terminateWatch(g_unix_signal_add(SIGTERM, OnTerminateSignal, this)),
      m_hangUpWatch(g_unix_signal_add(SIGHUP, OnTerminateSignal, this)) {
    // A signal caught before the toolkit took the signals over is not lost: it asks to quit.
    const bool interrupted = ReleaseInterruptSignal();
    if (TakeQuitRequest() || interrupted) {
        Post();
    }
}

QuitRequest::~QuitRequest() {
    g_source_remove(m_hangUpWatch);
    g_source_remove(m_terminateWatch);
}

void QuitRequest::Post() {
    m_pending = true;
    if (m_onPosted) {
        m_onPosted();
    }
}

bool QuitRequest::Take() {
    return std::exchange(m_pending, false);
}

void QuitRequest::SetPostedHandler(std::function<void()> handler) {
    m_onPosted = std::move(handler);
}
