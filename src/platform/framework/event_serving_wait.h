#pragma once

#include <functional>
#include <memory>

namespace vexlor::framework {

// A call that may wait long on something outside the program (a driver waiting on its server) keeps
// the windows of a front end alive: while a front end has a pump installed on its thread, the call runs
// on a helper thread and the pump serves the front end's events meanwhile (a repaint, a click on Cancel).
// Elsewhere, and on other threads, the call runs directly.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Serves the front end's pending events; called on the thread that installed the pump.
    virtual void ServeEvents() = 0;
};

// Installs the pump for the thread that creates it, for its lifetime; one at a time in a process, as
// the toolkits allow one session. Starts its helper thread at the first call.
class EventPumpInstallation {
public:
    explicit EventPumpInstallation(EventPump& pump);
    ~EventPumpInstallation();
    EventPumpInstallation(const EventPumpInstallation&) = delete;
    EventPumpInstallation& operator=(const EventPumpInstallation&) = delete;

    class Helper;

private:
    std::unique_ptr<Helper> m_helper;
};

// Runs the call as above; what it throws reaches the caller.
void RunServingEvents(const std::function<void()>& call);

}  // namespace vexlor::framework
