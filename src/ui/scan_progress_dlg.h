#pragma once

// The ui layer (src/ui): the program's own dialog, built on the framework's dialog windows from the
// template in resources/. It may use resources and the framework; it knows no database and no scan.

#include <chrono>
#include <memory>
#include <string>

#include "platform/framework/dialog_controls.h"
#include "platform/framework/front_end.h"

namespace vexlor::ui {

// The scan's modeless progress dialog (template 129): a status line, a progress bar and Cancel.
// It also pumps the front end's events at the run's checkpoints.
class CScanProgressDlg : public framework::DialogCommandTarget {
public:
    // The dialog of the front end, whose events it pumps.
    explicit CScanProgressDlg(framework::FrontEnd& frontEnd);
    ~CScanProgressDlg() override;
    CScanProgressDlg(const CScanProgressDlg&) = delete;
    CScanProgressDlg& operator=(const CScanProgressDlg&) = delete;

    void ShowWindow();
    void SetStatusText(const std::string& text);
    void SetProgressRange(int lower, int upper, int step);
    // Moves the bar only when the position changes what it draws, and at most about 30 times a second but
    // for the first position in a range and the end: each move is a round trip to the window system, and
    // a scan sets a position per script.
    void SetProgressPos(int position);
    // Handles what is pending, then idle work; false when the quit request was met (it stays posted).
    bool PumpMessages();

    // The cancel command: the flag is set, the button disabled, the dialog stays.
    void OnCancel();

    bool m_bCancelled = false;

private:
    void DoDataExchange();
    void OnDialogCommand(int controlId) override;

    framework::FrontEnd& m_frontEnd;
    std::unique_ptr<framework::DialogWindow> m_pWindow;
    framework::CProgressCtrl m_ctlProgress;
    framework::CStatic m_ctlStatus;
    framework::CWnd m_ctlCancel;
    // The bar's range as the control keeps it, and the step of it last drawn (-1: none yet).
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nShownStep = -1;
    std::chrono::steady_clock::time_point m_tNextMove;  // before it, only the end moves the bar
};

}  // namespace vexlor::ui
