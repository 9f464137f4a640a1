#include "app/front_end_choice.h"

#include <cstdio>
#include <utility>

#include "platform/framework/application.h"
#include "platform/framework/console_front_end.h"
#ifdef VEXLOR_HAVE_GUI
#include "platform/framework/desktop_front_end.h"
#include "platform/framework/loaded_module.h"
#endif

namespace vexlor::app {

using framework::ConsoleFrontEnd;
using framework::FrontEnd;
using framework::FrontEndSettings;
using framework::ProgramEnd;
#ifdef VEXLOR_HAVE_GUI
using framework::CreateDesktopFrontEnd;
using framework::ModuleLoadError;
#endif

namespace {

#ifdef VEXLOR_HAVE_GUI
// The desktop front end, or null. A front end that cannot be loaded ends the program when the setting
// asks for it; otherwise the console serves, with a note saying why.
std::unique_ptr<FrontEnd> DesktopFrontEnd(FrontEndChoice choice, const FrontEndSettings& settings) {
    try {
        return CreateDesktopFrontEnd(settings);
    } catch (const ModuleLoadError& error) {
        if (choice == FrontEndChoice::Gui) {
            std::fprintf(stderr, "Vexlor: the desktop front end cannot be loaded: %s\n", error.what());
            throw ProgramEnd(1);
        }
        std::fprintf(stderr, "Vexlor: the desktop front end cannot be loaded (%s); using the console.\n", error.what());
        return nullptr;
    }
}
#endif

}  // namespace

std::unique_ptr<FrontEnd> ChooseFrontEnd(const Settings& settings) {
    const FrontEndChoice choice = settings.frontEnd;
    FrontEndSettings frontEndSettings{settings.viewer, settings.codePage};
    if (choice == FrontEndChoice::Console) {
        return std::make_unique<ConsoleFrontEnd>(std::move(frontEndSettings));
    }
#ifdef VEXLOR_HAVE_GUI
    if (auto desktop = DesktopFrontEnd(choice, frontEndSettings)) {
        return desktop;
    }
#endif
    if (choice == FrontEndChoice::Gui) {
        std::fputs("Vexlor: the desktop front end is not available here; using the console.\n", stderr);
    }
    return std::make_unique<ConsoleFrontEnd>(std::move(frontEndSettings));
}

}  // namespace vexlor::app
