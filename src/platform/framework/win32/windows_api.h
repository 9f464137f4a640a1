#pragma once

// windows.h (and the common controls) for the Win32 platform files, without its ANSI/wide name
// switches that collide with the framework's own operation names (we call the ...W functions by name).
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

// The framework's dialog_controls.h names the progress-bar messages itself, with the same numbers.
#undef PBM_SETPOS
#undef PBM_SETRANGE
#undef PBM_SETSTEP
#undef CreateDialog
#undef GetCurrentTime
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef SendMessage
#undef SetWindowText
