/*
 * Turns the field values of one table into encoded rows and hands them to a RowAppender. For each
 * row it first settles which long values stay inline, using trial encodings, and only then
 * replaces each long value with its stored field and encodes the real row. The layout and the
 * long-value store are held by reference and must outlive the writer.
 */
#include "tools/mkmdb/table_data_writer.h"

#include <algorithm>

#include "tools/mkmdb/byte_order.h"

namespace vexlor::mkmdb {

// No page is reserved, so a table without rows ends up with no data pages.
TableDataWriter::TableDataWriter(PageImage& image, const TableLayout& layout, std::uint32_t definitionPage,
                                 LongValueStore& longValues)
    : format_(image.Format()), layout_(layout), longValues_(longValues), rows_(image, definitionPage) {
}

std::vector<const ColumnLayout*> TableDataWriter::InlineCandidates(const std::vector<FieldBytes>& fields) const {
    std::vector<const ColumnLayout*> candidates;
    for (const ColumnLayout& column : layout_.columns) {
        const FieldBytes& field = fields[column.number];
        // Null fields are left out, but an empty value is present and remains a candidate.
        if (column.IsLongValue() && field && field->size() <= format_.inlineLongValueLimit) {
            candidates.push_back(&column);
        }
    }
    // Smallest first: dropping candidates from the back moves the largest values out of the row first.
    std::stable_sort(candidates.begin(), candidates.end(), [&fields](const auto* a, const auto* b) {
        return fields[a->number]->size() < fields[b->number]->size();
    });
    return candidates;
}

// Measures the row by encoding a copy in which long values are zero bytes of the right length.
// Nothing reaches the long-value store, so the trial can be repeated freely.
std::size_t TableDataWriter::RowSize(const std::vector<FieldBytes>& fields,
                                     const std::vector<const ColumnLayout*>& inlineColumns) const {
    std::vector<FieldBytes> sized = fields;
    for (const ColumnLayout& column : layout_.columns) {
        FieldBytes& field = sized[column.number];
        if (column.IsLongValue() && field) {
            // Columns are matched by address, which works because the candidates point into this
            // same layout.
            const bool isInline = std::find(inlineColumns.begin(), inlineColumns.end(), &column) != inlineColumns.end();
            field = Bytes(kLongValueFieldSize + (isInline ? field->size() : 0), 0);
        }
    }
    return EncodeRow(format_, layout_, sized).size();
}

void TableDataWriter::AddRow(std::vector<FieldBytes> fields) {
    std::vector<const ColumnLayout*> inlineColumns = InlineCandidates(fields);
    // With candidates of 10, 20 and 30 bytes in a row that is too long, the 30-byte value leaves
    // first, then the 20-byte one, until the row fits or none remain.
    while (!inlineColumns.empty() && RowSize(fields, inlineColumns) > format_.MaxRowSize()) {
        inlineColumns.pop_back();
    }
    for (const ColumnLayout& column : layout_.columns) {
        FieldBytes& field = fields[column.number];
        if (column.IsLongValue() && field) {
            const bool isInline = std::find(inlineColumns.begin(), inlineColumns.end(), &column) != inlineColumns.end();
            field = isInline ? LongValueStore::InlineField(*field) : longValues_.StoreOutsideRow(*field);
        }
    }
    const Bytes row = EncodeRow(format_, layout_, fields);
    // Still possible with no long value inline, when the other columns alone are too large;
    // checking here lets the message name the table.
    if (row.size() > format_.MaxRowSize()) {
        throw WriterError("table " + layout_.name + ": a row of " + std::to_string(row.size()) +
                          " bytes does not fit on a page");
    }
    PutBytes(rows_.Add(row.size()).bytes, 0, row);
    ++rowCount_;
}

}  // namespace vexlor::mkmdb
