#pragma once

#include <memory>

#include "platform/framework/front_end.h"

// The platform's desktop front end (wxWidgets on Linux, Win32 on Windows), when the program was built
// with one. Null when there is no display or the windowing system cannot start; nothing is printed then.
std::unique_ptr<FrontEnd> CreateDesktopFrontEnd();
