#pragma once

// The desktop front end (src/platform/desktop/wx): the framework's front end on wxWidgets, the only
// place wxWidgets is included. It may use the framework.

#include <memory>

#include "platform/framework/front_end.h"

namespace vexlor::desktop {

// The desktop front end on wxWidgets: real dialogs and message boxes, the toolkit running its main loop
// on a thread of its own, so that the windows stay alive whatever the program's thread does. Null when
// there is no display or the toolkit cannot start; nothing is printed then.
std::unique_ptr<framework::FrontEnd> CreateWxFrontEnd(const framework::FrontEndSettings& settings);

// Starts the toolkit ahead of CreateWxFrontEnd, on any thread, so that its start overlaps other work;
// whether it started. The next CreateWxFrontEnd makes the front end on it.
bool StartWxToolkit();

}  // namespace vexlor::desktop
