#include "platform/odbc/data_source_attributes.h"

#include <odbcinst.h>
#include <sql.h>

#include <array>

namespace vexlor::odbc {

namespace {

// Long enough for a path; a longer value is cut, as the driver manager's own profile reads cut it.
constexpr int kValueCapacity = 4096;

}  // namespace

std::string DataSourceAttribute(const std::string& dataSourceName, const std::string& key) {
    if (dataSourceName.empty() || key.empty()) {
        return {};
    }
    std::array<char, kValueCapacity> value{};
    const int length = SQLGetPrivateProfileString(dataSourceName.c_str(), key.c_str(), "", value.data(),
                                                  static_cast<int>(value.size()), "odbc.ini");
    return length > 0 ? std::string(value.data(), static_cast<std::size_t>(length)) : std::string();
}

std::string FileDataSourceAttribute(const std::string& file, const std::string& key) {
    if (file.empty() || key.empty()) {
        return {};
    }
    std::array<char, kValueCapacity> value{};
    WORD length = 0;
    if (!SQLReadFileDSN(file.c_str(), "ODBC", key.c_str(), value.data(), static_cast<WORD>(value.size()), &length)) {
        return {};
    }
    return std::string(value.data());
}

}  // namespace vexlor::odbc
