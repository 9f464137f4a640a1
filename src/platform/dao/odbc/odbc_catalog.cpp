/*
 * Lists a data source's tables and quotes names for use in SQL sent to its driver. ListTables runs
 * the catalog query and copies each row's schema and name as spelt; QuotedName splits a dotted
 * name and has QuotedIdentifier quote each part.
 */
#include "platform/dao/odbc/odbc_catalog.h"

#include <variant>

#include "platform/odbc/odbc_statement.h"

namespace vexlor::dao {

using vexlor::odbc::CDatabase;
using vexlor::odbc::OdbcColumnKind;
using vexlor::odbc::OdbcStatement;
using vexlor::odbc::OdbcValue;

namespace {

// The columns TABLE_SCHEM and TABLE_NAME of the catalog's TABLES result.
constexpr std::size_t kSchemaColumn = 1;
// Counted from 0: the result's first column, TABLE_CAT, is not read.
constexpr std::size_t kNameColumn = 2;

// A value that holds anything but text gives an empty string, which is how a missing schema ends
// up empty.
std::u16string TextOrEmpty(const OdbcValue& value) {
    const auto* text = std::get_if<std::u16string>(&value);
    return text != nullptr ? *text : std::u16string();
}

}  // namespace

std::vector<OdbcTableName> ListTables(const CDatabase& database) {
    OdbcStatement statement(database);
    statement.ListTables();
    std::vector<OdbcTableName> tables;
    while (statement.Fetch()) {
        OdbcTableName table;
        table.schema = TextOrEmpty(statement.Read(kSchemaColumn, OdbcColumnKind::Text));
        table.name = TextOrEmpty(statement.Read(kNameColumn, OdbcColumnKind::Text));
        tables.push_back(std::move(table));
    }
    return tables;
}

std::u16string QuotedIdentifier(const std::u16string& identifier, char quote) {
    if (quote == ' ') {
        return identifier;
    }
    // Going through unsigned char keeps a quote above 0x7F from being sign-extended: 0xB4 becomes
    // U+00B4, not U+FFB4.
    const auto quoteCharacter = static_cast<char16_t>(static_cast<unsigned char>(quote));
    std::u16string quoted(1, quoteCharacter);
    for (const char16_t character : identifier) {
        quoted += character;
        // With a double quote as the quote character, a"b becomes "a""b".
        if (character == quoteCharacter) {
            quoted += quoteCharacter;
        }
    }
    quoted += quoteCharacter;
    return quoted;
}

std::u16string QuotedName(const std::u16string& dottedName, char quote) {
    std::u16string quoted;
    std::size_t start = 0;
    // Every dot separates parts, so dbo.Orders becomes "dbo"."Orders". A name without a dot skips
    // the loop and is quoted whole below.
    for (std::size_t dot = dottedName.find(u'.'); dot != std::u16string::npos; dot = dottedName.find(u'.', start)) {
        quoted += QuotedIdentifier(dottedName.substr(start, dot - start), quote) + u".";
        start = dot + 1;
    }
    return quoted + QuotedIdentifier(dottedName.substr(start), quote);
}

}  // namespace vexlor::dao
