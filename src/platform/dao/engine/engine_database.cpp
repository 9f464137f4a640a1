/*
 * Owns the data source of an open database and tracks the objects living on it. Open picks the
 * source and builds the text order from it. Objects register by plain pointer and must unregister
 * before they are destroyed, because Close calls each one still listed.
 */
#include "platform/dao/engine/engine_database.h"

#include <algorithm>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/engine/data_source_registry.h"

namespace vexlor::dao {

std::shared_ptr<DaoEngineDatabase> DaoEngineDatabase::Open(const std::string& name, const std::string& connect,
                                                           std::shared_ptr<const dao::CodePage> codePage,
                                                           unsigned odbcTimeoutSeconds) {
    // codePage is copied into the request because the next line still needs it.
    auto tables = dao::OpenDataSource({name, connect, codePage, odbcTimeoutSeconds});
    return std::make_shared<DaoEngineDatabase>(std::move(tables), std::move(codePage));
}

DaoEngineDatabase::DaoEngineDatabase(std::unique_ptr<dao::DataSource> tables,
                                     std::shared_ptr<const dao::CodePage> codePage)
    : m_tables(std::move(tables)),
      m_codePage(std::move(codePage)),
      m_textOrder(std::make_shared<const dao::TextOrder>(m_codePage, m_tables->TextSortOrder())) {
}

void DaoEngineDatabase::Close() {
    // Iterates over a copy, so an object that unregisters itself while closing does not invalidate
    // the loop.
    const auto objects = m_objects;
    for (DaoEngineObject* object : objects) {
        object->CloseWithDatabase();
    }
    // Released last, so the tables still exist while the objects close.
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
    // Keeps the order of the others, and does nothing for an object not listed.
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), &object), m_objects.end());
}

}  // namespace vexlor::dao
