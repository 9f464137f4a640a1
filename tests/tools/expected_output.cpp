/*
 * Computes from a database description the text that the external readers are expected to print,
 * without looking at the written file. ExpectedReaderDump builds JSON lines from the small Json
 * helpers, ExpectedExportRows joins raw values with the export separators, and ExpectedSchema
 * spells out a CREATE TABLE statement. The results are compared as text, so spaces, commas and key
 * order all matter.
 */
#include "expected_output.h"

#include <cstdio>
#include <stdexcept>

namespace writer_test {

namespace {

// A JSON string as JSON.stringify writes it, with every character outside printable ASCII escaped.
std::string JsonText(const std::string& windows1252) {
    std::string json = "\"";
    for (const char c : windows1252) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                // An escape takes six characters and the closing NUL, which fits in the eight
                // bytes.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

// Long and Integer columns both hold their values as std::int32_t, so one branch serves the two.
// What is neither text nor number is Null.
std::string JsonValue(const vexlor::mkmdb::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return JsonText(*text);
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    return "null";
}

// The items must be finished JSON already, since nothing is quoted here. The comma goes before
// each item but the first, so an empty list gives [].
std::string JsonList(const std::vector<std::string>& items) {
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        json += (i > 0 ? "," : "") + items[i];
    }
    return json + "]";
}

std::string ReaderType(vexlor::mkmdb::ColumnType type) {
    switch (type) {
    case vexlor::mkmdb::ColumnType::Text:
        return "text";
    case vexlor::mkmdb::ColumnType::Memo:
        return "memo";
    case vexlor::mkmdb::ColumnType::Long:
        return "long";
    case vexlor::mkmdb::ColumnType::Integer:
        break;
    }
    return "integer";
}

// The size is in bytes: a Text column of 50 characters declares 50 in Jet3 and 100 in Jet4, which
// counts two bytes for each character. A Memo declares 0, as its length is not fixed by the
// column.
int DeclaredSize(const vexlor::mkmdb::Database& database, const vexlor::mkmdb::Column& column) {
    switch (column.type) {
    case vexlor::mkmdb::ColumnType::Text:
        return database.version == vexlor::mkmdb::JetVersion::Jet3 ? column.textLength : 2 * column.textLength;
    case vexlor::mkmdb::ColumnType::Memo:
        return 0;
    case vexlor::mkmdb::ColumnType::Long:
        return 4;
    case vexlor::mkmdb::ColumnType::Integer:
        break;
    }
    return 2;
}

// Names every table of the description, including those whose rows are not asked for. Only Access
// links are listed; ODBC links are not looked at.
std::string DatabaseLine(const vexlor::mkmdb::Database& database) {
    std::vector<std::string> tables;
    for (const vexlor::mkmdb::Table& table : database.tables) {
        tables.push_back(JsonText(table.name));
    }
    std::vector<std::string> links;
    for (const vexlor::mkmdb::AccessLink& link : database.accessLinks) {
        links.push_back(JsonText(link.name));
    }
    // The date is a constant here, not taken from the description, so it has to change together
    // with the date found in a written Jet4 file.
    const bool jet3 = database.version == vexlor::mkmdb::JetVersion::Jet3;
    return std::string("{\"database\":{\"password\":null,\"creationDate\":") +
           (jet3 ? "null" : "\"2004-06-01T09:30:00.000Z\"") + ",\"tables\":" + JsonList(tables) +
           ",\"linkedTables\":" + JsonList(links) + "}}";
}

// The name must match exactly, including case. The result refers into database and is valid only
// as long as that is.
const vexlor::mkmdb::Table& FindTable(const vexlor::mkmdb::Database& database, const std::string& name) {
    for (const vexlor::mkmdb::Table& table : database.tables) {
        if (table.name == name) {
            return table;
        }
    }
    throw std::invalid_argument("no table " + name);
}

}  // namespace

// One line for the database, then for each requested table a header line and one line per row, in
// the order of the request. Two tables with 3 and 0 rows give 1 + 4 + 1 = 6 lines.
std::vector<std::string> ExpectedReaderDump(const vexlor::mkmdb::Database& database,
                                            const std::vector<std::string>& tables) {
    std::vector<std::string> lines{DatabaseLine(database)};
    for (const std::string& name : tables) {
        const vexlor::mkmdb::Table& table = FindTable(database, name);
        std::vector<std::string> columns;
        for (const vexlor::mkmdb::Column& column : table.columns) {
            // Each column is a triple; a Long column A gives ["A","long",4].
            columns.push_back(JsonList({JsonText(column.name), JsonText(ReaderType(column.type)),
                                        std::to_string(DeclaredSize(database, column))}));
        }
        lines.push_back("{\"table\":" + JsonText(table.name) + ",\"rowCount\":" + std::to_string(table.rows.size()) +
                        ",\"columns\":" + JsonList(columns) + "}");
        for (const auto& row : table.rows) {
            std::vector<std::string> values;
            for (const vexlor::mkmdb::Value& value : row) {
                values.push_back(JsonValue(value));
            }
            lines.push_back(JsonList(values));
        }
    }
    return lines;
}

std::vector<std::string> ExpectedExportRows(const vexlor::mkmdb::Table& table) {
    std::vector<std::string> rows;
    for (const auto& row : table.rows) {
        std::string line;
        // A Null adds nothing but its separators remain, so "a", Null, 5 becomes a, two separators
        // and 5.
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                line += kFieldSeparator;
            }
            if (const auto* text = std::get_if<std::string>(&row[i])) {
                line += text->substr(0, kExportValueLimit);
            } else if (const auto* number = std::get_if<std::int32_t>(&row[i])) {
                line += std::to_string(*number);
            }
        }
        // A row with one Null column is an empty line and is still added, so the number of rows
        // holds.
        rows.push_back(line);
    }
    return rows;
}

std::string ExpectedSchema(const vexlor::mkmdb::Table& table) {
    std::string schema = "CREATE TABLE [" + table.name + "]\n (\n";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const vexlor::mkmdb::Column& column = table.columns[i];
        std::string type;
        switch (column.type) {
        case vexlor::mkmdb::ColumnType::Text:
            type = "Text (" + std::to_string(column.textLength) + ")";
            break;
        case vexlor::mkmdb::ColumnType::Memo:
            type = "Memo/Hyperlink (255)";
            break;
        case vexlor::mkmdb::ColumnType::Long:
            type = "Long Integer";
            break;
        case vexlor::mkmdb::ColumnType::Integer:
            type = "Integer";
            break;
        }
        // The last column ends in a bare line break, the others in a comma, a space and a line
        // break. That space belongs to the expected text.
        schema += "\t[" + column.name + "]\t\t\t" + type + (i + 1 < table.columns.size() ? ", \n" : "\n");
    }
    return schema + ");\n";
}

}  // namespace writer_test
