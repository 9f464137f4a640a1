#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/core/cell.h"
#include "platform/dao/text/sort_key.h"

namespace vexlor::dao {

// What a column holds, as far as the SQL layer cares.
enum class ColumnKind {
    Text,      // cells are std::string
    Memo,      // cells are LazyValue (or std::string); cannot be sorted or joined on, as in Jet
    LongText,  // a data source's long text (PostgreSQL text, SQLite TEXT): cells are std::string, or
               // LazyValue when long; unlike a Memo it can be sorted and joined on, as name columns of
               // that type are
    Long,      // cells are std::int32_t
    Integer,   // cells are std::int16_t
    Other,     // any other stored type, handed over as text; cannot be sorted or joined on
};

struct SourceColumn {
    std::string name;  // in the engine's code page
    ColumnKind kind = ColumnKind::Text;
};

// The rows of one scan, in the table's own order.
class RowStream {
public:
    virtual ~RowStream() = default;
    // Fills cells with the next row (one cell per asked column, in the asked order); false at the end.
    // Throws EngineError, e.g. when the table turns out to be damaged.
    virtual bool Next(std::vector<Cell>& cells) = 0;
};

// One table as the SQL layer reads it: a local Jet table, a table in a linked Access file, or a table
// behind an ODBC data source.
class TableSource {
public:
    virtual ~TableSource() = default;
    virtual const std::string& Name() const = 0;
    virtual const std::vector<SourceColumn>& Columns() const = 0;
    // A new pass over all rows with the given columns (indexes into Columns()). Several scans of one
    // source may be open at the same time.
    virtual std::unique_ptr<RowStream> Scan(const std::vector<std::size_t>& columns) = 0;
    // The rows of an inner join of this table with another, joined where both are: each row holds the
    // asked columns of this table, then those of the other. Null when the join cannot be made there
    // (by default, and for tables of different sources); the caller then joins itself. The source's
    // own equality may differ from the engine's, so the caller checks the keys of each row again.
    virtual std::unique_ptr<RowStream> ScanJoined(const std::vector<std::size_t>& /*columns*/, TableSource& /*other*/,
                                                  const std::vector<std::size_t>& /*otherColumns*/,
                                                  const std::vector<std::pair<std::size_t, std::size_t>>& /*keys*/) {
        return nullptr;
    }
};

// Where the tables of an open database come from.
class DataSource {
public:
    virtual ~DataSource() = default;
    // The table with this name (compared without regard to case); throws EngineError 3078 when there
    // is none, or another engine error when it exists but cannot be reached (a broken link).
    virtual std::shared_ptr<TableSource> FindTable(const std::string& name) = 0;
    // The other files whose tables it links to, as deep as it follows links, and the files of the data
    // sources its links name; none for a data source without files.
    virtual std::vector<std::string> LinkedFiles() { return {}; }
    // The sort order its texts are compared by: a Jet file's own, else Jet4's General, as Jet sorts
    // the rows of ODBC data sources itself.
    virtual JetSortOrder TextSortOrder() const { return JetSortOrder::Jet4General; }
};

}  // namespace vexlor::dao
