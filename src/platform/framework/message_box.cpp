#include "platform/framework/message_box.h"

#include "platform/framework/application.h"
#include "platform/framework/front_end.h"

int AfxMessageBox(const std::string& text, unsigned style) {
    return MessageBox(text, AfxGetAppTitle(), style);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return TheFrontEnd().MessageBox(text, caption, style);
}
