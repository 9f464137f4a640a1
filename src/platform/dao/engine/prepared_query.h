#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/core/cell.h"
#include "platform/dao/engine/engine_database.h"
#include "platform/dao/sql/query_runner.h"

namespace vexlor::dao {

// A query compiled once: its SQL parsed and its names resolved, with the current parameter values.
// A query definition and the record sets opened on it share one; re-running it costs no compiling.
class DaoPreparedQuery final : public DaoEngineObject {
public:
    // boundColumns: the columns a bare table name selects (a record set's bound fields; none: all).
    // Throws dao::EngineError for syntax errors and unknown tables.
    DaoPreparedQuery(std::shared_ptr<DaoEngineDatabase> database, const std::string& sql,
                     const std::vector<std::string>& boundColumns);
    ~DaoPreparedQuery();
    DaoPreparedQuery(const DaoPreparedQuery&) = delete;
    DaoPreparedQuery& operator=(const DaoPreparedQuery&) = delete;

    bool IsOpen() const { return m_runner != nullptr; }
    // By name, with or without brackets; 3265 when the query has no such parameter. No value leaves
    // the parameter without one. Parameters are values: they are never put into the SQL text.
    void SetParameter(const std::string& name, std::optional<dao::Cell> value);
    // The current values, as a run takes them; 3061 when some parameters have none.
    dao::sql::ParameterValues CurrentValues() const;
    // Runs the query with values taken by CurrentValues, now or earlier.
    dao::sql::ResultSet Run(const dao::sql::ParameterValues& values);
    // The compiled query: its fields, tables and parameters.
    const dao::sql::QueryPlan& Plan() const { return Runner().Plan(); }

    void CloseWithDatabase() override;

private:
    dao::sql::QueryRunner& Runner() const;

    std::shared_ptr<DaoEngineDatabase> m_database;
    std::unique_ptr<dao::sql::QueryRunner> m_runner;
    dao::sql::ParameterValues m_values;
};

}  // namespace vexlor::dao
