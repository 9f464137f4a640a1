#include "platform/dao/odbc/connect_guard.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dao/odbc/connect_text.h"
#include "platform/framework/text_format.h"
#include "platform/odbc/data_source_attributes.h"
#include "platform/odbc/odbc_drivers.h"

namespace vexlor::dao::odbc {

using framework::EqualsIgnoringAsciiCase;
using framework::ToUpperAscii;
using vexlor::odbc::DataSourceAttribute;
using vexlor::odbc::DataSourceDriver;
using vexlor::odbc::RegisteredDriver;
using vexlor::odbc::RegisteredDrivers;
namespace {

// The values of an attribute that ask for nothing.
enum class Harmless {
    Empty,        // no value
    EmptyOrZero,  // no value, or a switch turned off
    Word,         // letters and digits only, which the driver cannot turn into a second statement
};

struct RefusedAttribute {
    std::string_view key;
    Harmless harmless;
    std::string_view effect;
};

constexpr std::string_view kRunsSql = "which the driver runs as SQL when it connects";
constexpr std::string_view kWritesLog = "which has the driver write log files";
constexpr std::string_view kLoadsLibrary = "which has the driver load libraries";
constexpr std::string_view kWritesTrace = "which has the driver write a trace file";
constexpr std::string_view kOwnSettings = "which hands settings of its own to the server connection";

// The attributes refused, by the driver manager or driver that acts on them. psqlODBC also accepts
// the short keys it writes into long connect strings.
constexpr RefusedAttribute kRefusedAttributes[] = {
    {"SAVEFILE", Harmless::Empty, "which has the driver manager write a file DSN"},
    {"FILEDSN", Harmless::Empty, "which has the driver manager read a file DSN that may name any library"},
    // psqlODBC
    {"ConnSettings", Harmless::Empty, kRunsSql},
    {"A6", Harmless::Empty, kRunsSql},
    {"pqopt", Harmless::Empty, kOwnSettings},
    {"D5", Harmless::Empty, kOwnSettings},
    {"Debug", Harmless::EmptyOrZero, kWritesLog},
    {"B2", Harmless::EmptyOrZero, kWritesLog},
    {"CommLog", Harmless::EmptyOrZero, kWritesLog},
    {"B3", Harmless::EmptyOrZero, kWritesLog},
    {"Logdir", Harmless::Empty, kWritesLog},
    // SQLite ODBC
    {"LoadExt", Harmless::Empty, "which has the driver load extension libraries"},
    {"Tracefile", Harmless::Empty, kWritesTrace},
    {"JournalMode", Harmless::Empty, "which the driver runs as SQL that may change the database file"},
    {"SyncPragma", Harmless::Word, kRunsSql},
    // MariaDB and MySQL Connector/ODBC
    {"INITSTMT", Harmless::Empty, kRunsSql},
    {"PLUGIN_DIR", Harmless::Empty, "which names where the driver loads plugin libraries from"},
    {"DEFAULT_AUTH", Harmless::Empty, kLoadsLibrary},
    {"LOG_QUERY", Harmless::EmptyOrZero, kWritesLog},
    {"TRACE", Harmless::Empty, kWritesTrace},
};

// psqlODBC's "CX": two hexadecimal digits counting the flags, then the flags in hexadecimal; from a
// count of 4 on, two of them turn on its log files. A shorter value sets no log flag; one it cannot
// read leaves the count and the flags undefined.
constexpr std::uint32_t kCommLogFlag = 1U << 10;
constexpr std::uint32_t kDebugFlag = 1U << 11;

bool IsHexadecimal(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool FlagsTurnOnLogs(const std::string& value) {
    if (value.size() < 2) {
        return false;
    }
    if (!IsHexadecimal(value)) {
        return true;
    }
    const unsigned long count = std::stoul(value.substr(0, 2), nullptr, 16);
    const unsigned long flags = value.size() > 2 ? std::stoul(value.substr(2, 8), nullptr, 16) : 0;
    return count >= 4 && (flags & (kCommLogFlag | kDebugFlag)) != 0;
}

bool IsHarmless(const std::string& value, Harmless harmless) {
    switch (harmless) {
    case Harmless::Empty:
        return value.empty();
    case Harmless::EmptyOrZero:
        return value.empty() || value == "0";
    case Harmless::Word:
        return std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
    }
    return false;
}

bool IsRegisteredDriver(const std::string& name) {
    const std::vector<RegisteredDriver> drivers = RegisteredDrivers();
    return std::any_of(drivers.begin(), drivers.end(),
                       [&](const RegisteredDriver& driver) { return EqualsIgnoringAsciiCase(driver.name, name); });
}

// What a DRIVER attribute asks that it may not, or nullopt.
std::optional<std::string_view> DriverRefusal(const std::string& driver) {
    if (driver.empty()) {
        return std::nullopt;
    }
    if (driver.find_first_of("/\\") != std::string::npos) {
        return "which names a library by its path instead of a driver registered with the driver manager";
    }
    if (!IsRegisteredDriver(driver)) {
        return "which names no driver registered with the driver manager";
    }
    return std::nullopt;
}

std::optional<std::string_view> AttributeRefusal(const ConnectTextAttribute& attribute, std::string_view& key) {
    if (ConnectKeyIs(attribute, "DRIVER")) {
        key = "DRIVER";
        return DriverRefusal(attribute.value);
    }
    if (ConnectKeyIs(attribute, "CX")) {
        key = "CX";
        return FlagsTurnOnLogs(attribute.value) ? std::optional(kWritesLog) : std::nullopt;
    }
    for (const RefusedAttribute& refused : kRefusedAttributes) {
        if (ConnectKeyIs(attribute, refused.key)) {
            key = refused.key;
            return IsHarmless(attribute.value, refused.harmless) ? std::nullopt : std::optional(refused.effect);
        }
    }
    return std::nullopt;
}

bool IsSqliteDriver(const std::string& driver) {
    const std::string upper = ToUpperAscii(driver);
    return upper.find("SQLITE") != std::string::npos;
}

// Every attribute that either reading of the text finds: drivers differ in how they read braces.
std::vector<ConnectTextAttribute> AttributesOfEitherReading(std::string_view connect) {
    std::vector<ConnectTextAttribute> attributes = ConnectAttributes(connect);
    for (ConnectTextAttribute& attribute : PlainConnectAttributes(connect)) {
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

// Whether the connect text may reach the SQLite driver: through any of its DRIVER attributes or through
// the configuration of any data source it names, or of the driver manager's "Default" one, which it
// takes for a data source it does not know.
bool ReachesSqliteDriver(const std::string& driverText) {
    std::vector<std::string> drivers = {DataSourceDriver("Default").value_or("")};
    for (const ConnectTextAttribute& attribute : AttributesOfEitherReading(driverText)) {
        if (ConnectKeyIs(attribute, "DRIVER")) {
            drivers.push_back(attribute.value);
        } else if (ConnectKeyIs(attribute, "DSN")) {
            drivers.push_back(DataSourceDriver(attribute.value).value_or(""));
        }
    }
    const std::vector<RegisteredDriver> registered = RegisteredDrivers();
    return std::any_of(drivers.begin(), drivers.end(), [&](const std::string& driver) {
        const auto known = std::find_if(registered.begin(), registered.end(), [&](const RegisteredDriver& entry) {
            return EqualsIgnoringAsciiCase(entry.name, driver);
        });
        return IsSqliteDriver(driver) || (known != registered.end() && IsSqliteDriver(known->library));
    });
}

// The names drivers give the keys that say where a connection goes: the server, and its port.
constexpr std::string_view kServerKeys[] = {"SERVER", "SERVERNAME", "HOST", "HOSTNAME", "HOSTADDR", "ADDRESS"};
constexpr std::string_view kPortKeys[] = {"PORT"};

// Whether a text that names a data source sends its connection elsewhere than the data source's own
// configuration does: the driver would log in there with the user's name and password of that data source.
template <std::size_t N>
bool RedirectsTheDataSource(const std::vector<ConnectTextAttribute>& attributes, const std::string& dataSource,
                            const std::string_view (&keys)[N], std::string_view& key) {
    for (const ConnectTextAttribute& attribute : attributes) {
        for (const std::string_view candidate : keys) {
            if (!ConnectKeyIs(attribute, candidate) || attribute.value.empty()) {
                continue;
            }
            const bool configured = std::any_of(std::begin(keys), std::end(keys), [&](std::string_view name) {
                return EqualsIgnoringAsciiCase(DataSourceAttribute(dataSource, std::string(name)), attribute.value);
            });
            if (!configured) {
                key = candidate;
                return true;
            }
        }
    }
    return false;
}

// The data source a text names, or "".
std::string DataSourceNamed(const std::vector<ConnectTextAttribute>& attributes) {
    for (const ConnectTextAttribute& attribute : attributes) {
        if (ConnectKeyIs(attribute, "DSN") && !attribute.value.empty()) {
            return attribute.value;
        }
    }
    return {};
}

std::string Refusal(const std::string& origin, std::string_view key, std::string_view effect) {
    return "The connect text of " + origin + " sets " + std::string(key) + ", " + std::string(effect) +
           "; Vexlor does not connect with it.";
}

}  // namespace

std::optional<std::string> ConnectTextRefusal(std::string_view connect, const std::string& origin) {
    const std::vector<ConnectTextAttribute> attributes = AttributesOfEitherReading(connect);
    for (const ConnectTextAttribute& attribute : attributes) {
        std::string_view key;
        if (const auto effect = AttributeRefusal(attribute, key)) {
            return Refusal(origin, key, *effect);
        }
    }
    if (const std::string dataSource = DataSourceNamed(attributes); !dataSource.empty()) {
        std::string_view key;
        if (RedirectsTheDataSource(attributes, dataSource, kServerKeys, key) ||
            RedirectsTheDataSource(attributes, dataSource, kPortKeys, key)) {
            return Refusal(origin, key,
                           "which sends the connection of data source '" + dataSource +
                               "' to another server than its configuration names, with its login");
        }
    }
    return std::nullopt;
}

std::string ProtectedDriverText(const std::string& driverText) {
    // The SQLite driver takes the first value of an attribute, so this one comes before the text's own.
    return ReachesSqliteDriver(driverText) ? "NoCreat=1;" + driverText : driverText;
}

}  // namespace vexlor::dao::odbc
