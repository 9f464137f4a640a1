#pragma once

#include <chrono>
#include <functional>

#include "platform/framework/front_end.h"

// Serving a front end's event queue from a test, as the progress dialog's pump does.
namespace gui_test {

using std::chrono::milliseconds;

// Handles what is pending, then the idle work; false when the quit request was met (it is taken).
bool PumpOnce(vexlor::framework::FrontEnd& frontEnd);

// Pumps until the condition holds or the time is up; whether it holds. A quit request met on the way
// is taken.
bool PumpUntil(vexlor::framework::FrontEnd& frontEnd, const std::function<bool()>& condition, milliseconds timeout);

// Pumps until a pump meets the quit request or the time is up; whether it met one.
bool PumpUntilQuit(vexlor::framework::FrontEnd& frontEnd, milliseconds timeout);

// Pumps for a while, long enough for the toolkit to draw what changed.
void PumpFor(vexlor::framework::FrontEnd& frontEnd, milliseconds duration);

}  // namespace gui_test
