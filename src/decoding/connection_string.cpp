/*
 * Cuts a connection string into connect options and schema name, searching an uppercase copy but
 * copying the pieces from the original so that their case survives.
 */
#include "decoding/connection_string.h"

#include <string_view>
#include <utility>

#include "platform/framework/text_format.h"

namespace vexlor::decoding {

using framework::ToUpperAscii;

namespace {

constexpr std::string_view kSchemaAttribute = ";SCH=";
// The length of a three-letter key with its equals sign.
constexpr std::size_t kShortKeyLength = 4;

std::string TextBeforeSemicolon(std::string_view text) {
    return std::string(text.substr(0, text.find(';')));
}

}  // namespace

ConnectionStringParts SplitConnectionString(const std::string& connectionString) {
    const std::string_view text(connectionString.c_str());
    // Positions found in this copy are applied to the original, so both must have the same length.
    const std::string upperCase = ToUpperAscii(std::string(text));
    const std::size_t schemaPosition = upperCase.find(kSchemaAttribute);
    if (schemaPosition != std::string::npos) {
        // "UID=a;SCH=dbo;X=1" gives the options "UID=a;" and the schema "dbo"; what follows the
        // schema is dropped.
        return {std::string(text.substr(0, schemaPosition + 1)),
                TextBeforeSemicolon(text.substr(schemaPosition + kSchemaAttribute.size()))};
    }
    const std::size_t semicolon = text.find(';');
    // "SCH=dbo;UID=a" has its semicolon at 7, which gives "dbo"; a semicolon at 4 or earlier, or
    // none, gives an empty name.
    const bool longFirstAttribute = semicolon != std::string_view::npos && semicolon > kShortKeyLength;
    std::string schemaName = longFirstAttribute ? TextBeforeSemicolon(text.substr(kShortKeyLength)) : "";
    return {std::string(text), std::move(schemaName)};
}

}  // namespace vexlor::decoding
