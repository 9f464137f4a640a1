#include "ui/scan_progress_dlg.h"

#include <algorithm>
#include <chrono>

#include "resources/progress_dialog_template.h"

namespace vexlor::ui {

using framework::DDX_Control;
using framework::FrontEnd;
using framework::PBM_SETPOS;
using framework::PBM_SETRANGE;
using framework::PBM_SETSTEP;

namespace {

// A bar is drawn in fewer than this many steps (it is some hundred pixels wide).
constexpr long long kShownSteps = 1024;

// The bar moves at most about 30 times a second, but for its first position in a range and its end: under
// Wine each move is a drawing round trip to the X server, which a thousand moves a scan make noticeable.
constexpr auto kMoveInterval = std::chrono::milliseconds(33);

// The step of the bar a position draws: 0 for an empty range or a position below it, kShownSteps for one
// at or above its upper end.
int ShownStep(int lower, int upper, int position) {
    if (upper <= lower) {
        return 0;
    }
    const long long clamped = std::clamp<long long>(position, lower, upper);
    return static_cast<int>((clamped - lower) * kShownSteps / (upper - lower));
}

}  // namespace

CScanProgressDlg::CScanProgressDlg(FrontEnd& frontEnd)
    : m_frontEnd(frontEnd), m_pWindow(frontEnd.CreateDialogWindow(ProgressDialogTemplate(), *this)) {
    DoDataExchange();
}

CScanProgressDlg::~CScanProgressDlg() = default;

void CScanProgressDlg::DoDataExchange() {
    DDX_Control(*m_pWindow, IDC_PROGRESS, m_ctlProgress);
    DDX_Control(*m_pWindow, IDC_STATUS, m_ctlStatus);
    DDX_Control(*m_pWindow, IDC_CANCEL_BUTTON, m_ctlCancel);
}

void CScanProgressDlg::ShowWindow() {
    m_pWindow->Show();
}

void CScanProgressDlg::SetStatusText(const std::string& text) {
    m_ctlStatus.SetWindowText(text);
}

void CScanProgressDlg::SetProgressRange(int lower, int upper, int step) {
    const unsigned long bounds =
        (static_cast<unsigned long>(lower) & 0xFFFFu) | ((static_cast<unsigned long>(upper) & 0xFFFFu) << 16);
    m_ctlProgress.SendMessage(PBM_SETRANGE, 0, bounds);
    m_ctlProgress.SendMessage(PBM_SETSTEP, static_cast<unsigned long>(step), 0);
    m_nLower = static_cast<int>(bounds & 0xFFFFu);
    m_nUpper = static_cast<int>(bounds >> 16);
    m_nShownStep = -1;
}

void CScanProgressDlg::SetProgressPos(int position) {
    const int step = ShownStep(m_nLower, m_nUpper, position);
    if (step == m_nShownStep) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_nShownStep >= 0 && step != kShownSteps && now < m_tNextMove) {
        return;
    }
    m_nShownStep = step;
    m_tNextMove = now + kMoveInterval;
    m_ctlProgress.SendMessage(PBM_SETPOS, static_cast<unsigned long>(position), 0);
}

bool CScanProgressDlg::PumpMessages() {
    while (m_frontEnd.PeekMessage()) {
        if (!m_frontEnd.PumpMessage()) {
            m_frontEnd.PostQuitMessage(0);
            return false;
        }
    }
    for (long count = 0; m_frontEnd.OnIdle(count); ++count) {
    }
    return true;
}

void CScanProgressDlg::OnCancel() {
    m_bCancelled = true;
    m_ctlCancel.EnableWindow(false);
}

void CScanProgressDlg::OnDialogCommand(int controlId) {
    if (controlId == IDC_CANCEL_BUTTON) {
        OnCancel();
    }
}

}  // namespace vexlor::ui
