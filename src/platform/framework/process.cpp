/*
 * Turns a command setting into an argument list for starting a program without a shell, and
 * reduces a run's outcome to one number. ViewerCommand and ViewerProgramName split the setting the
 * same way, so both take its first word as the program.
 */
#include "platform/framework/process.h"

namespace vexlor::framework {

std::vector<std::string> SplitCommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : command) {
        if (c == ' ' || c == '\t') {
            // Runs of blanks make no empty words: " less  -R " gives "less" and "-R".
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> ViewerCommand(const std::string& viewerSetting, const std::string& fallbackCommand,
                                       const std::string& path) {
    std::vector<std::string> command = SplitCommandWords(viewerSetting);
    // A setting of blanks alone has no words and also takes the fallback.
    if (command.empty()) {
        command = SplitCommandWords(fallbackCommand);
    }
    // Added after the splitting, so a path with blanks stays one argument.
    command.push_back(path);
    return command;
}

std::string ViewerProgramName(const std::string& viewerSetting, const std::string& fallbackName) {
    const std::vector<std::string> words = SplitCommandWords(viewerSetting);
    return words.empty() ? fallbackName : words.front();
}

int RunProcessAndWait(const std::vector<std::string>& argv) {
    const auto outcome = RunProcessToItsEnd(argv);
    const int* exitStatus = std::get_if<int>(&outcome);
    return exitStatus != nullptr ? *exitStatus : -1;
}

}  // namespace vexlor::framework
