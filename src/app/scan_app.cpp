/*
 * Parses the command line at start-up, before the run begins.
 */
#include "app/scan_app.h"

namespace vexlor::app {

bool CScanApp::InitInstance() {
    ParseCommandLine(m_commandLine);
    return true;
}

}  // namespace vexlor::app
