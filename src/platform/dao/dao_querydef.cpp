/*
 * Holds a prepared query made from SQL text on a database. Create builds it, SetParamValue gives
 * it values, and a record set picks it up through Prepared(). The query is shared, so a record set
 * opened from it can outlast this object's hold on it.
 */
#include "platform/dao/dao_querydef.h"

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/dao_boundary.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/engine/prepared_query.h"

namespace vexlor::dao {

CDaoQueryDef::CDaoQueryDef(CDaoDatabase* database) : m_pDatabase(database) {
}

CDaoQueryDef::~CDaoQueryDef() {
    Close();
}

// A named query would be saved in the database, which is never written.
void CDaoQueryDef::Create(const std::string& name, const std::string& sql) {
    // Closing first means that any failure below leaves the definition closed instead of still
    // holding the previous query.
    Close();
    if (m_pDatabase == nullptr) {
        throw CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
    const auto& engine = m_pDatabase->Engine();
    m_query = dao::AtDaoBoundary(dao::kQueryDefSource, [&] {
        if (!name.empty()) {
            throw dao::errors::Raise(dao::errors::kDatabaseReadOnly);
        }
        // No bound columns are passed here, since no record set is known yet.
        return std::make_shared<DaoPreparedQuery>(engine, sql, std::vector<std::string>{});
    });
}

void CDaoQueryDef::SetParamValue(const std::string& name, const COleVariant& value) {
    if (!IsOpen()) {
        throw CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
    dao::AtDaoBoundary(dao::kQueryDefSource, [&] { m_query->SetParameter(name, ParameterValue(value)); });
}

bool CDaoQueryDef::IsOpen() const {
    return m_query && m_query->IsOpen();
}

void CDaoQueryDef::Close() {
    // Releases only this object's share of the query.
    m_query.reset();
}

}  // namespace vexlor::dao
