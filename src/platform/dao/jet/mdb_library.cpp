/*
 * Opens a Jet file through libmdb and hands out table readers that step through the rows and tell
 * where each field lies in the page buffer. MdbDatabase holds one library handle; OpenTable clones
 * it for each reader, checks the definition and the pointers to both usage maps, and only then has
 * the library read the columns. NextRow fetches a row, has the page check compare it with the
 * page's own row table, and splits it into fields. Pages and locations given out describe the
 * current row, so they hold only until NextRow is called again.
 */
#include "platform/dao/jet/mdb_library.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/dao/jet/mdb_platform.h"
#include "platform/dao/jet/table_definition_header.h"
#include "platform/dao/jet/table_page_check.h"
#include "platform/dao/jet/usage_map.h"

namespace vexlor::dao::jet {
namespace {

constexpr unsigned kMaxColumns = 255;  // Jet's limit per table
constexpr unsigned kMaxIndexes = 255;
// The low 13 bits of a row's start are its offset in the page and the bits above are flags: 0x4F00
// masked gives offset 0x0F00.
constexpr int kRowOffsetMask = 0x1FFF;

// A code outside this list, such as 0x0D, makes ReadDefinition refuse the whole table rather than
// pass on a column whose type is not listed.
bool IsKnownType(int type) {
    switch (type) {
    case kJetBoolean:
    case kJetByte:
    case kJetInteger:
    case kJetLong:
    case kJetMoney:
    case kJetSingle:
    case kJetDouble:
    case kJetDateTime:
    case kJetBinary:
    case kJetText:
    case kJetOle:
    case kJetMemo:
    case kJetGuid:
    case kJetNumeric:
    case kJetSystemData:
    case kJetComplex:
        return true;
    default:
        return false;
    }
}

}  // namespace

struct MdbDatabase::Library {
    std::shared_ptr<const JetFile> file;
    std::shared_ptr<const CodePage> codePage;
    MdbHandle* handle = nullptr;

    // Also runs when the MdbDatabase constructor throws after a failed mdb_open, since m_library
    // is complete by then; the handle is still null in that case.
    ~Library() {
        const QuietOutput quiet;
        mdb_close(handle);
    }
};

// What one reader owns. The library is given the address of entry, which stays the same while the
// unique_ptr is moved because the State itself is not.
struct MdbTableReader::State {
    std::shared_ptr<const JetFile> file;
    MdbHandle* handle = nullptr;               // a clone of the database's handle: its own page buffer
    std::shared_ptr<const CodePage> codePage;  // of the column names
    MdbCatalogEntry entry{};
    MdbTableDef* table = nullptr;
    std::vector<MdbColumnDefinition> columns;
    // Scratch space that mdb_crack_row fills for each row; LocateFields checks it and copies the
    // result to fields.
    std::vector<MdbField> cracked;
    std::vector<FieldLocation> fields;
    std::optional<TablePageCheck> pageCheck;
    bool finished = false;

    ~State() {
        const QuietOutput quiet;
        // The definition refers to the handle through entry, so it is freed before the handle is
        // closed.
        mdb_free_tabledef(table);
        mdb_close(handle);
    }

    void ReadDefinition(const std::string& name) {
        const QuietOutput quiet;
        table = mdb_read_table(&entry);
        if (table == nullptr) {
            throw file->Damaged("the definition of table '" + name + "' cannot be read");
        }
        // The counts are bounded before the columns are read and before num_cols sizes cracked and
        // fields.
        if (table->num_cols == 0 || table->num_cols > kMaxColumns || table->num_real_idxs > kMaxIndexes ||
            table->num_idxs > kMaxIndexes) {
            throw file->Damaged("the definition of table '" + name + "' is not sound");
        }
        const TableDefinitionHeader header = ReadTableDefinitionHeader(*file, entry.table_pg);
        CheckUsageMapRow(*file, header.usageMap, UsageMapRole::OwnedPages, name);
        CheckUsageMapRow(*file, header.freeSpaceMap, UsageMapRole::FreeSpace, name);
        // The check keeps a reference to *file. The file member is declared before pageCheck and
        // so destroyed after it, which keeps that reference valid.
        pageCheck.emplace(*file, name, entry.table_pg,
                          UsageMapPages(std::span<const std::uint8_t>(table->usage_map, table->map_sz), *file, name),
                          header.rowCount);
        if (mdb_read_columns(table) == nullptr || table->columns->len != table->num_cols) {
            throw file->Damaged("the columns of table '" + name + "' cannot be read");
        }
        const auto pageSize = static_cast<int>(file->Header().pageSize);
        for (unsigned i = 0; i < table->num_cols; ++i) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
            // A fixed column must end inside the page: with 4096-byte pages, offset 4092 and size
            // 4 pass, while size 8 is refused. Variable columns have no fixed place, so
            // LocateFields checks them row by row.
            if (column->name[0] == '\0' || !IsKnownType(column->col_type) ||
                (column->is_fixed && (column->fixed_offset < 0 || column->col_size < 0 ||
                                      column->fixed_offset + column->col_size > pageSize))) {
                throw file->Damaged("a column of table '" + name + "' is not sound");
            }
            // The library's col_prec holds the byte Jet keeps the scale in.
            columns.push_back(MdbColumnDefinition{ColumnNameInCodePage(column->name, *codePage), column->col_type,
                                                  column->col_size, column->col_prec});
        }
        cracked.resize(table->num_cols);
        fields.resize(table->num_cols);
        mdb_rewind_table(table);
    }

    // "row r of page p of table 't'", the row the library returned last.
    std::string RowDescription() const {
        return "row " + std::to_string(table->cur_row - 1) + " of page " + std::to_string(table->cur_phys_pg) +
               " of table '" + table->name + "'";
    }

    // The library has located the row it returned; split it again to learn where each field lies
    // and which are Null (its bound values cannot tell Null from an empty text).
    void LocateFields() {
        const std::size_t pageSize = file->Header().pageSize;
        int start = 0;
        std::size_t length = 0;
        // mdb_find_row sets the start and length that mdb_crack_row then needs, so the tests must
        // keep this order. The library's cur_row stands one past the row it returned.
        if (table->cur_row == 0 || mdb_find_row(handle, static_cast<int>(table->cur_row - 1), &start, &length) != 0 ||
            mdb_crack_row(table, start & kRowOffsetMask, length, cracked.data()) < 0) {
            throw file->Damaged(RowDescription() + " cannot be split");
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const MdbField& field = cracked[i];
            // Negative values are refused before the sum: cast to size_t, a start of -4 and a size
            // of 8 would wrap round to 4 and pass the page test.
            if (field.start < 0 || field.siz < 0 ||
                static_cast<std::size_t>(field.start) + static_cast<std::size_t>(field.siz) > pageSize) {
                throw file->Damaged("a field of " + RowDescription() + " lies outside its page");
            }
            fields[i] = FieldLocation{field.is_null != 0, static_cast<std::size_t>(field.start),
                                      static_cast<std::size_t>(field.siz)};
        }
    }
};

MdbDatabase::MdbDatabase(std::shared_ptr<const JetFile> file, std::shared_ptr<const CodePage> codePage)
    : m_library(std::make_unique<Library>()) {
    m_library->file = std::move(file);
    m_library->codePage = std::move(codePage);
    const QuietOutput quiet;
    m_library->handle = mdb_open(m_library->file->ReopenPath().c_str(), MDB_NOFLAGS);
    if (m_library->handle == nullptr) {
        throw m_library->file->Damaged("the library cannot open it");
    }
}

// Library is complete only in this file, and the unique_ptr needs the full type to delete it, so
// the destructor cannot be defaulted in the header.
MdbDatabase::~MdbDatabase() = default;

std::unique_ptr<MdbTableReader> MdbDatabase::OpenTable(std::uint32_t definitionPage, const std::string& name) const {
    const JetFile& file = *m_library->file;
    // Page 0 holds the file's header and can be no table definition; in a file of 10 pages, 1 to 9
    // are accepted.
    if (definitionPage == 0 || definitionPage >= file.PageCount()) {
        throw file.Damaged("the table '" + name + "' has no definition inside the file");
    }
    auto state = std::make_unique<MdbTableReader::State>();
    state->file = m_library->file;
    state->codePage = m_library->codePage;
    {
        const QuietOutput quiet;
        state->handle = mdb_clone_handle(m_library->handle);
    }
    // Must come before ReadDefinition, because the library converts the column names while it
    // reads the columns.
    UseCodePageForNames(*state->handle, *m_library->codePage, file.Header());
    state->entry.mdb = state->handle;
    // A name too long for the library's field is cut to fit and still ends in a NUL;
    // ReadDefinition gets the full name for its messages.
    std::snprintf(state->entry.object_name, sizeof state->entry.object_name, "%s", name.c_str());
    state->entry.object_type = MDB_TABLE;
    state->entry.table_pg = definitionPage;
    state->ReadDefinition(name);
    return std::make_unique<MdbTableReader>(std::move(state));
}

const std::shared_ptr<const JetFile>& MdbDatabase::File() const {
    return m_library->file;
}

MdbTableReader::MdbTableReader(std::unique_ptr<State> state) : m_state(std::move(state)) {
}

MdbTableReader::~MdbTableReader() = default;

const std::vector<MdbColumnDefinition>& MdbTableReader::Columns() const {
    return m_state->columns;
}

bool MdbTableReader::NextRow() {
    if (m_state->finished) {
        return false;
    }
    const QuietOutput quiet;
    if (mdb_fetch_row(m_state->table) == 0) {
        m_state->finished = true;  // fetching again would replay rows
        // finished is already set when this throws, so a later call returns false instead of
        // fetching again.
        m_state->pageCheck->TableEnded();
        return false;
    }
    // The row is matched against the page's row table before it is split, while its page is still
    // in the buffer.
    m_state->pageCheck->RowReturned(CurrentPage(), PageBytes(), m_state->table->cur_row - 1);
    m_state->LocateFields();
    return true;
}

std::uint32_t MdbTableReader::CurrentPage() const {
    return m_state->table->cur_phys_pg;
}

// A view of the handle's own buffer, not a copy: the library overwrites it when it reads another
// page, and it ends with the reader.
std::span<const std::uint8_t> MdbTableReader::PageBytes() const {
    return std::span<const std::uint8_t>(m_state->handle->pg_buf, m_state->file->Header().pageSize);
}

const std::vector<FieldLocation>& MdbTableReader::Fields() const {
    return m_state->fields;
}

}  // namespace vexlor::dao::jet
