/*
 * Runs a shell command for the writer's tests and returns its exit code with both streams kept
 * apart. Standard output comes through a pipe, while standard error goes to a file in a temporary
 * directory and is read once the command has ended.
 */
#include "command_runner.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "support/temporary_directory.h"

namespace writer_test {

CommandResult RunCommand(const std::string& commandLine) {
    const test_support::TemporaryDirectory folder;
    const std::string errorFile = folder.FilePath("stderr");
    // The parentheses make the redirection cover the whole command line, not just its last
    // command.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("(" + commandLine + ") 2>" + ShellQuoted(errorFile)).c_str(), "r"), pclose);
    if (!pipe) {
        throw std::runtime_error("cannot run " + commandLine);
    }
    CommandResult result{0, {}, {}};
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        result.output.append(buffer, read);
    }
    // release() gives up the stream first, so the deleter does not close it a second time.
    const int status = pclose(pipe.release());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorFile, std::ios::binary);
    std::ostringstream text;
    text << errors.rdbuf();
    result.errors = text.str();
    return result;
}

std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        // The quote is closed, an escaped one added and a new one opened: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace writer_test
