/*
 * Ties a database object to one engine object, built by Open from the workspace's code page and
 * login time-out. Calls into the engine run through AtDaoBoundary under the database's source
 * name. Engine() hands the shared engine object on and throws when the database is closed.
 */
#include "platform/dao/dao_database.h"

#include "platform/dao/dao_boundary.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/engine/engine_database.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao {

CDaoDatabase::~CDaoDatabase() {
    Close();
}

// The file is only ever read: exclusive and readOnly change nothing.
void CDaoDatabase::Open(const std::string& name, bool, bool, const std::string& connect) {
    Close();
    auto codePage = dao::CodePage::Named(m_workspace.GetCodePage());
    if (!codePage) {
        throw CDaoException::Framework(AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    }
    // m_engine is assigned only once the engine's Open has returned, so a failed open leaves the
    // database closed.
    m_engine = dao::AtDaoBoundary(dao::kDatabaseSource, [&] {
        return DaoEngineDatabase::Open(name, connect, std::move(codePage), m_workspace.GetLoginTimeout());
    });
}

bool CDaoDatabase::IsOpen() const {
    return m_engine && m_engine->IsOpen();
}

void CDaoDatabase::Close() {
    if (m_engine) {
        // Others may still share the engine object, so dropping this pointer alone need not
        // release its tables.
        m_engine->Close();
        m_engine.reset();
    }
}

std::vector<std::string> CDaoDatabase::LinkedFiles() const {
    return dao::AtDaoBoundary(dao::kDatabaseSource, [&] { return Engine()->Tables().LinkedFiles(); });
}

const std::shared_ptr<DaoEngineDatabase>& CDaoDatabase::Engine() const {
    if (!IsOpen()) {
        throw CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    }
    return m_engine;
}

}  // namespace vexlor::dao
