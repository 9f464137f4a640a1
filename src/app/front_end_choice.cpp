#include "app/front_end_choice.h"

#include <cstdio>
#include <exception>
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
using framework::StartDesktopFrontEnd;
#endif

namespace {

#ifdef VEXLOR_HAVE_GUI
// The desktop front end the setting asks for, or null. One that cannot be loaded ends the program.
std::unique_ptr<FrontEnd> RequiredDesktopFrontEnd(const FrontEndSettings& settings) {
    try {
        return CreateDesktopFrontEnd(settings);
    } catch (const ModuleLoadError& error) {
        std::fprintf(stderr, "Vexlor: the desktop front end cannot be loaded: %s\n", error.what());
        throw ProgramEnd(1);
    }
}

// The desktop front end when there is one, started while the run goes on; otherwise the console, with a
// note when the desktop front end cannot be loaded.
std::unique_ptr<FrontEnd> DesktopFrontEndOrConsole(const FrontEndSettings& settings) {
    return StartDesktopFrontEnd(settings, [settings](const std::exception_ptr& loadFailure) {
        if (loadFailure) {
            try {
                std::rethrow_exception(loadFailure);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "Vexlor: the desktop front end cannot be loaded (%s); using the console.\n",
                             error.what());
            }
        }
        return std::make_unique<ConsoleFrontEnd>(settings);
    });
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
    if (choice != FrontEndChoice::Gui) {
        return DesktopFrontEndOrConsole(frontEndSettings);
    }
    if (auto desktop = RequiredDesktopFrontEnd(frontEndSettings)) {
        return desktop;
    }
#endif
    if (choice == FrontEndChoice::Gui) {
        std::fputs("Vexlor: the desktop front end is not available here; using the console.\n", stderr);
    }
    return std::make_unique<ConsoleFrontEnd>(std::move(frontEndSettings));
}

}  // namespace vexlor::app
