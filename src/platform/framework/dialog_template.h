#pragma once

#include <string>
#include <vector>

namespace vexlor::framework {

// A dialog described in dialog units, as a resource template lays it out.
struct DialogControl {
    enum class Kind { PushButton, StaticText, ProgressBar };
    int id;
    Kind kind;
    std::string text;
    int x, y, width, height;
    bool bordered = false;
    bool isCancelCommand = false;  // the button that sends the dialog's cancel command
};

struct DialogTemplate {
    int id;
    std::string caption;
    int width, height;
    std::string fontName;
    int fontPoints;
    unsigned style;
    bool centred;
    bool hasCloseBox;
    std::vector<DialogControl> controls;
};

}  // namespace vexlor::framework
