/*
 * Walks the database once and puts each name into a registry that rejects a bad length or a second
 * occurrence. Tables, Access links and ODBC links share one registry, while each table gets a
 * fresh one for its columns. The first offending name ends the check with an exception.
 */
#include "tools/mkmdb/name_check.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace vexlor::mkmdb {

namespace {

constexpr std::size_t kMaxNameLength = 64;

// Folds only the ASCII letters, whatever the locale; other bytes pass through unchanged.
std::string FoldedName(const std::string& name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return folded;
}

// The names of one kind seen so far, folded to upper case.
class NameRegistry {
public:
    explicit NameRegistry(std::string what) : what_(std::move(what)) {}
    void Add(const std::string& name) {
        if (name.empty() || name.size() > kMaxNameLength) {
            throw WriterError(what_ + " name '" + name + "' must have 1 to 64 characters");
        }
        // After "Orders", the name "ORDERS" folds to the same key, so insert reports false.
        if (!names_.insert(FoldedName(name)).second) {
            throw WriterError(what_ + " name '" + name + "' is given twice");
        }
    }

private:
    std::string what_;
    std::set<std::string> names_;
};

}  // namespace

void CheckNames(const Database& database) {
    NameRegistry objects("table");
    objects.Add("MSysObjects");
    for (const Table& table : database.tables) {
        objects.Add(table.name);
        // The prefix makes the message name the table as well as the column.
        NameRegistry columns("table " + table.name + ": column");
        for (const Column& column : table.columns) {
            columns.Add(column.name);
        }
    }
    for (const AccessLink& link : database.accessLinks) {
        objects.Add(link.name);
    }
    for (const OdbcLink& link : database.odbcLinks) {
        objects.Add(link.name);
    }
}

}  // namespace vexlor::mkmdb
