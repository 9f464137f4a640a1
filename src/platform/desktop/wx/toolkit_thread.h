#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace vexlor::desktop {

class ToolkitSession;

// The desktop toolkit on a thread of its own, for the life of the object: the session starts there and
// runs the toolkit's main loop, and every call of the toolkit runs there as a task. So the windows draw
// and take clicks while the program's thread scans or waits on a driver, and the program's thread never
// waits for the window system but where it needs an answer.
class ToolkitThread {
public:
    // The started toolkit; null, with nothing printed, when it cannot start (no display, no server on
    // it, a session already running). Returns once the toolkit has started on its thread; what its
    // start threw is thrown here.
    static std::unique_ptr<ToolkitThread> Start();

    // Runs what was posted, ends the session on its thread and waits for it.
    ~ToolkitThread();
    ToolkitThread(const ToolkitThread&) = delete;
    ToolkitThread& operator=(const ToolkitThread&) = delete;

    // Runs the task on the toolkit's thread after those posted before it; returns at once. What a
    // task throws is kept for RethrowTaskFailure.
    void Post(std::function<void()> task);

    // Throws what the first failed posted task threw, once; nothing when none failed.
    void RethrowTaskFailure();

    // Runs the task on the toolkit's thread after those posted before it and waits for its result;
    // what it throws reaches the caller.
    template <typename Result>
    Result Call(std::function<Result()> task) {
        RethrowTaskFailure();
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
        std::future<Result> result = packaged->get_future();
        Post([packaged] { (*packaged)(); });
        return result.get();
    }

private:
    enum class State { Starting, Running, Failed, Stopping };
    struct Wake;

    ToolkitThread();
    void RunSession();
    void RunPostedTasks();
    // Asks the toolkit's loop to run the posted tasks, unless a wake is already on its way; with the
    // lock held.
    void WakeLoop();

    std::mutex m_mutex;
    std::condition_variable m_started;
    State m_state = State::Starting;
    std::deque<std::function<void()>> m_tasks;
    std::unique_ptr<Wake> m_wake;  // the wake on its way, if any
    std::exception_ptr m_taskFailure;
    std::atomic<bool> m_taskFailed = false;
    ToolkitSession* m_session = nullptr;  // the running session; only its thread uses it
    std::thread m_thread;                 // last: it runs on the members above
};

}  // namespace vexlor::desktop
