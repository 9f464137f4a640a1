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

// The open state of a record set: the rows of the last run of its query, the current position, and
// the members bound by its field exchange. The rows are fixed when the query runs (a snapshot);
// Memo values are read from the file when a row asks for them.
class DaoCursor final : public DaoEngineObject {
public:
    DaoCursor(std::shared_ptr<DaoEngineDatabase> database, std::shared_ptr<DaoPreparedQuery> query);
    ~DaoCursor();
    DaoCursor(const DaoCursor&) = delete;
    DaoCursor& operator=(const DaoCursor&) = delete;

    bool IsOpen() const { return m_result != nullptr; }

    // Runs the query again with its current parameters; the first row becomes current.
    void Requery();
    // The members to fill on every move; each must name a field of the result (3265).
    void Bind(const std::vector<CDaoFieldExchange::Binding>& bindings);

    bool IsEOF() const;
    void MoveFirst();  // 3021 without rows
    void MoveNext();   // 3021 at the end
    // Rows reached so far: the current one and all before it.
    long RecordCount() const;
    // By name, bracketed or bare, or as "table.column"; 3265 for an unknown name, 3021 at the end.
    COleVariant FieldValue(const std::string& name) const;
    DaoPreparedQuery& Query() const;

    void CloseWithDatabase() override;

private:
    const dao::sql::ResultSet& Result() const;
    std::optional<std::size_t> FieldIndex(const std::string& name) const;
    void MoveTo(std::size_t row);
    void FillBoundMembers() const;

    std::shared_ptr<DaoEngineDatabase> m_database;
    std::shared_ptr<DaoPreparedQuery> m_query;
    std::unique_ptr<dao::sql::ResultSet> m_result;
    std::vector<std::pair<CDaoFieldExchange::Binding, std::size_t>> m_bindings;  // with the field index
    // Names asked for before, as written, with their field: callers ask for the same few names each row.
    mutable std::vector<std::pair<std::string, std::size_t>> m_knownNames;
    std::size_t m_position = 0;
    std::size_t m_reached = 0;
};
