#include <cstdio>
#include <exception>

#include "app/failure_message.h"
#include "app/front_end_choice.h"
#include "app/scan_app.h"
#include "platform/framework/message_box.h"
#include "platform/framework/settings.h"
#include "platform/framework/signal_requests.h"

namespace {

// Catches the signals before the shared libraries start and before any static object is built:
// a Ctrl-C or SIGTERM at any moment of the start is the request it stands for, never a sudden end.
void CatchSignalsFirst(int /*argc*/, char** /*argv*/, char** /*envp*/) {
    CatchRequestSignals();
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const kCatchSignalsFirst)(int, char**, char**) = CatchSignalsFirst;

}  // namespace

// The one way out of the program: every ending and failure below arrives here (see failure_message.h).
int main(int argc, char** argv) {
    try {
        InstallFrontEnd(ChooseFrontEnd(CurrentSettings().frontEnd));
        CScanApp theApp;
        return AfxWinMain(theApp, argc, argv);
    } catch (const ProgramEnd& end) {
        return end.ExitCode();
    } catch (const SettingsError& error) {
        // Before any front end: the settings choose it.
        std::fprintf(stderr, "Vexlor: %s\n", error.what());
    } catch (...) {
        AfxMessageBox(StoppedMessage(std::current_exception()), MB_ICONEXCLAMATION);
    }
    return 1;
}
