#pragma once

#include <string>

namespace writer_test {

struct CommandResult {
    int exitCode;
    std::string output;  // standard output, byte for byte
    std::string errors;  // standard error
};

// Runs a command line through /bin/sh and collects what it prints.
CommandResult RunCommand(const std::string& commandLine);

// A word for the shell: in single quotes, with any single quote escaped.
std::string ShellQuoted(const std::string& word);

}  // namespace writer_test
