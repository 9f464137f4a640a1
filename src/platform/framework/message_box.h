#pragma once

#include <string>

namespace vexlor::framework {

// Message-box styles and results, with the values the original program passes and expects.
enum MessageBoxStyle : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;

enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class FrontEnd;

// A modal box of the front end captioned with the application title; the button chosen, 0 when it
// cannot be shown.
int AfxMessageBox(FrontEnd& frontEnd, const std::string& text, unsigned style = MB_OK);

}  // namespace vexlor::framework
