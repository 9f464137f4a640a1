#include "decoding/schema_file.h"

#include "decoding/connection_string.h"
#include "decoding/connection_text.h"
#include "platform/framework/byte_file.h"

namespace {

constexpr std::size_t kSkippedCharacters = 2;
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

std::string ReadWholeFile(CFile& file) {
    std::string contents(static_cast<std::size_t>(file.GetLength()), '\0');
    file.Read(contents.data(), contents.size());
    return contents;
}

}  // namespace

bool ReadSchemaFile(ConnectionSettingSet& settings) {
    CFile file;
    if (!file.Open(settings.schemaFilePath, CFile::modeRead)) {
        return false;
    }
    const std::string contents = ReadWholeFile(file);
    file.Close();

    std::string connectionString = DecodeSchemaContents(contents);
    ConnectionStringParts parts = SplitConnectionString(connectionString);
    settings.connectionString = std::move(connectionString);
    settings.connectOptions = std::move(parts.connectOptions);
    settings.schemaName = std::move(parts.schemaName);
    return true;
}

std::string DecodeSchemaContents(const std::string& contents) {
    const std::string cipherText = contents.size() < kSkippedCharacters ? "" : contents.substr(kSkippedCharacters);
    std::string connectionString = DecryptConnectionText(cipherText);
    connectionString.erase(0, connectionString.find_first_not_of(kWhiteSpace));
    return connectionString;
}
