#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexlor::dao::odbc {

// One attribute of a connect text: its key with the blanks around it removed, and its value with the
// blanks around it and a pair of braces around it removed. Keys compare without regard to case
// (ConnectKeyIs).
struct ConnectTextAttribute {
    std::string key;
    std::string value;
};

// The attributes of a connect text in their order, as the driver manager reads them: separated by
// semicolons, a value in braces running to its closing brace (so it may hold semicolons). A part
// without an equals sign, like Jet's "ODBC", is passed over.
std::vector<ConnectTextAttribute> ConnectAttributes(std::string_view connect);

// The same, as a driver that knows no braces reads them: every semicolon ends an attribute.
std::vector<ConnectTextAttribute> PlainConnectAttributes(std::string_view connect);

bool ConnectKeyIs(const ConnectTextAttribute& attribute, std::string_view key);

// The connect text for the driver manager: Jet's "ODBC;" taken off (in any case) when it starts so.
std::string DriverConnectText(const std::string& connect);

// The value of the first attribute with the key ("" when absent).
std::string ConnectAttribute(const std::string& connect, std::string_view key);

// The name the engine's errors give a connection: its DSN, or its DRIVER when it names no DSN.
std::string DataSourceName(const std::string& connect);

}  // namespace vexlor::dao::odbc
