#include "app/scan_app.h"

bool CScanApp::InitInstance() {
    Enable3dControls();
    m_pMainWnd = nullptr;
    ParseCommandLine(theCommandLine);
    return true;
}
