#include <windows.h>

#include "platform/framework/secure_erase.h"

void SecureErase(void* bytes, std::size_t size) {
    SecureZeroMemory(bytes, size);
}
