#pragma once

// The decoding layer (src/decoding): reads the schema file and decrypts and splits the connection
// text it holds (ICE cipher, hex). It may use only the framework.

#include <cstdint>
#include <string>

#include "decoding/connection_settings.h"

namespace vexlor::framework {
class CFileException;
}  // namespace vexlor::framework

namespace vexlor::decoding {

// The largest schema file read: a connection string is short, and a larger file is refused unread.
inline constexpr std::uint64_t kMaxSchemaFileSize = std::uint64_t{64} * 1024;

// Reads the schema file named in settings.schemaFilePath and, on success, replaces the connection
// string, the connect options and the schema name there (decrypted with the key text). Only a regular file of at most
// kMaxSchemaFileSize bytes is read (a FIFO, a device or a folder is refused at once, never waited on).
// Returns false, showing nothing and changing nothing, when the file cannot be read; the cause then
// goes to *error when given.
bool ReadSchemaFile(ConnectionSettingSet& settings, const std::string& keyText,
                    framework::CFileException* error = nullptr);

// The connection string held in a schema file's contents: the two leading characters are skipped,
// the rest decrypted with the key text (the IceKeyText setting), and leading white space removed.
std::string DecodeSchemaContents(const std::string& contents, const std::string& keyText);

}  // namespace vexlor::decoding
