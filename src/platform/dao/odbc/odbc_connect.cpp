#include "platform/dao/odbc/odbc_connect.h"

#include <map>
#include <mutex>

#include "platform/dao/engine/engine_errors.h"
#include "platform/dao/odbc/connect_text.h"
#include "platform/dao/odbc/odbc_failure.h"
#include "platform/odbc/odbc_exception.h"

namespace dao::odbc {

std::shared_ptr<const CDatabase> Connect(const std::string& connect) {
    auto database = std::make_shared<CDatabase>();
    try {
        if (database->OpenEx(DriverConnectText(connect), CDatabase::openReadOnly | CDatabase::noOdbcDialog)) {
            return database;
        }
    } catch (const CDBException& failure) {
        throw ConnectionFailed(DataSourceName(connect), failure);
    }
    throw errors::OdbcConnectionFailed(DataSourceName(connect));
}

std::shared_ptr<const CDatabase> SharedConnection(const std::string& connect) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const CDatabase>> connections;  // by connect text
    const std::lock_guard lock(mutex);
    std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
    if (const auto known = connections.find(connect); known != connections.end()) {
        return known->second.lock();
    }
    auto database = Connect(connect);
    connections.emplace(connect, database);
    return database;
}

}  // namespace dao::odbc
