/*
 * Lists what the driver manager has registered, without connecting to any data source. Each query
 * makes its own short-lived ODBC environment, then steps through the manager's entries, asking for
 * the first and after that for the next until a call no longer succeeds. One collects every driver
 * with its library; the other stops at the data source whose name matches.
 */
#include "platform/odbc/odbc_drivers.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string_view>

#include "platform/framework/text_format.h"
#include "platform/odbc/odbc_handle.h"

namespace vexlor::odbc {

using framework::EqualsIgnoringAsciiCase;

namespace {

// An environment handle set to ODBC 3 before its first use; a refusal raises from the constructor,
// so a constructed object is ready for the listing calls.
class Environment {
public:
    Environment() : m_handle(OdbcHandleType::Environment, nullptr) {
        m_handle.Check(
            SQLSetEnvAttr(m_handle.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    }
    SQLHENV Get() const { return m_handle.Get(); }

private:
    OdbcHandle m_handle;
};

// The value of "Driver=" in a driver's attributes: "key=value" texts, each ended by a zero, the list by
// another.
std::string LibraryOf(const SQLCHAR* attributes, SQLSMALLINT length) {
    std::string_view list(reinterpret_cast<const char*>(attributes), static_cast<std::size_t>(length));
    // With "Setup=b.so" and "Driver=a.so", the first pair has 10 characters and does not match, so
    // 11 are removed with its zero; the second yields "a.so".
    while (!list.empty()) {
        const std::string_view pair = list.substr(0, list.find('\0'));
        if (const auto equals = pair.find('=');
            equals != std::string_view::npos && EqualsIgnoringAsciiCase(pair.substr(0, equals), "Driver")) {
            return std::string(pair.substr(equals + 1));
        }
        // The min covers a last pair with no zero after it, where size plus one would pass the
        // end.
        list.remove_prefix(std::min(list.size(), pair.size() + 1));
    }
    return {};
}

}  // namespace

std::vector<RegisteredDriver> RegisteredDrivers() {
    const Environment environment;
    std::vector<RegisteredDriver> drivers;
    SQLCHAR name[512];
    SQLCHAR attributes[4096];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // An error ends the loop just as the end of the list does, so the drivers found so far are
    // returned.
    while (SQL_SUCCEEDED(SQLDrivers(environment.Get(), direction, name, sizeof name, &nameLength, attributes,
                                    sizeof attributes, &attributesLength))) {
        drivers.push_back({reinterpret_cast<const char*>(name), LibraryOf(attributes, attributesLength)});
        direction = SQL_FETCH_NEXT;
    }
    return drivers;
}

// Names are compared without regard to ASCII case and the first match wins; nullopt means that no
// listed data source has the name.
std::optional<std::string> DataSourceDriver(const std::string& dataSourceName) {
    const Environment environment;
    SQLCHAR name[512];
    SQLCHAR driver[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT driverLength = 0;
    // SQL_FETCH_FIRST starts a listing that covers user and system data sources alike.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(environment.Get(), direction, name, sizeof name, &nameLength, driver,
                                        sizeof driver, &driverLength))) {
        if (EqualsIgnoringAsciiCase(reinterpret_cast<const char*>(name), dataSourceName)) {
            return std::string(reinterpret_cast<const char*>(driver));
        }
        direction = SQL_FETCH_NEXT;
    }
    return std::nullopt;
}

}  // namespace vexlor::odbc
