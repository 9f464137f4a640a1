#include "platform/dao/engine/odbc_sources.h"

#include "platform/dao/engine/engine_errors.h"

namespace dao {
namespace {

bool StartsWithKey(const std::string& text, std::size_t at, const char* key) {
    for (std::size_t i = 0; key[i] != '\0'; ++i, ++at) {
        if (at >= text.size()) {
            return false;
        }
        char c = text[at];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
        if (c != key[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DataSourceName(const std::string& connect) {
    std::size_t start = 0;
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string::npos) {
            end = connect.size();
        }
        std::size_t key = connect.find_first_not_of(' ', start);
        if (key != std::string::npos && key < end && StartsWithKey(connect, key, "DSN=")) {
            return connect.substr(key + 4, end - key - 4);
        }
        start = end + 1;
    }
    return {};
}

std::unique_ptr<DataSource> OpenOdbcDataSource(const std::string& connect) {
    throw errors::OdbcConnectionFailed(DataSourceName(connect));
}

std::shared_ptr<TableSource> OpenOdbcLinkedTable(const std::string& connect, const std::string&) {
    throw errors::OdbcConnectionFailed(DataSourceName(connect));
}

}  // namespace dao
