// A library that writes the file named by VEXLOR_MARKER_FILE as it is loaded: a test that finds no
// such file knows the library was never loaded.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void WriteMarkerFile() {
    const char* path = std::getenv("VEXLOR_MARKER_FILE");
    if (path == nullptr) {
        return;
    }
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fputs("loaded\n", file);
        std::fclose(file);
    }
}

}  // namespace
