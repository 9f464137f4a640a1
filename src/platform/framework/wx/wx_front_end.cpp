#include "platform/framework/wx/wx_front_end.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <utility>

#include "platform/framework/process.h"
#include "platform/framework/wx/quit_request.h"
#include "platform/framework/wx/toolkit_session.h"
#include "platform/framework/wx/wx_dialog_window.h"
#include "platform/framework/wx/wx_message_box.h"

namespace {

// Idle rounds granted per pump even when the toolkit keeps asking for more, so that a pump ends.
constexpr long kMaxIdleRounds = 8;
// Opens a file with the application the desktop associates with its type.
constexpr const char* kDesktopOpener = "xdg-open";

class WxFrontEnd : public FrontEnd {
public:
    WxFrontEnd(std::unique_ptr<ToolkitSession> session, FrontEndSettings settings)
        : m_session(std::move(session)), m_settings(std::move(settings)) {
        // The end of the desktop session is a quit request; the dialog is not closed by it.
        for (const auto eventType : {wxEVT_QUERY_END_SESSION, wxEVT_END_SESSION}) {
            wxTheApp->Bind(eventType, [this](wxCloseEvent&) { m_quit.Post(); });
        }
    }

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                     DialogCommandTarget& target) override {
        return CreateWxDialogWindow(dialog, target, m_settings.codePage);
    }

    bool PeekMessage() override { return m_quit.IsPending() || m_session->HasEvent(); }

    // Toolkit events come first: a window system hands out the quit request when nothing else waits.
    bool PumpMessage() override {
        if (m_session->HasEvent()) {
            m_session->HandleEvent();
            return true;
        }
        return !m_quit.Take();
    }

    bool OnIdle(long count) override { return m_session->ProcessIdle() && count + 1 < kMaxIdleRounds; }

    void PostQuitMessage(int /*exitCode*/) override { m_quit.Post(); }

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        return ShowWxMessageBox(text, caption, style, m_settings.codePage, m_quit);
    }

    void BeginWaitCursor() override { wxBeginBusyCursor(); }
    void EndWaitCursor() override { wxEndBusyCursor(); }

    std::optional<StartFailure> OpenViewer(const std::string& path) override {
        return StartDetachedProcess(ViewerCommand(m_settings.viewer, kDesktopOpener, path));
    }

private:
    std::unique_ptr<ToolkitSession> m_session;
    FrontEndSettings m_settings;
    QuitRequest m_quit;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateWxFrontEnd(const FrontEndSettings& settings) {
    auto session = ToolkitSession::Start();
    if (!session) {
        return nullptr;
    }
    return std::make_unique<WxFrontEnd>(std::move(session), settings);
}
