/*
 * Runs the application object and keeps its name. AfxWinMain stores the arguments before
 * InitInstance, so ParseCommandLine can already be used there, and reaches Run only when
 * InitInstance returns true. The name lives outside the object and so can be read after its end.
 */
#include "platform/framework/application.h"

#include <filesystem>
#include <optional>

#include "platform/framework/command_line_info.h"
#include "platform/framework/front_end.h"
#include "platform/framework/process.h"
#include "platform/framework/program_arguments.h"

namespace vexlor::framework {

namespace {

std::optional<std::string>& CurrentAppName() {
    // Made on first use, so a CWinApp constructed during static initialisation finds it ready.
    static std::optional<std::string> name;
    return name;
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    if (appName != nullptr) {
        CurrentAppName() = appName;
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

std::string AfxGetAppName() {
    if (const std::optional<std::string>& name = CurrentAppName()) {
        return *name;
    }
    // For a program at /opt/demo/tool.bin the name is tool.
    return std::filesystem::path(OwnProgramPath()).stem().string();
}

std::string AfxGetAppTitle() {
    return AfxGetAppName();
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
