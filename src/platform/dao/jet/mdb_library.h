#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/jet/jet_file.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao::jet {

// Jet's type codes of the columns the engine maps itself.
enum JetColumnType : int {
    kJetBoolean = 0x01,
    kJetByte = 0x02,
    kJetInteger = 0x03,
    kJetLong = 0x04,
    kJetMoney = 0x05,
    kJetSingle = 0x06,
    kJetDouble = 0x07,
    kJetDateTime = 0x08,
    kJetBinary = 0x09,
    kJetText = 0x0A,
    kJetOle = 0x0B,
    kJetMemo = 0x0C,
    kJetGuid = 0x0F,
    kJetNumeric = 0x10,
    kJetSystemData = 0x11,  // fixed-length internal data of Access's own system tables
    kJetComplex = 0x12,
};

struct MdbColumnDefinition {
    std::string name;  // in the engine's code page
    int type = 0;      // a JetColumnType
    int size = 0;      // bytes of a fixed-length value
    int scale = 0;     // decimal places of a Numeric value
};

// Where one field of the current row lies in the current page. A Boolean is never Null: its value
// is "not isNull".
struct FieldLocation {
    bool isNull = true;
    std::size_t start = 0;
    std::size_t length = 0;
};

// One table read through the library: its column definitions and a pass over its rows.
class MdbTableReader {
public:
    struct State;
    explicit MdbTableReader(std::unique_ptr<State> state);
    ~MdbTableReader();
    MdbTableReader(const MdbTableReader&) = delete;
    MdbTableReader& operator=(const MdbTableReader&) = delete;

    const std::vector<MdbColumnDefinition>& Columns() const;
    // Moves to the next row; false after the last one, and on every later call.
    bool NextRow();
    std::uint32_t CurrentPage() const;
    std::span<const std::uint8_t> PageBytes() const;
    // One location per column, in the order of Columns(); each lies inside PageBytes().
    const std::vector<FieldLocation>& Fields() const;

private:
    std::unique_ptr<State> m_state;
};

// A Jet file opened through mdbtools, which reads the table definitions and walks and splits the
// rows; values, long values and texts are decoded by the engine itself. The library never prints:
// its diagnostics are sent to the null device while it runs, and everything it would trip over
// (catalog properties, damaged usage maps, oversized definitions) is checked before it gets there.
class MdbDatabase {
public:
    // file has passed JetFile's checks; the column names come in the code page.
    MdbDatabase(std::shared_ptr<const JetFile> file, std::shared_ptr<const CodePage> codePage);
    ~MdbDatabase();
    MdbDatabase(const MdbDatabase&) = delete;
    MdbDatabase& operator=(const MdbDatabase&) = delete;

    // A reader over the table whose definition is at this page, independent of other readers.
    // Throws the file's damage error when the definition or its usage map is not sound.
    std::unique_ptr<MdbTableReader> OpenTable(std::uint32_t definitionPage, const std::string& name) const;
    const std::shared_ptr<const JetFile>& File() const;

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

}  // namespace vexlor::dao::jet
