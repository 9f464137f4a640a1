/*
 * Turns an encrypted schema file into connection settings. ReadSchemaFile loads the file, has
 * DecodeSchemaContents decrypt it, splits the text and stores the pieces; the settings stay
 * untouched until decoding and splitting have succeeded.
 */
#include "decoding/schema_file.h"

#include <optional>

#include "decoding/connection_string.h"
#include "decoding/connection_text.h"
#include "platform/framework/byte_file.h"
#include "platform/framework/file_exception.h"

namespace vexlor::decoding {

using framework::CFileException;
using framework::ReadSmallFile;

namespace {

constexpr std::size_t kSkippedCharacters = 2;
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

}  // namespace

bool ReadSchemaFile(ConnectionSettingSet& settings, const std::string& keyText, CFileException* error) {
    CFileException failure;
    std::optional<std::string> contents;
    try {
        contents = ReadSmallFile(settings.schemaFilePath, kMaxSchemaFileSize, failure);
    } catch (const CFileException& readFailure) {
        // Contents is still empty after a throw, so the check below handles a thrown failure and
        // an empty result alike.
        failure = readFailure;
    }
    if (!contents) {
        if (error != nullptr) {
            *error = failure;
        }
        return false;
    }

    std::string connectionString = DecodeSchemaContents(*contents, keyText);
    ConnectionStringParts parts = SplitConnectionString(connectionString);
    settings.connectionString = std::move(connectionString);
    settings.connectOptions = std::move(parts.connectOptions);
    settings.schemaName = std::move(parts.schemaName);
    return true;
}

std::string DecodeSchemaContents(const std::string& contents, const std::string& keyText) {
    // The size check matters because substr throws when its start lies past the end, as for a
    // one-character file.
    const std::string cipherText = contents.size() < kSkippedCharacters ? "" : contents.substr(kSkippedCharacters);
    std::string connectionString = DecryptConnectionText(cipherText, keyText);
    // When the text is all white space the search returns npos, and erase then clears the whole
    // string.
    connectionString.erase(0, connectionString.find_first_not_of(kWhiteSpace));
    return connectionString;
}

}  // namespace vexlor::decoding
