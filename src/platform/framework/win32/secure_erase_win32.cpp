/*
 * Overwrites memory with zeros through a call the optimiser may not drop.
 */
#include <windows.h>

#include "platform/framework/secure_erase.h"

namespace vexlor::framework {

void SecureErase(void* bytes, std::size_t size) {
    SecureZeroMemory(bytes, size);
}

}  // namespace vexlor::framework
