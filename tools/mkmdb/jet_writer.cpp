#include "tools/mkmdb/jet_writer.h"

#include <fstream>

namespace mkmdb {

std::vector<std::uint8_t> BuildDatabase(const Database&) {
    throw WriterError("not implemented yet");
}

void WriteDatabase(const Database& database, const std::string& path) {
    const auto image = BuildDatabase(database);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        throw WriterError("cannot write " + path);
    }
}

}  // namespace mkmdb
