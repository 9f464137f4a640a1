#pragma once

#include <memory>

#include "platform/framework/front_end.h"

namespace vexlor::framework {

// The platform's desktop front end (wxWidgets on Linux, Win32 on Windows), when the program was built
// with one. Null when there is no display or the windowing system cannot start; nothing is printed then.
// On Linux it lives in a module loaded here, after the signal handlers are in place; throws
// ModuleLoadError (loaded_module.h) when that module or a library it needs cannot be loaded.
std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(const FrontEndSettings& settings);

}  // namespace vexlor::framework
