#pragma once

#include <string>
#include <string_view>

namespace dao::odbc {

// The connect text for the driver manager: Jet's "ODBC;" taken off (in any case) when it starts so.
std::string DriverConnectText(const std::string& connect);

// The value of an attribute of a connect text ("" when absent): the key compared without regard to
// case, blanks around it ignored, a value in braces given without them.
std::string ConnectAttribute(const std::string& connect, std::string_view key);

// The name the engine's errors give a connection: its DSN, or its DRIVER when it names no DSN.
std::string DataSourceName(const std::string& connect);

}  // namespace dao::odbc
