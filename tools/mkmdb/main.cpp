// mkmdb: writes a Jet database (.mdb) from a manifest; see tools/mkmdb/README.md.
#include <exception>
#include <iostream>
#include <string>

#include "tools/mkmdb/manifest.h"

// Exit codes are 0 for success or a lone --help, 2 for a wrong number of arguments and 1 for a
// failure.
int main(int argc, char* argv[]) {
    const bool help = argc == 2 && std::string(argv[1]) == "--help";
    if (argc != 3) {
        (help ? std::cout : std::cerr) << "usage: mkmdb MANIFEST OUTPUT.mdb\n";
        return help ? 0 : 2;
    }
    try {
        // The manifest is parsed and the image built before the output is opened, so errors there
        // leave an existing file untouched.
        vexlor::mkmdb::WriteDatabase(vexlor::mkmdb::ReadManifestFile(argv[1]), argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "mkmdb: " << error.what() << '\n';
        return 1;
    }
}
