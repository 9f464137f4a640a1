/*
 * Runs the probe program as a child process and collects its exit status and output. The child
 * gets a changed copy of this process's environment, so the test's own variables stay as they are.
 * Its streams go to files in a temporary directory, which are read once the child has ended.
 */
#include "gui/probe_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/temporary_directory.h"

extern char** environ;

namespace gui_test {

namespace {

std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // For "DISPLAY=:0" the name compared is "DISPLAY". Every changed variable is dropped here,
        // and the loop below adds back those with a value, so no name appears twice.
        if (!changes.contains(text.substr(0, text.find('=')))) {
            environment.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.push_back(name + "=" + *value);
        }
    }
    return environment;
}

// The pointers refer to the strings' own buffers, so texts must outlive the result and stay
// unchanged. The closing null marks the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ProbeRun RunProbe(const std::map<std::string, std::optional<std::string>>& environmentChanges) {
    const test_support::TemporaryDirectory directory;
    const std::string outPath = directory.FilePath("stdout");
    const std::string errPath = directory.FilePath("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argv{VEXLOR_GUI_PROBE};
    std::vector<std::string> environment = ChangedEnvironment(environmentChanges);
    auto argvPointers = Pointers(argv);
    auto environmentPointers = Pointers(environment);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, with 0 for success.
    const int spawned =
        posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    int status = 0;
    // The files are complete only once the child has ended, so the wait comes before reading them.
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, as in a shell: SIGSEGV, 11, gives 139.
    // The files are read before the directory object is destroyed.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), FileText(outPath), FileText(errPath)};
}

}  // namespace gui_test
