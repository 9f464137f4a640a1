#include "platform/desktop/wx/toolkit_session.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <mutex>

namespace vexlor::desktop {

namespace {

// The application object: the front end drives the toolkit itself, so there is nothing to start.
class FrontEndApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Swallows the toolkit's log, so that no message of the toolkit reaches a stream or a window.
class DiscardingLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// GTK writes its warnings to standard error through GLib's log writer, which can be replaced only once
// in a process (hence the process-wide flag); the toolkit installs its filter only when allowed to.
void DiscardGtkDiagnostics() {
    static std::once_flag once;
    std::call_once(once, [] {
        wxApp::GTKAllowDiagnosticsControl();
        wxApp::GTKSuppressDiagnostics();
    });
}

// The windows draw nothing with OpenGL, so GDK is told to skip its probe of the GL drivers while it starts
// (loading them is about a third of its start); a GDK_GL the user set is kept, and the viewer inherits none.
bool StartWithoutGl(int& argumentCount, char** values) {
    constexpr const char* kGlSetting = "GDK_GL";
    const bool userSetting = std::getenv(kGlSetting) != nullptr;
    if (!userSetting) {
        setenv(kGlSetting, "disable", 0);
    }
    const bool started = wxEntryStart(argumentCount, values);
    if (!userSetting) {
        unsetenv(kGlSetting);
    }
    return started;
}

}  // namespace

// The command line the toolkit is started with: the program's name alone.
struct ToolkitSession::Arguments {
    char programName[7] = "vexlor";
    char* values[2] = {programName, nullptr};
};

// The main loop of the session: active while the session runs.
struct ToolkitSession::Loop {
    explicit Loop(wxEventLoopBase* created) : eventLoop(created) { wxEventLoopBase::SetActive(eventLoop.get()); }
    ~Loop() { wxEventLoopBase::SetActive(nullptr); }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    std::unique_ptr<wxEventLoopBase> eventLoop;
};

std::unique_ptr<ToolkitSession> ToolkitSession::Start() {
    // The toolkit's application object exists exactly while a session runs.
    if (wxTheApp != nullptr || !HasDisplay()) {
        return nullptr;
    }
    DiscardGtkDiagnostics();
    delete wxLog::SetActiveTarget(new DiscardingLog);

    auto arguments = std::make_unique<Arguments>();
    int argumentCount = 1;
    wxApp::SetInstance(new FrontEndApp);
    if (!StartWithoutGl(argumentCount, arguments->values)) {
        delete wxLog::SetActiveTarget(nullptr);
        return nullptr;
    }
    auto loop = std::make_unique<Loop>(wxTheApp->GetTraits()->CreateEventLoop());
    return std::unique_ptr<ToolkitSession>(new ToolkitSession(std::move(arguments), std::move(loop)));
}

ToolkitSession::ToolkitSession(std::unique_ptr<Arguments> arguments, std::unique_ptr<Loop> loop)
    : m_arguments(std::move(arguments)), m_loop(std::move(loop)) {
}

ToolkitSession::~ToolkitSession() {
    m_loop.reset();
    wxEntryCleanup();
}

void ToolkitSession::Run() {
    m_loop->eventLoop->Run();
}

void ToolkitSession::Stop() {
    m_loop->eventLoop->Exit();
}

}  // namespace vexlor::desktop
