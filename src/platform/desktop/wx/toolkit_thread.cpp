#include "platform/desktop/wx/toolkit_thread.h"

#include <glib.h>

#include <exception>
#include <utility>

#include "platform/desktop/wx/toolkit_session.h"

namespace vexlor::desktop {

// The idle source that makes the toolkit's loop run the posted tasks, with a reference of its own.
struct ToolkitThread::Wake {
    GSource* source;
};

std::unique_ptr<ToolkitThread> ToolkitThread::Start() {
    std::unique_ptr<ToolkitThread> toolkit(new ToolkitThread);
    std::unique_lock lock(toolkit->m_mutex);
    toolkit->m_started.wait(lock, [&] { return toolkit->m_state != State::Starting; });
    if (toolkit->m_state == State::Failed) {
        lock.unlock();
        toolkit->m_thread.join();
        if (toolkit->m_taskFailure) {
            std::rethrow_exception(toolkit->m_taskFailure);
        }
        return nullptr;
    }
    return toolkit;
}

ToolkitThread::ToolkitThread() : m_thread([this] { RunSession(); }) {
}

ToolkitThread::~ToolkitThread() {
    if (m_thread.joinable()) {
        Post([this] { m_session->Stop(); });
        {
            const std::lock_guard lock(m_mutex);
            m_state = State::Stopping;
        }
        m_thread.join();
    }
}

void ToolkitThread::Post(std::function<void()> task) {
    const std::lock_guard lock(m_mutex);
    if (m_state == State::Starting || m_state == State::Running) {
        m_tasks.push_back(std::move(task));
        if (m_state == State::Running) {
            WakeLoop();
        }
    }
}

void ToolkitThread::RethrowTaskFailure() {
    if (!m_taskFailed.load(std::memory_order_acquire)) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    if (m_taskFailure) {
        std::rethrow_exception(std::exchange(m_taskFailure, nullptr));
    }
}

void ToolkitThread::RunSession() {
    std::unique_ptr<ToolkitSession> session;
    std::exception_ptr startFailure;
    try {
        session = ToolkitSession::Start();
    } catch (...) {
        startFailure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_state = session ? State::Running : State::Failed;
        m_taskFailure = startFailure;
        if (session && !m_tasks.empty()) {
            WakeLoop();
        }
    }
    m_started.notify_all();
    if (!session) {
        return;
    }
    m_session = session.get();
    session->Run();
    // A wake asked for by a task that the loop's last round ran anyway would otherwise outlive the object.
    const std::lock_guard lock(m_mutex);
    if (m_wake) {
        g_source_destroy(m_wake->source);
        g_source_unref(m_wake->source);
        m_wake.reset();
    }
}

void ToolkitThread::WakeLoop() {
    if (m_wake) {
        return;
    }
    // An idle source of the toolkit's context rather than an invoke, which would run the tasks on the
    // posting thread whenever that thread could take the context.
    m_wake = std::make_unique<Wake>(Wake{g_idle_source_new()});
    GSource* source = m_wake->source;
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer toolkit) -> gboolean {
            static_cast<ToolkitThread*>(toolkit)->RunPostedTasks();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    g_source_attach(source, nullptr);
}

// One task at a time from the shared queue, so that the order holds when a task runs a modal loop
// in which later tasks run.
void ToolkitThread::RunPostedTasks() {
    {
        const std::lock_guard lock(m_mutex);
        g_source_unref(m_wake->source);
        m_wake.reset();
    }
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(m_mutex);
            if (m_tasks.empty()) {
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        try {
            task();
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            if (!m_taskFailure) {
                m_taskFailure = std::current_exception();
                m_taskFailed.store(true, std::memory_order_release);
            }
        }
    }
}

}  // namespace vexlor::desktop
