/*
 * Takes connect texts apart into keys and values and answers questions about single attributes.
 * Both readings share SplitAttributes and differ only in the function that finds where a value
 * ends: one lets braces protect semicolons, the other does not. The lookups by key,
 * ConnectAttribute and DataSourceName, use the reading that knows braces.
 */
#include "platform/dao/odbc/connect_text.h"

#include "platform/framework/text_format.h"

namespace vexlor::dao::odbc {

using framework::EqualsIgnoringAsciiCase;
namespace {

constexpr std::string_view kOdbcPrefix = "ODBC;";
constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view WithoutBraces(std::string_view value) {
    // The size test comes first because front and back must not be called on an empty view.
    const bool inBraces = value.size() >= 2 && value.front() == '{' && value.back() == '}';
    return inBraces ? value.substr(1, value.size() - 2) : value;
}

// Splits the text into attributes; where one ends is the separator's choice, given the position
// of the equals sign.
template <typename EndOfValue>
std::vector<ConnectTextAttribute> SplitAttributes(std::string_view text, EndOfValue endOfValue) {
    std::vector<ConnectTextAttribute> attributes;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t equals = text.find_first_of("=;", start);
        // In "ODBC;DSN=Sales" the semicolon comes before any equals sign, so the scan restarts at
        // "DSN". Later equals signs belong to the value: "A=b=c" gives "b=c".
        if (equals == std::string_view::npos || text[equals] == ';') {  // a part without a value
            start = equals == std::string_view::npos ? text.size() : equals + 1;
            continue;
        }
        const std::size_t end = endOfValue(text, equals);
        // A last value without a semicolon passes npos on as the length, which takes the rest of
        // the text.
        const std::string_view value =
            Trimmed(text.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1));
        // Blanks are trimmed before the braces come off, so those inside braces stay: " { a } "
        // gives " a ".
        attributes.push_back(
            {std::string(Trimmed(text.substr(start, equals - start))), std::string(WithoutBraces(value))});
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return attributes;
}

}  // namespace

std::vector<ConnectTextAttribute> ConnectAttributes(std::string_view connect) {
    return SplitAttributes(connect, [](std::string_view text, std::size_t equals) {
        const std::size_t valueStart = text.find_first_not_of(kBlanks, equals + 1);
        const bool braced = valueStart != std::string_view::npos && text[valueStart] == '{';
        const std::size_t close = braced ? text.find('}', valueStart) : std::string_view::npos;
        // For "{a;b};X=1" the search starts at the closing brace and passes over the inner
        // semicolon. Without a closing brace it starts at the equals sign, as in the plain
        // reading.
        return text.find(';', close != std::string_view::npos ? close : equals);
    });
}

std::vector<ConnectTextAttribute> PlainConnectAttributes(std::string_view connect) {
    // Here "{a;b}" ends as "{a", which keeps its brace because the pair is incomplete.
    return SplitAttributes(connect, [](std::string_view text, std::size_t equals) { return text.find(';', equals); });
}

bool ConnectKeyIs(const ConnectTextAttribute& attribute, std::string_view key) {
    return EqualsIgnoringAsciiCase(attribute.key, key);
}

std::string DriverConnectText(const std::string& connect) {
    // substr shortens the count for a text shorter than the prefix, so such a text compares
    // unequal and comes back unchanged.
    const bool prefixed = EqualsIgnoringAsciiCase(std::string_view(connect).substr(0, kOdbcPrefix.size()), kOdbcPrefix);
    return prefixed ? connect.substr(kOdbcPrefix.size()) : connect;
}

std::string ConnectAttribute(const std::string& connect, std::string_view key) {
    for (const ConnectTextAttribute& attribute : ConnectAttributes(connect)) {
        if (ConnectKeyIs(attribute, key)) {
            return attribute.value;
        }
    }
    return {};
}

std::string DataSourceName(const std::string& connect) {
    const std::string dataSource = ConnectAttribute(connect, "DSN");
    // A DSN that is present but empty counts as absent.
    return dataSource.empty() ? ConnectAttribute(connect, "DRIVER") : dataSource;
}

}  // namespace vexlor::dao::odbc
