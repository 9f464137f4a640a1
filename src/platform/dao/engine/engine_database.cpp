#include "platform/dao/engine/engine_database.h"

#include <algorithm>

#include "platform/dao/dao_exception.h"
#include "platform/dao/engine/engine_errors.h"
#include "platform/dao/engine/odbc_sources.h"
#include "platform/dao/jet/jet_data_source.h"
#include "platform/dao/text/plain_text.h"

std::shared_ptr<DaoEngineDatabase> DaoEngineDatabase::Open(const std::string& name, const std::string& connect,
                                                           const CDaoWorkspace& workspace) {
    auto codePage = dao::CodePage::Named(workspace.GetCodePage());
    if (!codePage) {
        throw CDaoException::Framework(AFX_DAO_ERROR_ENGINE_INITIALIZATION);
    }
    std::unique_ptr<dao::DataSource> tables;
    if (dao::StartsWithAsciiLetters(connect, "ODBC;")) {
        tables = dao::OpenOdbcDataSource(connect, codePage, workspace.GetLoginTimeout());
    } else if (connect.empty() || connect.front() == ';') {
        tables = std::make_unique<dao::jet::JetDataSource>(name, codePage, workspace.GetLoginTimeout());
    } else {
        throw dao::errors::Raise(dao::errors::kInstallableIsamNotFound);
    }
    return std::make_shared<DaoEngineDatabase>(std::move(tables), std::move(codePage));
}

DaoEngineDatabase::DaoEngineDatabase(std::unique_ptr<dao::DataSource> tables,
                                     std::shared_ptr<const dao::CodePage> codePage)
    : m_tables(std::move(tables)),
      m_codePage(std::move(codePage)),
      m_textOrder(std::make_shared<const dao::TextOrder>(m_codePage, m_tables->TextSortOrder())) {
}

void DaoEngineDatabase::Close() {
    const auto objects = m_objects;
    for (DaoEngineObject* object : objects) {
        object->CloseWithDatabase();
    }
    m_tables.reset();
}

dao::DataSource& DaoEngineDatabase::Tables() const {
    if (!m_tables) {
        throw dao::errors::Raise(dao::errors::kObjectInvalid);
    }
    return *m_tables;
}

void DaoEngineDatabase::Register(DaoEngineObject& object) {
    m_objects.push_back(&object);
}

void DaoEngineDatabase::Unregister(DaoEngineObject& object) {
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), &object), m_objects.end());
}
