#pragma once

#include <functional>

// The quit request of the desktop front end. It is posted by PostQuitMessage, by SIGTERM or SIGHUP
// (watched for the life of the object; the signal wakes the toolkit and is posted when the toolkit's queue is
// served), by the end of the desktop session, and at construction by a SIGTERM, SIGHUP or Ctrl-C caught
// before (Ctrl-C then gets its default action back); it stays pending until taken.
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

    // Called on every post while set, e.g. to end an open modal box; an empty function clears it.
    void SetPostedHandler(std::function<void()> handler);

private:
    bool m_pending = false;
    unsigned m_terminateWatch;
    unsigned m_hangUpWatch;
    std::function<void()> m_onPosted;
};
