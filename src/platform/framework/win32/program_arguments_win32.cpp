
#include "platform/framework/program_arguments.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        throw ArgumentNotRepresentable("The command line cannot be read.");
    }
    std::vector<std::string> arguments;
    std::wstring refused;
    for (int i = 1; i < count && refused.empty(); ++i) {
        if (auto argument = AnsiFromWide(words[i])) {
            arguments.push_back(std::move(*argument));
        } else {
            refused = words[i];
        }
    }
    LocalFree(words);
    if (!refused.empty()) {
        // The argument as the user typed it, where the message's reader can show it: standard error in its
        // code page, a box in UTF-16.
        const std::string reason = "' has characters that the system's ANSI code page (" + std::to_string(GetACP()) +
                                   ") cannot represent; rename the file or folder.";
        throw ArgumentNotRepresentable("The argument '" + ConsoleTextFromWide(refused) + reason,
                                       "The argument '" + Utf8FromWide(refused) + reason);
    }
    return arguments;
}

}  // namespace vexlor::framework
