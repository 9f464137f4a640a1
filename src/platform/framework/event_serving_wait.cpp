#include "platform/framework/event_serving_wait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vexlor::framework {

namespace {

// How often the pump serves events while a call waits: often enough for a repaint and a click to feel
// immediate, seldom enough to cost nothing.
constexpr auto kServeInterval = std::chrono::milliseconds(10);

}  // namespace

// The helper thread: runs one call at a time for the installing thread, which serves events until it ends.
class EventPumpInstallation::Helper {
public:
    Helper(EventPump& pump, std::thread::id owner) : m_pump(pump), m_owner(owner) {}
    ~Helper() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Whether this thread's calls go through the helper: the owner's, unless the pump itself made them.
    bool Serves() const { return std::this_thread::get_id() == m_owner && !m_busy; }

    void Run(const std::function<void()>& call) {
        m_busy = true;
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Work(); });
        }
        m_call = &call;
        m_done = false;
        m_failure = nullptr;
        m_wake.notify_all();
        while (!m_wake.wait_for(lock, kServeInterval, [this] { return m_done; })) {
            lock.unlock();
            m_pump.ServeEvents();
            lock.lock();
        }
        m_busy = false;
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

private:
    void Work() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || m_call != nullptr; });
            if (m_call == nullptr) {
                return;
            }
            const std::function<void()>* call = m_call;
            m_call = nullptr;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*call)();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_failure = failure;
            m_done = true;
            m_wake.notify_all();
        }
    }

    EventPump& m_pump;
    const std::thread::id m_owner;
    bool m_busy = false;  // the owner's call is running: a call its pump makes runs directly
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const std::function<void()>* m_call = nullptr;
    bool m_done = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

namespace {

// The installed helper, read by every thread that runs a call.
std::atomic<EventPumpInstallation::Helper*> g_installed{nullptr};

}  // namespace

EventPumpInstallation::EventPumpInstallation(EventPump& pump)
    : m_helper(std::make_unique<Helper>(pump, std::this_thread::get_id())) {
    Helper* expected = nullptr;
    if (!g_installed.compare_exchange_strong(expected, m_helper.get())) {
        throw std::logic_error("an event pump is installed already");
    }
}

EventPumpInstallation::~EventPumpInstallation() {
    g_installed.store(nullptr);
}

void RunServingEvents(const std::function<void()>& call) {
    EventPumpInstallation::Helper* helper = g_installed.load();
    if (helper != nullptr && helper->Serves()) {
        helper->Run(call);
    } else {
        call();
    }
}

}  // namespace vexlor::framework
