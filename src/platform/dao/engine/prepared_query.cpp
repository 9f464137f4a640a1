/*
 * Compiles SQL text once and then runs it as often as asked. The constructor parses, binds and
 * registers with the database; SetParameter fills the slots, CurrentValues takes the values for a
 * run, and Run uses the values it is given rather than the slots. After CloseWithDatabase the
 * object remains, but each use through Runner raises an error.
 */
#include "platform/dao/engine/prepared_query.h"

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/sql/query_binder.h"
#include "platform/dao/sql/sql_parser.h"
#include "platform/dao/text/plain_text.h"
#include "platform/dao/text/text_order.h"

namespace vexlor::dao {

DaoPreparedQuery::DaoPreparedQuery(std::shared_ptr<DaoEngineDatabase> database, const std::string& sql,
                                   const std::vector<std::string>& boundColumns)
    : m_database(std::move(database)) {
    const auto statement = dao::sql::Parse(sql);
    auto plan = std::make_shared<const dao::sql::QueryPlan>(
        dao::sql::BindQuery(statement, m_database->Tables(), *m_database->CodePage(), boundColumns));
    // One slot per parameter, in plan order, which SetParameter relies on. The next statement
    // moves plan away, so this has to come first.
    m_values.resize(plan->parameters.size());
    m_runner = std::make_unique<dao::sql::QueryRunner>(std::move(plan), m_database->TextOrder());
    // Last, so that a failed parse or bind leaves nothing registered: the destructor does not run
    // when the constructor throws.
    m_database->Register(*this);
}

DaoPreparedQuery::~DaoPreparedQuery() {
    m_database->Unregister(*this);
}

void DaoPreparedQuery::SetParameter(const std::string& name, std::optional<dao::Cell> value) {
    const auto& parameters = Runner().Plan().parameters;
    const std::string wanted = dao::BareName(name);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (dao::TextEquals(parameters[i].name, wanted, *m_database->CodePage())) {
            m_values[i] = std::move(value);
            return;
        }
    }
    throw dao::errors::Raise(dao::errors::kItemNotFound, {name});
}

dao::sql::ParameterValues DaoPreparedQuery::CurrentValues() const {
    return Runner().RunValues(m_values);
}

dao::sql::ResultSet DaoPreparedQuery::Run(const dao::sql::ParameterValues& values) {
    return Runner().Run(values);
}

void DaoPreparedQuery::CloseWithDatabase() {
    // m_database is kept, since the destructor still needs it to unregister.
    m_runner.reset();
}

dao::sql::QueryRunner& DaoPreparedQuery::Runner() const {
    if (!m_runner) {
        throw dao::errors::Raise(dao::errors::kObjectInvalid);
    }
    return *m_runner;
}

}  // namespace vexlor::dao
