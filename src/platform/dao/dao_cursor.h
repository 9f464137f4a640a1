#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/dao_field_exchange.h"
#include "platform/dao/engine/engine_database.h"
#include "platform/dao/engine/prepared_query.h"
#include "platform/dao/ole_variant.h"

namespace vexlor::dao {

// The open state of a record set: the query with its parameter values at the open, the members bound
// by its field exchange, and, once read, the rows of its last run and the current position. Opening
// reads no rows: they are read at the first question about them (position, move, field, count) and
// then fixed (a snapshot), so an error of reading the table reaches the caller from that question, on
// an open record set. Memo values are read from the file when a row asks for them.
class DaoCursor final : public DaoEngineObject {
public:
    // 3061 when some parameters of the query have no value.
    DaoCursor(std::shared_ptr<DaoEngineDatabase> database, std::shared_ptr<DaoPreparedQuery> query);
    ~DaoCursor();
    DaoCursor(const DaoCursor&) = delete;
    DaoCursor& operator=(const DaoCursor&) = delete;

    bool IsOpen() const { return !m_closed; }

    // Runs the query again with its current parameters; the first row becomes current.
    void Requery();
    // The members to fill on every move; each must name a field of the query (3265).
    void Bind(const std::vector<CDaoFieldExchange::Binding>& bindings);

    bool IsEOF();
    void MoveFirst();  // 3021 without rows
    void MoveNext();   // 3021 at the end
    // Rows reached so far: the current one and all before it.
    long RecordCount();
    // By name, bracketed or bare, or as "table.column"; 3265 for an unknown name, 3021 at the end.
    COleVariant FieldValue(const std::string& name);
    // The field as text (a Null as the empty text), its conversion into the code page left for later.
    DeferredText DeferredFieldText(const std::string& name);
    DaoPreparedQuery& Query() const;

    void CloseWithDatabase() override;

private:
    // The rows, read by the first call with the values of the open.
    const dao::sql::ResultSet& Result();
    void ReadRows(const dao::sql::ParameterValues& values);
    std::optional<std::size_t> FieldIndex(const std::string& name);
    const dao::Cell& CurrentCell(const std::string& name);
    void MoveTo(std::size_t row);
    void FillBoundMembers();

    std::shared_ptr<DaoEngineDatabase> m_database;
    std::shared_ptr<DaoPreparedQuery> m_query;
    dao::sql::ParameterValues m_valuesAtOpen;
    std::unique_ptr<dao::sql::ResultSet> m_result;
    bool m_closed = false;
    std::vector<std::pair<CDaoFieldExchange::Binding, std::size_t>> m_bindings;  // with the field index
    // Names asked for before, as written, with their field: callers ask for the same few names each row.
    std::vector<std::pair<std::string, std::size_t>> m_knownNames;
    std::size_t m_position = 0;
    std::size_t m_reached = 0;
};

}  // namespace vexlor::dao
