/*
 * Reads the catalog table of a Jet file into a list of entries that can be looked up by name. The
 * constructor does all the reading: it finds the needed columns by name, scans them, and keeps the
 * rows whose type a query can name. Find then works on that list alone.
 */
#include "platform/dao/jet/jet_catalog.h"

#include <optional>

#include "platform/dao/text/text_order.h"

namespace vexlor::dao::jet {
namespace {

constexpr std::uint32_t kCatalogDefinitionPage = 2;

std::optional<std::size_t> ColumnNamed(const TableSource& table, const char* name, const CodePage& codePage) {
    const auto& columns = table.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (TextEquals(columns[i].name, name, codePage)) {
            return i;
        }
    }
    return std::nullopt;
}

// Text may come as a string or as a LazyValue that has to be read first; a cell of another kind
// gives an empty string.
std::string TextOf(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    if (const auto* lazy = std::get_if<LazyValue>(&cell)) {
        return lazy->Read();
    }
    return {};
}

// Zero stands for a cell that holds neither of these two integer types. No CatalogType has that
// value, so a row without a type is skipped.
std::int64_t NumberOf(const Cell& cell) {
    if (const auto* number = std::get_if<std::int32_t>(&cell)) {
        return *number;
    }
    if (const auto* number = std::get_if<std::int16_t>(&cell)) {
        return *number;
    }
    return 0;
}

bool IsNamedObject(std::int64_t type) {
    return type == static_cast<int>(CatalogType::LocalTable) || type == static_cast<int>(CatalogType::OdbcLink) ||
           type == static_cast<int>(CatalogType::SavedQuery) || type == static_cast<int>(CatalogType::AccessLink);
}

}  // namespace

// Keeps a reference to codePage, which Find uses, so the code page has to outlive the catalog.
JetCatalog::JetCatalog(const std::shared_ptr<const MdbDatabase>& database,
                       const std::shared_ptr<const JetTextDecoder>& text, const CodePage& codePage)
    : m_codePage(codePage) {
    JetTable objects("MSysObjects", kCatalogDefinitionPage, database, text);
    const auto id = ColumnNamed(objects, "Id", codePage);
    const auto name = ColumnNamed(objects, "Name", codePage);
    const auto type = ColumnNamed(objects, "Type", codePage);
    if (!id || !name || !type) {
        throw database->File()->Damaged("its catalog lacks the columns Id, Name or Type");
    }
    // The link columns are read where the catalog has them.
    std::vector<std::size_t> scanned = {*id, *name, *type};
    const auto optionalColumn = [&](const char* column) -> std::optional<std::size_t> {
        const auto found = ColumnNamed(objects, column, codePage);
        if (!found) {
            return std::nullopt;
        }
        scanned.push_back(*found);
        // This is the position in scanned, and so in cells, not the table's column number. If
        // Database is absent but the other two exist, ForeignName gets 3 and Connect gets 4.
        return scanned.size() - 1;
    };
    const auto databasePath = optionalColumn("Database");
    const auto foreignName = optionalColumn("ForeignName");
    const auto connect = optionalColumn("Connect");
    const auto textAt = [](const std::vector<Cell>& cells, std::optional<std::size_t> position) {
        return position ? TextOf(cells[*position]) : std::string();
    };
    const auto rows = objects.Scan(scanned);
    std::vector<Cell> cells;
    while (rows->Next(cells)) {
        const std::int64_t objectType = NumberOf(cells[2]);
        if (!IsNamedObject(objectType)) {
            continue;
        }
        CatalogEntry entry;
        // Ids are read as signed numbers and the cast keeps their 32 bits, so -1 becomes
        // 0xFFFFFFFF.
        entry.id = static_cast<std::uint32_t>(NumberOf(cells[0]));
        entry.name = TextOf(cells[1]);
        entry.type = static_cast<CatalogType>(objectType);
        if (entry.type != CatalogType::LocalTable) {
            entry.database = textAt(cells, databasePath);
            entry.foreignName = textAt(cells, foreignName);
            entry.connect = textAt(cells, connect);
        }
        m_entries.push_back(std::move(entry));
    }
}

// A table or link is returned at once, while a query is only remembered, so the whole list is
// searched before a query is returned. Among equal names of the same rank the first wins, and no
// match gives null. The pointer leads into m_entries, so it must not be used after the catalog is
// gone.
const CatalogEntry* JetCatalog::Find(const std::string& name) const {
    const CatalogEntry* query = nullptr;
    for (const CatalogEntry& entry : m_entries) {
        if (TextEquals(entry.name, name, m_codePage)) {
            if (entry.type != CatalogType::SavedQuery) {
                return &entry;
            }
            query = query != nullptr ? query : &entry;
        }
    }
    return query;
}

}  // namespace vexlor::dao::jet
