#pragma once

#include <cstddef>

// Overwrites secret bytes with zeros in a way the compiler may not leave out.
void SecureErase(void* bytes, std::size_t size);
