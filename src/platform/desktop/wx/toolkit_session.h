#pragma once

#include <memory>

namespace vexlor::desktop {

// The desktop toolkit, started for the life of the object without entering its main loop: an
// application object and an active event loop whose queue is served from outside, one event at a
// time. While it runs, the toolkit's log is discarded; GTK's diagnostics are discarded for the rest
// of the process once a session was started.
class ToolkitSession {
public:
    // The started toolkit; null, with nothing printed, when there is no display, the toolkit cannot
    // start or a session is already running.
    static std::unique_ptr<ToolkitSession> Start();

    ~ToolkitSession();
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;

    // Whether the toolkit has an event waiting (a window-system event or one queued inside the toolkit).
    bool HasEvent() const;
    // Handles one waiting event; returns at once when there is none.
    void HandleEvent();
    // One round of idle processing; true when the toolkit asks for more.
    bool ProcessIdle();

private:
    struct Arguments;
    struct Loop;
    ToolkitSession(std::unique_ptr<Arguments> arguments, std::unique_ptr<Loop> loop);

    std::unique_ptr<Arguments> m_arguments;  // first: the toolkit holds them until it is cleaned up
    std::unique_ptr<Loop> m_loop;
};

}  // namespace vexlor::desktop
