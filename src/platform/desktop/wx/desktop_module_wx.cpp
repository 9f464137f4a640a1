/*
 * Exports two entry points under unmangled C names; the front end leaves as a raw pointer, which
 * the caller then owns.
 */
#include "platform/desktop/wx/wx_front_end.h"
#include "platform/framework/desktop_module.h"

namespace vexlor::desktop {

using framework::FrontEnd;
using framework::FrontEndSettings;

extern "C" [[gnu::visibility("default")]] bool VexlorStartDesktopToolkit() {
    return StartWxToolkit();
}

extern "C" [[gnu::visibility("default")]] FrontEnd* VexlorCreateDesktopFrontEnd(const FrontEndSettings* settings) {
    return CreateWxFrontEnd(*settings).release();
}

}  // namespace vexlor::desktop
