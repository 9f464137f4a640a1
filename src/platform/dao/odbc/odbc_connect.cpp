#include "platform/dao/odbc/odbc_connect.h"

#include <optional>
#include <string_view>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/odbc/connect_guard.h"
#include "platform/dao/odbc/connect_text.h"
#include "platform/dao/odbc/odbc_failure.h"
#include "platform/odbc/odbc_exception.h"

namespace vexlor::dao::odbc {

using vexlor::odbc::CDatabase;
using vexlor::odbc::CDBException;

namespace {

// Drivers that hand a query's whole result over at once unless the connect text asks them to
// stream it, known by their file name, with the attribute that asks.
struct StreamingDriver {
    std::string_view fileName;  // a part of the driver's file name
    std::string_view key;
    std::string_view attribute;
};
constexpr StreamingDriver kStreamingDrivers[] = {
    {"psqlodbc", "UseDeclareFetch", "UseDeclareFetch=1;Fetch=500"},  // a cursor, read 500 rows at a time
    {"sqlite3odbc", "StepAPI", "StepAPI=1"},                         // rows stepped, not tabled first
};

bool OpenWith(CDatabase& database, const std::string& connect) {
    return database.OpenEx(connect, CDatabase::openReadOnly | CDatabase::noOdbcDialog);
}

// The attribute that makes the connection's driver stream its results, when it needs one that the
// connect text does not set already.
std::optional<std::string_view> StreamingAttribute(const CDatabase& database, const std::string& connect) {
    for (const StreamingDriver& driver : kStreamingDrivers) {
        if (database.GetDriverName().find(driver.fileName) != std::string::npos &&
            ConnectAttribute(connect, driver.key).empty()) {
            return driver.attribute;
        }
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const CDatabase> Connect(const std::string& connect, const std::string& origin,
                                         unsigned timeoutSeconds) {
    auto database = std::make_shared<CDatabase>();
    database->SetLoginTimeout(timeoutSeconds);
    database->SetQueryTimeout(timeoutSeconds);
    try {
        if (const auto refusal = ConnectTextRefusal(connect, origin)) {
            throw errors::Raise(errors::kConnectTextRefused, {*refusal});
        }
        const std::string text = ProtectedDriverText(DriverConnectText(connect));
        if (OpenWith(*database, text)) {
            // Once the driver is known, a driver that would hold whole results is connected anew,
            // asked to stream them.
            const auto streaming = StreamingAttribute(*database, text);
            if (!streaming || OpenWith(*database, text + (text.ends_with(';') ? "" : ";") + std::string(*streaming))) {
                return database;
            }
        }
    } catch (const CDBException& failure) {
        throw ConnectionFailed(DataSourceName(connect), failure);
    }
    throw errors::Raise(errors::kOdbcConnectionFailed, {DataSourceName(connect)});
}

}  // namespace vexlor::dao::odbc
