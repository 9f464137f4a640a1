#include "platform/framework/application.h"

#include "platform/framework/command_line_info.h"
#include "platform/framework/front_end.h"
#include "platform/framework/program_arguments.h"

namespace vexlor::framework {

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::Run() {
    return 0;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    DispatchCommandLine(m_arguments, info);
}

std::string AfxGetAppTitle() {
    return "Vexlor";
}

int AfxWinMain(CWinApp& app, int argc, char** argv) {
    app.m_arguments = ProgramArguments(argc, argv);
    if (!app.InitInstance()) {
        return 1;
    }
    return app.Run();
}

CWaitCursor::CWaitCursor(FrontEnd& frontEnd) : m_frontEnd(frontEnd) {
    m_frontEnd.BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    m_frontEnd.EndWaitCursor();
}

}  // namespace vexlor::framework
