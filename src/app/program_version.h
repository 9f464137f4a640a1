#pragma once

#include <string>

// What --version prints: the program's version, then the libraries it was built with, one per line.
std::string VersionText();
