#include "app/scan_app.h"

bool CScanApp::InitInstance() {
    ParseCommandLine(m_commandLine);
    return true;
}
