// The schema-file decoder over arbitrary file contents: decryption, hexadecimal decoding and the
// split of the connection string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/program_settings.h"
#include "decoding/connection_string.h"
#include "decoding/schema_file.h"

using namespace vexlor::decoding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const std::string connectionString = DecodeSchemaContents(contents, vexlor::app::Settings{}.iceKeyText);
    const ConnectionStringParts parts = SplitConnectionString(connectionString);
    if (parts.connectOptions.size() > connectionString.size() || parts.schemaName.size() > connectionString.size()) {
        __builtin_trap();
    }
    return 0;
}
