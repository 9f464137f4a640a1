#include "platform/dao/odbc/odbc_table.h"

#include <algorithm>

#include "platform/dao/odbc/odbc_catalog.h"
#include "platform/dao/odbc/odbc_failure.h"
#include "platform/dao/odbc/odbc_query.h"
#include "platform/dao/odbc/spill_file.h"
#include "platform/dao/odbc/wide_text.h"
#include "platform/odbc/odbc_exception.h"

namespace vexlor::dao::odbc {

using vexlor::odbc::CDatabase;
using vexlor::odbc::CDBException;
using vexlor::odbc::OdbcColumn;
using vexlor::odbc::OdbcColumnKind;
using vexlor::odbc::OdbcValue;
namespace {

// Long texts longer than this (in the code page) wait in the spill file; shorter ones, names among
// them, stay in the row.
constexpr std::size_t kLongestKeptText = 256;

ColumnKind EngineKind(OdbcColumnKind kind) {
    switch (kind) {
    case OdbcColumnKind::Text:
        return ColumnKind::Text;
    case OdbcColumnKind::LongText:
        return ColumnKind::LongText;
    case OdbcColumnKind::Integer:
        return ColumnKind::Integer;
    case OdbcColumnKind::Long:
        return ColumnKind::Long;
    case OdbcColumnKind::Other:
        break;
    }
    return ColumnKind::Other;
}

// Runs an ODBC operation and reports a driver failure as the engine's 3146.
template <typename Operation>
decltype(auto) AsEngineCall(Operation&& operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const CDBException& failure) {
        throw CallFailed(failure);
    }
}

// The rows of one query whose select list is the asked columns, in the asked order: the driver hands
// a row's values out in rising column order, which is the order they are asked for.
class OdbcRowStream final : public RowStream {
public:
    OdbcRowStream(std::shared_ptr<const CDatabase> database, const std::u16string& sql, std::size_t width,
                  std::shared_ptr<const CodePage> codePage)
        : m_database(std::move(database)), m_query(*m_database, sql), m_width(width), m_codePage(std::move(codePage)) {
        m_query.Execute();
    }

    bool Next(std::vector<Cell>& cells) override {
        return AsEngineCall([&] {
            if (!m_query.Fetch()) {
                return false;
            }
            cells.resize(m_width);
            for (std::size_t i = 0; i < m_width; ++i) {
                cells[i] = EngineCell(i, m_query.Columns()[i].kind);
            }
            return true;
        });
    }

private:
    Cell EngineCell(std::size_t column, OdbcColumnKind kind) {
        if (kind == OdbcColumnKind::Integer || kind == OdbcColumnKind::Long) {
            const OdbcValue value = m_query.Read(column);
            if (const auto* integer = std::get_if<std::int16_t>(&value)) {
                return *integer;
            }
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                return *number;
            }
            return std::monostate{};
        }
        if (!m_query.ReadText(column, m_codePage->FromUnicodeTable(), m_text)) {
            return std::monostate{};
        }
        if (kind != OdbcColumnKind::LongText || m_text.size() <= kLongestKeptText) {
            return m_text;
        }
        if (!m_spill) {
            m_spill = SpillFile::Create();
        }
        return m_spill->Keep(m_text);
    }

    std::shared_ptr<const CDatabase> m_database;  // kept open while the query runs
    OdbcQuery m_query;
    std::size_t m_width;
    std::shared_ptr<const CodePage> m_codePage;
    std::shared_ptr<SpillFile> m_spill;  // made with the first long text
    std::string m_text;                  // the text read last, its room reused from row to row
};

}  // namespace

OdbcTable::OdbcTable(std::shared_ptr<const CDatabase> database, std::string name, std::u16string quotedName,
                     std::shared_ptr<const CodePage> codePage)
    : m_database(std::move(database)),
      m_name(std::move(name)),
      m_quotedName(std::move(quotedName)),
      m_codePage(std::move(codePage)) {
    const OdbcQuery query = AsEngineCall([&] { return OdbcQuery(*m_database, u"SELECT * FROM " + m_quotedName); });
    for (const OdbcColumn& column : query.Columns()) {
        m_columns.push_back(SourceColumn{CodePageText(column.name, *m_codePage), EngineKind(column.kind)});
        m_columnNames.push_back(column.name);
    }
}

std::unique_ptr<RowStream> OdbcTable::Scan(const std::vector<std::size_t>& columns) {
    // A scan that reads no column (a count) still needs a select list.
    const std::u16string list = columns.empty() ? u"1" : SelectList(columns, u"");
    return AsEngineCall([&]() -> std::unique_ptr<RowStream> {
        return std::make_unique<OdbcRowStream>(m_database, u"SELECT " + list + u" FROM " + m_quotedName, columns.size(),
                                               m_codePage);
    });
}

std::unique_ptr<RowStream> OdbcTable::ScanJoined(const std::vector<std::size_t>& columns, TableSource& other,
                                                 const std::vector<std::size_t>& otherColumns,
                                                 const std::vector<std::pair<std::size_t, std::size_t>>& keys) {
    auto* joined = dynamic_cast<OdbcTable*>(&other);
    if (joined == nullptr || joined->m_database != m_database || keys.empty() ||
        (columns.empty() && otherColumns.empty())) {
        return nullptr;
    }
    std::u16string list = SelectList(columns, u"t1");
    if (!columns.empty() && !otherColumns.empty()) {
        list += u", ";
    }
    list += joined->SelectList(otherColumns, u"t2");
    std::u16string on;
    for (const auto& [column, otherColumn] : keys) {
        on += (on.empty() ? u"" : u" AND ") + QuotedColumn(column, u"t1") + u" = " +
              joined->QuotedColumn(otherColumn, u"t2");
    }
    // The table whose long texts are asked for (beyond its keys) comes first, as a CROSS JOIN with
    // the keys in WHERE: SQLite then reads it in one pass and looks the other up, rather than copying
    // every text into an automatic index; other data sources take it as they take an INNER JOIN.
    std::vector<std::size_t> keyColumns;
    std::vector<std::size_t> otherKeyColumns;
    for (const auto& [column, otherColumn] : keys) {
        keyColumns.push_back(column);
        otherKeyColumns.push_back(otherColumn);
    }
    const bool textsHere = HasLongText(columns, keyColumns);
    const bool textsThere = joined->HasLongText(otherColumns, otherKeyColumns);
    std::u16string from = m_quotedName + u" t1 INNER JOIN " + joined->m_quotedName + u" t2 ON " + on;
    if (textsHere != textsThere) {
        from = textsHere ? m_quotedName + u" t1 CROSS JOIN " + joined->m_quotedName + u" t2"
                         : joined->m_quotedName + u" t2 CROSS JOIN " + m_quotedName + u" t1";
        from += u" WHERE " + on;
    }
    const std::u16string sql = u"SELECT " + list + u" FROM " + from;
    return AsEngineCall([&]() -> std::unique_ptr<RowStream> {
        return std::make_unique<OdbcRowStream>(m_database, sql, columns.size() + otherColumns.size(), m_codePage);
    });
}

bool OdbcTable::HasLongText(const std::vector<std::size_t>& columns, const std::vector<std::size_t>& keys) const {
    return std::any_of(columns.begin(), columns.end(), [&](std::size_t column) {
        return m_columns.at(column).kind == ColumnKind::LongText &&
               std::find(keys.begin(), keys.end(), column) == keys.end();
    });
}

std::u16string OdbcTable::SelectList(const std::vector<std::size_t>& columns, const std::u16string& alias) const {
    std::u16string list;
    for (const std::size_t column : columns) {
        list += (list.empty() ? u"" : u", ") + QuotedColumn(column, alias);
    }
    return list;
}

std::u16string OdbcTable::QuotedColumn(std::size_t column, const std::u16string& alias) const {
    const std::u16string quoted = QuotedIdentifier(m_columnNames.at(column), m_database->GetIdentifierQuoteChar());
    return alias.empty() ? quoted : alias + u"." + quoted;
}

}  // namespace vexlor::dao::odbc
