#include "platform/dao/odbc/connect_text.h"

#include <algorithm>

namespace dao::odbc {
namespace {

constexpr std::string_view kOdbcPrefix = "ODBC;";

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                     [](char l, char r) { return UpperAscii(l) == UpperAscii(r); });
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string DriverConnectText(const std::string& connect) {
    const bool prefixed = EqualsIgnoringCase(std::string_view(connect).substr(0, kOdbcPrefix.size()), kOdbcPrefix);
    return prefixed ? connect.substr(kOdbcPrefix.size()) : connect;
}

std::string ConnectAttribute(const std::string& connect, std::string_view key) {
    const std::string_view text = connect;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t equals = text.find_first_of("=;", start);
        if (equals == std::string_view::npos || text[equals] == ';') {  // a part without a value, like "ODBC"
            start = equals == std::string_view::npos ? text.size() : equals + 1;
            continue;
        }
        // A value in braces may hold semicolons: the attribute ends at the first one after the brace.
        const std::size_t valueStart = text.find_first_not_of(' ', equals + 1);
        const bool braced = valueStart != std::string_view::npos && text[valueStart] == '{';
        const std::size_t close = braced ? text.find('}', valueStart) : std::string_view::npos;
        const std::size_t end = text.find(';', close != std::string_view::npos ? close : equals);
        const std::string_view value =
            Trimmed(text.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1));
        if (EqualsIgnoringCase(Trimmed(text.substr(start, equals - start)), key)) {
            const bool inBraces = value.size() >= 2 && value.front() == '{' && value.back() == '}';
            return std::string(inBraces ? value.substr(1, value.size() - 2) : value);
        }
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return {};
}

std::string DataSourceName(const std::string& connect) {
    const std::string dataSource = ConnectAttribute(connect, "DSN");
    return dataSource.empty() ? ConnectAttribute(connect, "DRIVER") : dataSource;
}

}  // namespace dao::odbc
