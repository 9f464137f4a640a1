/*
 * Exports an unmangled entry point whose caller owns the returned raw pointer, null when the
 * toolkit does not start; settings must not be null.
 */
#include "platform/framework/desktop_module.h"
#include "platform/framework/wx/wx_front_end.h"

extern "C" [[gnu::visibility("default")]] FrontEnd* VexlorCreateDesktopFrontEnd(const FrontEndSettings* settings) {
    return CreateWxFrontEnd(*settings).release();
}
