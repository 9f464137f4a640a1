#pragma once

#include <memory>

#include "app/program_settings.h"
#include "platform/framework/front_end.h"

namespace vexlor::app {

// The desktop front end when the program was built with it, a display is present and the toolkit
// starts (or the FrontEnd setting asks for it); the console front end otherwise. Either gets the viewer
// and the code page of the settings.
std::unique_ptr<framework::FrontEnd> ChooseFrontEnd(const Settings& settings);

}  // namespace vexlor::app
