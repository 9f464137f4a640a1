// Writes a schema file the way Trelvo's configuration tools do (two leading characters, then the
// connection string in hexadecimal, ICE-encrypted with the default key), for the end-to-end tests of
// databases backed by a data source.
//   schema_file_writer OUTPUT CONNECTION_STRING
#include <cstdio>
#include <fstream>

#include "support/ice_test_encryptor.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: schema_file_writer OUTPUT CONNECTION_STRING\n", stderr);
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << SchemaFileContents(argv[2]);
    return file.flush() ? 0 : 1;
}
