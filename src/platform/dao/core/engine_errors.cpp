/*
 * Builds EngineError values from table entries by copying the entry's text and filling in its
 * placeholders.
 */
#include "platform/dao/core/engine_errors.h"

namespace vexlor::dao::errors {
namespace {

// Starts with a space because the entries put %1 right after a word: "FROM clause%1." becomes
// "FROM clause near 'WHERE'."
std::string Near(const std::string& near) {
    return near.empty() ? std::string(" at the end of the statement") : " near '" + near + "'";
}

}  // namespace

// One pass, so that a value holding "%1" stays as it is.
EngineError Raise(const ErrorEntry& entry, const std::vector<std::string>& values) {
    std::string description;
    for (const char* c = entry.text; *c != '\0'; ++c) {
        // A placeholder without a matching value is copied as it stands.
        if (c[0] == '%' && (c[1] == '1' || c[1] == '2') && static_cast<std::size_t>(c[1] - '1') < values.size()) {
            description += values[static_cast<std::size_t>(c[1] - '1')];
            ++c;
        } else {
            description += *c;
        }
    }
    return EngineError{entry.code, std::move(description), {}};
}

EngineError SyntaxError(const ErrorEntry& part, const std::string& near) {
    return Raise(part, {Near(near)});
}

}  // namespace vexlor::dao::errors
