#pragma once

#include <memory>

namespace vexlor::desktop {

// The desktop toolkit, started for the life of the object on the thread that makes it, which alone may
// use it: an application object and its main loop. While it runs, the toolkit's log is discarded; GTK's diagnostics are
// discarded for the rest of the process once a session was started.
class ToolkitSession {
public:
    // The started toolkit; null, with nothing printed, when there is no display, the toolkit cannot
    // start or a session is already running.
    static std::unique_ptr<ToolkitSession> Start();

    ~ToolkitSession();
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;

    // Runs the toolkit's main loop until a handler of it calls Stop.
    void Run();
    void Stop();

private:
    struct Arguments;
    struct Loop;
    ToolkitSession(std::unique_ptr<Arguments> arguments, std::unique_ptr<Loop> loop);

    std::unique_ptr<Arguments> m_arguments;  // first: the toolkit holds them until it is cleaned up
    std::unique_ptr<Loop> m_loop;
};

}  // namespace vexlor::desktop
