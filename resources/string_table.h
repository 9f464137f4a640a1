#pragma once

#include <span>

// One string resource: its number and its text.
struct StringResource {
    unsigned id;
    const char* text;
};

// The program's string table, in ascending order of number.
std::span<const StringResource> StringTable();
