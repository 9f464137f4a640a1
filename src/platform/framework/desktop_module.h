#pragma once

#include "platform/framework/front_end.h"

namespace vexlor::framework {

// The one entry of the desktop module (vexlor-desktop.so): makes the desktop front end, or gives null
// when there is no display or the toolkit cannot start. The caller owns the result.
extern "C" {
using DesktopFrontEndFactory = FrontEnd*(const FrontEndSettings* settings);
}
inline constexpr const char* kDesktopFrontEndFactory = "VexlorCreateDesktopFrontEnd";

}  // namespace vexlor::framework
