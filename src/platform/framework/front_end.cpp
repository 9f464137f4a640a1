/*
 * Holds the process's current front end in a function-local static, falling back to a console one
 * when none is installed.
 */
#include "platform/framework/front_end.h"

#include "platform/framework/console_front_end.h"

namespace {

std::unique_ptr<FrontEnd>& Installed() {
    static std::unique_ptr<FrontEnd> frontEnd;
    return frontEnd;
}

}  // namespace

FrontEnd& TheFrontEnd() {
    auto& frontEnd = Installed();
    if (!frontEnd) {
        frontEnd = std::make_unique<ConsoleFrontEnd>();
    }
    return *frontEnd;
}

// The caller receives the previous front end, possibly null; references taken from TheFrontEnd die
// with it.
std::unique_ptr<FrontEnd> InstallFrontEnd(std::unique_ptr<FrontEnd> frontEnd) {
    auto previous = std::move(Installed());
    Installed() = std::move(frontEnd);
    return previous;
}
