#pragma once

#include <string>

// The program's string resources by number; an unknown number gives the empty text.
std::string LoadString(unsigned id);
