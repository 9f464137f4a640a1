#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkmdb/long_value_store.h"
#include "tools/mkmdb/row_encoder.h"

namespace vexlor::mkmdb {

// Writes the rows of one table onto its data pages, in the order given.
class TableDataWriter {
public:
    TableDataWriter(PageImage& image, const TableLayout& layout, std::uint32_t definitionPage,
                    LongValueStore& longValues);

    // fields holds one entry per column; for Memo and OLE columns the bare data, which stays in the row
    // when it is short (as Jet keeps values up to 32 bytes in Jet3, 64 in Jet4) and the row still fits,
    // and otherwise goes to long-value pages.
    void AddRow(std::vector<FieldBytes> fields);

    std::uint32_t RowCount() const { return rowCount_; }
    const std::vector<std::uint32_t>& DataPages() const { return rows_.Pages(); }

private:
    std::vector<const ColumnLayout*> InlineCandidates(const std::vector<FieldBytes>& fields) const;
    std::size_t RowSize(const std::vector<FieldBytes>& fields,
                        const std::vector<const ColumnLayout*>& inlineColumns) const;

    const JetFormat& format_;
    const TableLayout& layout_;
    LongValueStore& longValues_;
    RowAppender rows_;
    std::uint32_t rowCount_ = 0;
};

}  // namespace vexlor::mkmdb
