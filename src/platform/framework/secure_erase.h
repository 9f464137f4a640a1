#pragma once

#include <cstddef>

namespace vexlor::framework {

// Overwrites secret bytes with zeros in a way the compiler may not leave out.
void SecureErase(void* bytes, std::size_t size);

}  // namespace vexlor::framework
