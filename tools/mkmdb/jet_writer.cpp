#include "tools/mkmdb/jet_writer.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "tools/mkmdb/catalog.h"
#include "tools/mkmdb/header_pages.h"
#include "tools/mkmdb/name_check.h"
#include "tools/mkmdb/table_data_writer.h"
#include "tools/mkmdb/table_definition.h"
#include "tools/mkmdb/usage_map.h"
#include "tools/mkmdb/value_encoding.h"

namespace vexlor::mkmdb {

namespace {

constexpr std::uint32_t kUsageMapOwner = 0;

StoredType StoredTypeOf(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return StoredType::Text;
    case ColumnType::Memo:
        return StoredType::Memo;
    case ColumnType::Long:
        return StoredType::Long;
    case ColumnType::Integer:
        break;
    }
    return StoredType::Integer;
}

TableLayout LayoutOf(const JetFormat& format, const Table& table, bool compressText) {
    std::vector<ColumnSpec> columns;
    for (const Column& column : table.columns) {
        columns.push_back({column.name, StoredTypeOf(column.type), column.textLength});
    }
    return MakeTableLayout(format, table.name, false, columns, compressText);
}

// A table on its way into the file: layout, definition page, the page reserved for its usage maps (0:
// they go to the shared map pages) and the data pages its rows went to.
struct PlacedTable {
    TableLayout layout;
    std::uint32_t definitionPage;
    std::uint32_t mapPage = 0;
    std::uint32_t rowCount = 0;
    std::vector<std::uint32_t> dataPages;
};

using RowBatch = std::vector<std::vector<FieldBytes>>;

RowBatch EncodeRows(const JetFormat& format, const Table& table, const TableLayout& layout, std::size_t first,
                    std::size_t count) {
    RowBatch encoded;
    for (std::size_t r = first; r < first + count; ++r) {
        const auto& values = table.rows[r];
        if (values.size() != layout.columns.size()) {
            throw WriterError("table " + table.name + ": row " + std::to_string(r + 1) + " has " +
                              std::to_string(values.size()) + " values for " + std::to_string(layout.columns.size()) +
                              " columns");
        }
        std::vector<FieldBytes> fields;
        for (const ColumnLayout& column : layout.columns) {
            fields.push_back(EncodeField(format, table.name, column, values[column.number]));
        }
        encoded.push_back(std::move(fields));
    }
    return encoded;
}

// Writes rowCount rows, encoded batch by batch by encode(first, count), so that a large table never
// exists twice in memory. Long values of the table go to long-value pages of its own.
void WriteRows(PageImage& image, PlacedTable& table, std::size_t rowCount,
               const std::function<RowBatch(std::size_t, std::size_t)>& encode) {
    constexpr std::size_t kBatch = 256;
    LongValueStore longValues(image);
    TableDataWriter writer(image, table.layout, table.definitionPage, longValues);
    for (std::size_t first = 0; first < rowCount; first += kBatch) {
        for (auto& row : encode(first, std::min(kBatch, rowCount - first))) {
            writer.AddRow(std::move(row));
        }
    }
    table.rowCount = writer.RowCount();
    table.dataPages = writer.DataPages();
}

std::vector<std::uint32_t> PagesWithFreeSpace(const PageImage& image, const std::vector<std::uint32_t>& pages) {
    std::vector<std::uint32_t> withSpace;
    std::copy_if(pages.begin(), pages.end(), std::back_inserter(withSpace),
                 [&image](std::uint32_t page) { return FreeSpaceOfDataPage(image.Page(page)) > 0; });
    return withSpace;
}

// Places a map as the next row of mapRows and returns its pointer.
std::uint32_t PlaceMap(RowAppender& mapRows, const Bytes& map) {
    const PlacedRow row = mapRows.Add(map.size());
    std::copy(map.begin(), map.end(), row.bytes.begin());
    return row.pointer;
}

// Builds both usage maps of every table, places them as rows on map pages (the table's own, or the
// shared ones) and writes the definitions.
void WriteDefinitions(PageImage& image, const std::vector<PlacedTable>& tables) {
    std::vector<std::pair<Bytes, Bytes>> maps;
    for (const PlacedTable& table : tables) {
        Bytes used = BuildUsageMap(image, table.dataPages);
        Bytes free = BuildUsageMap(image, PagesWithFreeSpace(image, table.dataPages));
        maps.emplace_back(std::move(used), std::move(free));
    }
    RowAppender sharedMapRows(image, kUsageMapOwner);  // opens its first page with its first row
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::optional<RowAppender> ownMapRows;
        if (tables[t].mapPage != 0) {
            ownMapRows.emplace(image, kUsageMapOwner, tables[t].mapPage);
        }
        RowAppender& mapRows = ownMapRows ? *ownMapRows : sharedMapRows;
        const std::uint32_t used = PlaceMap(mapRows, maps[t].first);
        const std::uint32_t free = PlaceMap(mapRows, maps[t].second);
        WriteTableDefinition(image.Page(tables[t].definitionPage), image.Format(), tables[t].layout,
                             {tables[t].rowCount, used, free});
    }
}

// A table's definition page, and the page for its usage maps right after it when each table has its own.
PlacedTable PlaceTable(PageImage& image, TableLayout layout, bool usageMapPagePerTable) {
    PlacedTable table{std::move(layout), image.AppendPage(), 0, 0, {}};
    if (usageMapPagePerTable) {
        table.mapPage = image.AppendPage();
    }
    return table;
}

}  // namespace

std::vector<std::uint8_t> BuildDatabase(const Database& database) {
    CheckNames(database);
    const JetFormat& format = FormatOf(database.version);
    PageImage image(format);
    const std::uint32_t headerPage = image.AppendPage();
    const std::uint32_t globalUsagePage = image.AppendPage();

    std::vector<PlacedTable> tables;
    tables.push_back(PlaceTable(image, CatalogLayout(format), database.usageMapPagePerTable));
    std::vector<LocalTable> localTables;
    for (const Table& table : database.tables) {
        tables.push_back(
            PlaceTable(image, LayoutOf(format, table, database.compressText), database.usageMapPagePerTable));
        localTables.push_back({table.name, tables.back().definitionPage});
    }

    const auto catalog = CatalogObjects(localTables, database.accessLinks, database.odbcLinks);
    WriteRows(image, tables.front(), catalog.size(), [&](std::size_t first, std::size_t count) {
        RowBatch rows;
        for (std::size_t r = first; r < first + count; ++r) {
            rows.push_back(CatalogRow(format, tables.front().layout, catalog[r]));
        }
        return rows;
    });
    for (std::size_t t = 0; t < database.tables.size(); ++t) {
        const Table& table = database.tables[t];
        PlacedTable& placed = tables[t + 1];
        WriteRows(image, placed, table.rows.size(), [&](std::size_t first, std::size_t count) {
            return EncodeRows(format, table, placed.layout, first, count);
        });
    }

    WriteDefinitions(image, tables);
    WriteDatabaseDefinitionPage(image.Page(headerPage), format);
    WriteGlobalUsagePage(image, globalUsagePage);
    return image.Flatten();
}

void WriteDatabase(const Database& database, const std::string& path) {
    const auto image = BuildDatabase(database);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        throw WriterError("cannot write " + path);
    }
}

}  // namespace vexlor::mkmdb
