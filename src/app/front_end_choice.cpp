#include "app/front_end_choice.h"

#include <cstdio>

#include "platform/framework/console_front_end.h"
#ifdef VEXLOR_HAVE_GUI
#include "platform/framework/desktop_front_end.h"
#endif

std::unique_ptr<FrontEnd> ChooseFrontEnd(FrontEndChoice choice) {
    if (choice == FrontEndChoice::Console) {
        return std::make_unique<ConsoleFrontEnd>();
    }
#ifdef VEXLOR_HAVE_GUI
    if (auto desktop = CreateDesktopFrontEnd()) {
        return desktop;
    }
#endif
    if (choice == FrontEndChoice::Gui) {
        std::fputs("Vexlor: the desktop front end is not available here; using the console.\n", stderr);
    }
    return std::make_unique<ConsoleFrontEnd>();
}
