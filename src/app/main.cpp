#include <cstdio>
#include <exception>

#include "app/front_end_choice.h"
#include "app/scan_app.h"
#include "platform/dao/dao_exception.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/message_box.h"

// The static objects of the process, built before the framework starts.
CScanCommandLineInfo theCommandLine;
CScanApp theApp;

int main(int argc, char** argv) {
    try {
        InstallFrontEnd(ChooseFrontEnd(CurrentSettings().frontEnd));
    } catch (const SettingsError& error) {
        std::fprintf(stderr, "Vexlor: %s\n", error.what());
        return 1;
    }
    try {
        return AfxWinMain(argc, argv);
    } catch (const CFileException& error) {
        AfxMessageBox("The program stopped: " + error.Describe(), MB_ICONEXCLAMATION);
    } catch (const CDaoException& error) {
        AfxMessageBox("The program stopped on a database error: " +
                          (error.m_pErrorInfo ? error.m_pErrorInfo->m_strDescription : error.FrameworkDescription()),
                      MB_ICONEXCLAMATION);
    } catch (const std::exception& error) {
        AfxMessageBox(std::string("The program stopped: ") + error.what(), MB_ICONEXCLAMATION);
    }
    return 1;
}
