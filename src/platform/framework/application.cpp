#include "platform/framework/application.h"

#include <cstdlib>

#include "platform/framework/command_line_info.h"
#include "platform/framework/front_end.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp() {
    g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::Run() {
    return 0;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    DispatchCommandLine(m_arguments, info);
}

void CWinApp::BeginWaitCursor() {
    TheFrontEnd().BeginWaitCursor();
}

void CWinApp::EndWaitCursor() {
    TheFrontEnd().EndWaitCursor();
}

CWinApp* AfxGetApp() {
    return g_application;
}

std::string AfxGetAppTitle() {
    return g_application != nullptr ? g_application->AppName() : std::string("Vexlor");
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return 1;
    }
    app->m_arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!app->InitInstance()) {
        return 1;
    }
    return app->Run();
}

void AfxExit(int exitCode) {
    std::exit(exitCode);
}

CWaitCursor::CWaitCursor() {
    TheFrontEnd().BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    TheFrontEnd().EndWaitCursor();
}
