// The progress dialog as Windows builds it from template 129, and the message queue the run pumps:
// run as a Windows program on a display (under Wine on Xvfb in CI).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/framework/desktop_front_end.h"
#include "platform/framework/win32/windows_api.h"
#include "ui/scan_progress_dlg.h"

using namespace vexlor::framework;
using namespace vexlor::ui;

namespace {

constexpr int kCancel = 2;
constexpr int kProgress = 1004;
constexpr int kStatus = 1005;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

class Win32Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_frontEnd = CreateDesktopFrontEnd(FrontEndSettings{});
        if (!m_frontEnd) {
            if (std::getenv("CI") != nullptr) {
                FAIL() << "no display for the Win32 front end";
            }
            GTEST_SKIP() << "no display for the Win32 front end (run it under xvfb-run)";
        }
        m_dialog = std::make_unique<CScanProgressDlg>(*m_frontEnd);
        m_dialog->ShowWindow();
        m_window = FindWindowW(nullptr, L"Trelvo Database Scan");
        ASSERT_NE(m_window, nullptr) << "no window with the caption";
    }

    void TearDown() override {
        m_dialog.reset();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Pumps as the run does before each script, for the time given; false when a pump met the quit message.
    bool PumpFor(std::chrono::milliseconds duration) const {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            if (!m_dialog->PumpMessages()) {
                return false;
            }
        }
        return true;
    }

    // Pumps until the dialog is cancelled, at most a second; whether it was.
    bool PumpUntilCancelled() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!m_dialog->m_bCancelled && std::chrono::steady_clock::now() < end) {
            m_dialog->PumpMessages();
        }
        return m_dialog->m_bCancelled;
    }

    std::unique_ptr<FrontEnd> m_frontEnd;
    std::unique_ptr<CScanProgressDlg> m_dialog;
    HWND m_window = nullptr;
};

TEST_F(Win32Dialog, IsBuiltFromTemplate129) {
    const auto style = static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_FALSE(style & WS_SYSMENU) << "no close box";
    EXPECT_EQ(ClassOf(GetDlgItem(m_window, kCancel)), L"Button");
    EXPECT_EQ(TextOf(GetDlgItem(m_window, kCancel)), L"Cancel");
    EXPECT_EQ(ClassOf(GetDlgItem(m_window, kStatus)), L"Static");
    EXPECT_EQ(TextOf(GetDlgItem(m_window, kStatus)), L"Opening the database ...");
    EXPECT_EQ(ClassOf(GetDlgItem(m_window, kProgress)), L"msctls_progress32");
    // (Its border is the template's WS_BORDER, checked in the template's bytes: the common control
    // turns it into a drawing of its own and clears the style bit.)

    // Dialog units: the Cancel button's left edge lies at 103/256 of the dialog's client width.
    RECT client{};
    RECT button{};
    GetClientRect(m_window, &client);
    GetWindowRect(GetDlgItem(m_window, kCancel), &button);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&button), 2);
    EXPECT_NEAR(button.left, client.right * 103 / 256, 2);
    EXPECT_NEAR(button.right - button.left, client.right * 50 / 256, 2);
}

TEST_F(Win32Dialog, StatusAndProgressReachTheControls) {
    m_dialog->SetStatusText("Scanning 70000 scripts ...");
    EXPECT_EQ(TextOf(GetDlgItem(m_window, kStatus)), L"Scanning 70000 scripts ...");
    m_dialog->SetProgressRange(0, 70000, 1);
    PBRANGE range{};
    SendDlgItemMessageW(m_window, kProgress, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 70000 & 0xFFFF) << "the bounds are cut to 16 bits";
    m_dialog->SetProgressPos(17);
    EXPECT_EQ(SendDlgItemMessageW(m_window, kProgress, PBM_GETPOS, 0, 0), 17);
}

// The pumps before every script look at the queue at most every few milliseconds once they found it empty
// (each look is a call to Wine's server), so a command is handled by one of the next pumps.
TEST_F(Win32Dialog, CancelTwiceSetsTheFlagOnceAndKeepsTheDialogOpen) {
    EXPECT_TRUE(m_dialog->PumpMessages());
    EXPECT_FALSE(m_dialog->m_bCancelled);
    PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(kCancel, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_window, kCancel)));
    EXPECT_FALSE(m_dialog->m_bCancelled) << "nothing is handled between two pumps";
    EXPECT_TRUE(PumpUntilCancelled());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_window, kCancel)));
    PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(kCancel, BN_CLICKED), 0);
    EXPECT_TRUE(PumpFor(std::chrono::milliseconds(100)));
    EXPECT_TRUE(m_dialog->m_bCancelled);
    EXPECT_TRUE(IsWindow(m_window));
}

TEST_F(Win32Dialog, AQuitMessageEndsThePumpAndStaysPending) {
    PostQuitMessage(0);
    EXPECT_FALSE(m_dialog->PumpMessages());
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_FALSE(m_dialog->m_bCancelled);
}

}  // namespace
