// Writes real Jet database files (.mdb) for tests and examples: Jet3 and Jet4 formats, the column
// types Text, Memo, Long and Integer, Null values, local tables and linked-table catalog entries.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vexlor::mkmdb {

enum class JetVersion { Jet3, Jet4 };

enum class ColumnType { Text, Memo, Long, Integer };

struct Column {
    std::string name;
    ColumnType type = ColumnType::Text;
    int textLength = 255;  // characters, for Text columns only (1..255)

    friend bool operator==(const Column&, const Column&) = default;
};

// Null, a text as Windows-1252 bytes (Text and Memo columns), or a number (Long and Integer columns).
using Value = std::variant<std::monostate, std::string, std::int32_t>;

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;  // each row holds one value per column

    friend bool operator==(const Table&, const Table&) = default;
};

// A table linked to another Access file (catalog type 6).
struct AccessLink {
    std::string name;
    std::string databasePath;
    std::string foreignName;

    friend bool operator==(const AccessLink&, const AccessLink&) = default;
};

// A table linked to an ODBC data source (catalog type 4).
struct OdbcLink {
    std::string name;
    std::string connect;
    std::string foreignName;

    friend bool operator==(const OdbcLink&, const OdbcLink&) = default;
};

struct Database {
    JetVersion version = JetVersion::Jet4;
    bool compressText = true;  // Jet4: store texts with the FF FE compression where possible
    // Each table's two usage maps on a data page of their own right after its definition page, as
    // Access writes them; otherwise the maps of all tables share pages after the data.
    bool usageMapPagePerTable = false;
    std::vector<Table> tables;
    std::vector<AccessLink> accessLinks;
    std::vector<OdbcLink> odbcLinks;

    friend bool operator==(const Database&, const Database&) = default;
};

// Thrown when a database description cannot be written (a value of the wrong type, a text too long ...).
class WriterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file image, byte for byte; the same description always gives the same bytes.
std::vector<std::uint8_t> BuildDatabase(const Database& database);

// Builds the image and writes it to path (replacing the file); throws WriterError on failure.
void WriteDatabase(const Database& database, const std::string& path);

}  // namespace vexlor::mkmdb
