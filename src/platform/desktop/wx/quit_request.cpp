#include "platform/desktop/wx/quit_request.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/framework/interrupt_requests.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::desktop {

using framework::CountInterruptRequest;
using framework::TakeQuitRequest;

// Where a post's handler finds the request on the toolkit's thread: the request while it lives (it is
// cleared once the toolkit's thread has ended).
struct QuitRequest::Relay {
    QuitRequest* request;
};

// SIGTERM and SIGHUP are watched on a thread of their own, so that they are heard while the program's
// thread waits outside the toolkit (a read from a data source): there they count as a request that
// ends such a wait (interrupt_requests.h), and they are posted as the quit request.
class QuitRequest::SignalWatch {
public:
    explicit SignalWatch(QuitRequest& request)
        : m_request(request), m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE)) {
        for (const int signal : {SIGTERM, SIGHUP}) {
            GSource* source = g_unix_signal_source_new(signal);
            g_source_set_callback(source, OnSignal, this, nullptr);
            g_source_attach(source, m_context);
            m_sources.push_back(source);
        }
        m_thread = std::thread([this] {
            g_main_context_push_thread_default(m_context);
            g_main_loop_run(m_loop);
            g_main_context_pop_thread_default(m_context);
        });
    }

    ~SignalWatch() {
        // Through the loop's own context: a quit before the loop runs would be lost.
        GSource* stop = g_idle_source_new();
        g_source_set_callback(stop, StopLoop, m_loop, nullptr);
        g_source_attach(stop, m_context);
        g_source_unref(stop);
        m_thread.join();
        for (GSource* source : m_sources) {
            g_source_destroy(source);
            g_source_unref(source);
        }
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    // On the watching thread, which ends before the request does.
    static gboolean OnSignal(gpointer watch) {
        CountInterruptRequest();
        static_cast<SignalWatch*>(watch)->m_request.Post();
        return G_SOURCE_CONTINUE;
    }

    static gboolean StopLoop(gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }

    QuitRequest& m_request;
    GMainContext* m_context;
    GMainLoop* m_loop;
    std::vector<GSource*> m_sources;
    std::thread m_thread;
};

QuitRequest::QuitRequest()
    : m_relay(std::make_shared<Relay>(Relay{this})), m_signalWatch(std::make_unique<SignalWatch>(*this)) {
    // A SIGTERM or SIGHUP caught before the toolkit took the signals over is not lost: it asks to quit.
    if (TakeQuitRequest()) {
        Post();
    }
}

QuitRequest::~QuitRequest() {
    m_signalWatch.reset();
    m_relay->request = nullptr;  // a post whose handler has not run yet finds no request any more
}

// The handler runs where the toolkit's loop runs: an idle source of its context, holding the relay.
void QuitRequest::Post() {
    m_pending = true;
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, RunPostedHandler, new std::shared_ptr<Relay>(m_relay), ForgetRelay);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

gboolean QuitRequest::RunPostedHandler(gpointer relay) {
    if (QuitRequest* request = (*static_cast<std::shared_ptr<Relay>*>(relay))->request) {
        if (request->m_onPosted) {
            request->m_onPosted();
        }
    }
    return G_SOURCE_REMOVE;
}

void QuitRequest::ForgetRelay(gpointer relay) {
    delete static_cast<std::shared_ptr<Relay>*>(relay);
}

bool QuitRequest::Take() {
    return m_pending.exchange(false);
}

void QuitRequest::SetPostedHandler(std::function<void()> handler) {
    m_onPosted = std::move(handler);
}

}  // namespace vexlor::desktop
