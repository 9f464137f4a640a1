#include "decoding/schema_file.h"

#include <cerrno>
#include <optional>

#include "decoding/connection_string.h"
#include "decoding/connection_text.h"
#include "platform/framework/byte_file.h"
#include "platform/framework/file_exception.h"

namespace {

constexpr std::size_t kSkippedCharacters = 2;
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// The file's whole contents, or nothing when it cannot be opened or is too large (the cause in failure).
// A failure of the read itself throws CFileException.
std::optional<std::string> ReadContents(const std::string& path, CFileException& failure) {
    CFile file;
    if (!file.Open(path, &failure)) {
        return std::nullopt;
    }
    const std::uint64_t length = file.GetLength();
    if (length > kMaxSchemaFileSize) {
        failure = CFileException(CFileException::genericException, EFBIG, path);
        return std::nullopt;
    }
    std::string contents(static_cast<std::size_t>(length), '\0');
    file.Read(contents.data(), contents.size());
    file.Close();
    return contents;
}

}  // namespace

bool ReadSchemaFile(ConnectionSettingSet& settings, const std::string& keyText, CFileException* error) {
    CFileException failure;
    std::optional<std::string> contents;
    try {
        contents = ReadContents(settings.schemaFilePath, failure);
    } catch (const CFileException& readFailure) {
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
    const std::string cipherText = contents.size() < kSkippedCharacters ? "" : contents.substr(kSkippedCharacters);
    std::string connectionString = DecryptConnectionText(cipherText, keyText);
    connectionString.erase(0, connectionString.find_first_not_of(kWhiteSpace));
    return connectionString;
}
