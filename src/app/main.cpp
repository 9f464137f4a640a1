#include <cstdio>
#include <exception>
#include <memory>

#include "app/failure_message.h"
#include "app/front_end_choice.h"
#include "app/program_settings.h"
#include "app/scan_app.h"
#include "platform/framework/application.h"
#include "platform/framework/console_front_end.h"
#include "platform/framework/message_box.h"
#include "platform/framework/program_arguments.h"
#include "platform/framework/settings.h"
#include "platform/framework/signal_requests.h"

namespace {

// Catches the signals before the shared libraries start and before any static object is built:
// a Ctrl-C or SIGTERM at any moment of the start is the request it stands for, never a sudden end.
void CatchSignalsFirst(int /*argc*/, char** /*argv*/, char** /*envp*/) {
    vexlor::framework::CatchRequestSignals();
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const kCatchSignalsFirst)(int, char**, char**) = CatchSignalsFirst;

}  // namespace

// The one way out of the program: every ending and failure below arrives here (see failure_message.h).
// main owns the run's objects: the settings, the front end they choose and the application.
int main(int argc, char** argv) {
    std::unique_ptr<vexlor::framework::FrontEnd> frontEnd;
    try {
        vexlor::app::Settings settings = vexlor::app::LoadSettings();
#ifdef VEXLOR_CONSOLE_PROGRAM
        // The console program serves a Command Prompt: its front end is the console unless a setting asks.
        if (settings.frontEnd == vexlor::app::FrontEndChoice::Automatic) {
            settings.frontEnd = vexlor::app::FrontEndChoice::Console;
        }
#endif
        frontEnd = vexlor::app::ChooseFrontEnd(settings);
        vexlor::app::CScanApp theApp(settings, *frontEnd);
        return vexlor::framework::AfxWinMain(theApp, argc, argv);
    } catch (const vexlor::framework::ProgramEnd& end) {
        return end.ExitCode();
    } catch (const vexlor::framework::SettingsError& error) {
        // Before any front end: the settings choose it.
        std::fprintf(stderr, "%s: %s\n", vexlor::app::kApplicationName, error.what());
    } catch (const vexlor::framework::ArgumentNotRepresentable& refusal) {
        // A box shows the refused name as the user typed it; standard error its code page's text.
        vexlor::framework::ConsoleFrontEnd console;
        (frontEnd ? *frontEnd : console)
            .MessageBoxUtf8(vexlor::app::StoppedMessage(refusal.Utf8Message()),
                            vexlor::app::StoppedMessage(std::string(refusal.what())),
                            vexlor::framework::AfxGetAppTitle(), vexlor::framework::MB_ICONEXCLAMATION);
    } catch (...) {
        vexlor::framework::ConsoleFrontEnd console;
        vexlor::framework::AfxMessageBox(frontEnd ? *frontEnd : console,
                                         vexlor::app::StoppedMessage(std::current_exception()),
                                         vexlor::framework::MB_ICONEXCLAMATION);
    }
    return 1;
}
