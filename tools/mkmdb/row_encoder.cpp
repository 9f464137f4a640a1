#include "tools/mkmdb/row_encoder.h"

#include "tools/mkmdb/byte_order.h"

namespace vexlor::mkmdb {

namespace {

struct RowBody {
    Bytes bytes;                         // column count, fixed area and variable data
    std::vector<std::size_t> varStarts;  // start of each variable column, then the end of the data
    Bytes nullMask;
};

RowBody EncodeBody(const JetFormat& format, const TableLayout& layout, const std::vector<FieldBytes>& fields) {
    const std::size_t countSize = format.IsJet3() ? 1 : 2;
    RowBody body;
    body.bytes.assign(countSize + layout.fixedSize, 0);
    if (format.IsJet3()) {
        PutU8(body.bytes, 0, static_cast<std::uint32_t>(layout.columns.size()));
    } else {
        PutU16(body.bytes, 0, static_cast<std::uint32_t>(layout.columns.size()));
    }
    body.nullMask.assign((layout.columns.size() + 7) / 8, 0);
    for (const ColumnLayout& column : layout.columns) {
        const FieldBytes& field = fields[column.number];
        if (column.fixed && field) {
            PutBytes(body.bytes, countSize + column.fixedOffset, *field);
        }
        if (field) {
            body.nullMask[column.number / 8] |= static_cast<std::uint8_t>(1u << (column.number % 8));
        }
    }
    for (const ColumnLayout& column : layout.columns) {
        if (!column.fixed) {
            body.varStarts.push_back(body.bytes.size());
            const FieldBytes& field = fields[column.number];
            if (field) {
                body.bytes.insert(body.bytes.end(), field->begin(), field->end());
            }
        }
    }
    body.varStarts.push_back(body.bytes.size());
    return body;
}

void AppendU16(Bytes& bytes, std::size_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

Bytes FinishJet4(RowBody body, std::size_t variableCount) {
    Bytes row = std::move(body.bytes);
    if (variableCount > 0) {
        for (auto offset = body.varStarts.rbegin(); offset != body.varStarts.rend(); ++offset) {
            AppendU16(row, *offset);
        }
        AppendU16(row, variableCount);
    }
    row.insert(row.end(), body.nullMask.begin(), body.nullMask.end());
    return row;
}

// Jet3 readers take the jump-table size from the row length, (length - 1) / 256, and know a dummy
// entry 0xFF is there when that exceeds the jumps the end-of-data offset needs; so the row carries
// one dummy entry exactly when its real entries alone would leave the count one short.
Bytes FinishJet3(RowBody body, std::size_t variableCount) {
    Bytes row = std::move(body.bytes);
    if (variableCount > 0) {
        Bytes jumps;  // in reading order: the entry for the first 256-byte boundary first
        for (std::size_t boundary = 256; boundary <= body.varStarts.back(); boundary += 256) {
            std::size_t index = 0;
            while (body.varStarts[index] < boundary) {
                ++index;
            }
            jumps.push_back(static_cast<std::uint8_t>(index));
        }
        const std::size_t fixedPart = row.size() + body.varStarts.size() + 1 + body.nullMask.size();
        const bool dummy = (fixedPart + jumps.size() - 1) / 256 != jumps.size();
        if (dummy && (fixedPart + jumps.size()) / 256 != jumps.size() + 1) {
            throw WriterError("a Jet3 row of this length cannot be laid out");
        }
        for (auto offset = body.varStarts.rbegin(); offset != body.varStarts.rend(); ++offset) {
            row.push_back(static_cast<std::uint8_t>(*offset));
        }
        if (dummy) {
            row.push_back(0xFF);
        }
        row.insert(row.end(), jumps.rbegin(), jumps.rend());
        row.push_back(static_cast<std::uint8_t>(variableCount));
    }
    row.insert(row.end(), body.nullMask.begin(), body.nullMask.end());
    return row;
}

}  // namespace

Bytes EncodeRow(const JetFormat& format, const TableLayout& layout, const std::vector<FieldBytes>& fields) {
    RowBody body = EncodeBody(format, layout, fields);
    return format.IsJet3() ? FinishJet3(std::move(body), layout.variableCount)
                           : FinishJet4(std::move(body), layout.variableCount);
}

}  // namespace vexlor::mkmdb
