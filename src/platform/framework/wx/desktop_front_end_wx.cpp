/*
 * Builds the desktop front end on wxWidgets; the result is null when the toolkit does not start.
 */
#include "platform/framework/desktop_front_end.h"
#include "platform/framework/wx/wx_front_end.h"

std::unique_ptr<FrontEnd> CreateDesktopFrontEnd() {
    return CreateWxFrontEnd();
}
