#include "platform/dao/odbc/odbc_table.h"

#include <algorithm>

#include "platform/dao/odbc/odbc_failure.h"
#include "platform/dao/odbc/wide_text.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_query.h"

namespace dao::odbc {
namespace {

ColumnKind EngineKind(OdbcColumnKind kind) {
    switch (kind) {
    case OdbcColumnKind::Text:
        return ColumnKind::Text;
    case OdbcColumnKind::LongText:
        return ColumnKind::Memo;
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

// The rows of one run of the table's query. The driver hands the values of a row out in rising column
// order, so the asked columns are read in that order and then put where they were asked for.
class OdbcRowStream final : public RowStream {
public:
    OdbcRowStream(std::shared_ptr<const CDatabase> database, const std::u16string& sql,
                  const std::vector<std::size_t>& columns, std::shared_ptr<const CodePage> codePage)
        : m_database(std::move(database)),
          m_query(*m_database, sql),
          m_readOrder(columns),
          m_codePage(std::move(codePage)) {
        std::sort(m_readOrder.begin(), m_readOrder.end());
        m_readOrder.erase(std::unique(m_readOrder.begin(), m_readOrder.end()), m_readOrder.end());
        for (const std::size_t column : columns) {
            const auto place = std::lower_bound(m_readOrder.begin(), m_readOrder.end(), column);
            m_placeOfAsked.push_back(static_cast<std::size_t>(place - m_readOrder.begin()));
        }
        m_query.Execute();
    }

    bool Next(std::vector<Cell>& cells) override {
        return AsEngineCall([&] {
            if (!m_query.Fetch()) {
                return false;
            }
            m_values.clear();
            for (const std::size_t column : m_readOrder) {
                m_values.push_back(m_query.Read(column));
            }
            cells.resize(m_placeOfAsked.size());
            for (std::size_t i = 0; i < m_placeOfAsked.size(); ++i) {
                cells[i] = EngineCell(m_values[m_placeOfAsked[i]]);
            }
            return true;
        });
    }

private:
    Cell EngineCell(const OdbcValue& value) const {
        if (const auto* text = std::get_if<std::u16string>(&value)) {
            return CodePageText(*text, *m_codePage);
        }
        if (const auto* integer = std::get_if<std::int16_t>(&value)) {
            return *integer;
        }
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            return *number;
        }
        return std::monostate{};
    }

    std::shared_ptr<const CDatabase> m_database;  // kept open while the query runs
    OdbcQuery m_query;
    std::vector<std::size_t> m_readOrder;     // the asked columns, rising, each once
    std::vector<std::size_t> m_placeOfAsked;  // for each asked column, its place in m_readOrder
    std::vector<OdbcValue> m_values;
    std::shared_ptr<const CodePage> m_codePage;
};

}  // namespace

OdbcTable::OdbcTable(std::shared_ptr<const CDatabase> database, std::string name, const std::u16string& quotedName,
                     std::shared_ptr<const CodePage> codePage)
    : m_database(std::move(database)),
      m_name(std::move(name)),
      m_sql(u"SELECT * FROM " + quotedName),
      m_codePage(std::move(codePage)) {
    const OdbcQuery query = AsEngineCall([&] { return OdbcQuery(*m_database, m_sql); });
    for (const OdbcColumn& column : query.Columns()) {
        m_columns.push_back(SourceColumn{CodePageText(column.name, *m_codePage), EngineKind(column.kind)});
    }
}

std::unique_ptr<RowStream> OdbcTable::Scan(const std::vector<std::size_t>& columns) {
    return AsEngineCall([&]() -> std::unique_ptr<RowStream> {
        return std::make_unique<OdbcRowStream>(m_database, m_sql, columns, m_codePage);
    });
}

}  // namespace dao::odbc
