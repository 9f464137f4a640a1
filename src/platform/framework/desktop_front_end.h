#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/framework/front_end.h"

namespace vexlor::framework {

// The platform's desktop front end (wxWidgets on Linux, Win32 on Windows), when the program was built
// with one. Null when there is no display or the windowing system cannot start; nothing is printed then.
// On Linux it lives in a module loaded here, after the signal handlers are in place; throws
// ModuleLoadError (loaded_module.h) when that module or a library it needs cannot be loaded.
std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(const FrontEndSettings& settings);

// What serves where the desktop front end cannot: given why it could not be loaded (null when there is
// simply no display or the toolkit cannot start), the front end to use instead.
using DesktopFallback = std::function<std::unique_ptr<FrontEnd>(std::exception_ptr loadFailure)>;

// The desktop front end for a run that goes on while it starts. On Linux the module is loaded at once and
// the toolkit started on a thread of its own while the program opens its database (deferred_front_end.h);
// where either cannot, the fallback's front end serves. On Windows it is made at once.
std::unique_ptr<FrontEnd> StartDesktopFrontEnd(const FrontEndSettings& settings, DesktopFallback fallback);

}  // namespace vexlor::framework
