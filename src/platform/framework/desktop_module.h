#pragma once

#include "platform/framework/front_end.h"

namespace vexlor::framework {

// The entries of the desktop module (vexlor-desktop.so). The factory makes the desktop front end, or gives
// null when there is no display or the toolkit cannot start; the caller owns the result. The starter, on
// any thread, starts the toolkit ahead of the factory (which then makes the front end on it) and says
// whether it started.
extern "C" {
using DesktopFrontEndFactory = FrontEnd*(const FrontEndSettings* settings);
using DesktopToolkitStarter = bool();
}
inline constexpr const char* kDesktopFrontEndFactory = "VexlorCreateDesktopFrontEnd";
inline constexpr const char* kDesktopToolkitStarter = "VexlorStartDesktopToolkit";

}  // namespace vexlor::framework
