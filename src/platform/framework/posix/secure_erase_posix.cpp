/*
 * Clears memory with explicit_bzero, which compilers do not optimize away.
 */
#include <string.h>

#include "platform/framework/secure_erase.h"

namespace vexlor::framework {

void SecureErase(void* bytes, std::size_t size) {
    explicit_bzero(bytes, size);
}

}  // namespace vexlor::framework
