#include "platform/framework/win32/crt_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/framework/win32/ansi_text.h"

int OpenCrtFile(const std::string& path, int flags, int share) {
    int descriptor = -1;
    _doserrno = 0;
    const errno_t error = _wsopen_s(&descriptor, WideFromAnsi(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, share,
                                    _S_IREAD | _S_IWRITE);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return descriptor;
}
