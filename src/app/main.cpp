#include <cstdio>
#include <exception>

#include "app/failure_message.h"
#include "app/front_end_choice.h"
#include "app/scan_app.h"
#include "platform/framework/message_box.h"
#include "platform/framework/settings.h"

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
