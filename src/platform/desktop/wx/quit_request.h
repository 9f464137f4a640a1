#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace vexlor::desktop {

// The quit request of the desktop front end. It is posted by PostQuitMessage, by SIGTERM or SIGHUP
// (watched on a thread of its own for the life of the object: the signal also ends a wait on a data
// source at once), by the end of the desktop session, and at construction by a SIGTERM or SIGHUP caught
// before; it stays pending until taken. It may be posted, looked at and taken on any thread; the posted
// handler is set and run on the toolkit's thread. (Ctrl-C is the dialog's cancel command, as in the
// console: see signal_requests.h.)
class QuitRequest {
public:
    QuitRequest();
    ~QuitRequest();
    QuitRequest(const QuitRequest&) = delete;
    QuitRequest& operator=(const QuitRequest&) = delete;

    void Post();
    bool IsPending() const { return m_pending; }
    // True when a request was pending; none is pending afterwards.
    bool Take();

    // Called on the toolkit's thread after every post while set, e.g. to end an open modal box; an
    // empty function clears it.
    void SetPostedHandler(std::function<void()> handler);

private:
    struct Relay;
    class SignalWatch;
    static int RunPostedHandler(void* relay);
    static void ForgetRelay(void* relay);

    std::atomic<bool> m_pending = false;
    std::function<void()> m_onPosted;
    std::shared_ptr<Relay> m_relay;
    std::unique_ptr<SignalWatch> m_signalWatch;
};

}  // namespace vexlor::desktop
