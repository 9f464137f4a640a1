/*
 * Turns entries of the error table into EngineError values with readable descriptions. Each public
 * function picks an entry and passes its values in placeholder order to the local Raise, which
 * fills in the text. These functions return the error and do not throw it; that is left to the
 * caller.
 */
#include "platform/dao/engine/engine_errors.h"

#include <vector>

namespace dao::errors {
namespace {

// The entry's description with %1 and %2 replaced by the values, in one pass.
EngineError Raise(const ErrorEntry& entry, const std::vector<std::string>& values = {}) {
    // With the text "%1: %2" and the values "a" and "b", the result is "a: b". Inserted values are
    // not scanned again, so a path that itself contains "%2" stays as it is.
    std::string description;
    for (const char* c = entry.text; *c != '\0'; ++c) {
        // The digit picks the value: '1' gives index 0 and '2' index 1. A placeholder without a
        // value is copied literally. Reading c[1] after a final '%' only meets the terminating
        // zero, which matches neither digit.
        if (c[0] == '%' && (c[1] == '1' || c[1] == '2') && static_cast<std::size_t>(c[1] - '1') < values.size()) {
            description += values[static_cast<std::size_t>(c[1] - '1')];
            // Skips the digit; the loop's own step then moves past the placeholder.
            ++c;
        } else {
            description += *c;
        }
    }
    return EngineError{entry.code, std::move(description), {}};
}

// "FROM" becomes " near 'FROM'". Both forms begin with a space, so an entry's text needs none
// before its placeholder.
std::string Near(const std::string& near) {
    return near.empty() ? std::string(" at the end of the statement") : " near '" + near + "'";
}

}  // namespace

EngineError FileNotFound(const std::string& path) {
    return Raise(kFileNotFound, {path});
}

// The order matters: path fills %1 and reason fills %2.
EngineError CannotOpenFile(const std::string& path, const std::string& reason) {
    return Raise(kCannotOpenFile, {path, reason});
}

EngineError UnrecognizedFormat(const std::string& path) {
    return Raise(kUnrecognizedFormat, {path});
}

EngineError DamagedFile(const std::string& path, const std::string& what) {
    return Raise(kDamagedFile, {path, what});
}

EngineError DiskError(const std::string& path, const std::string& reason) {
    return Raise(kDiskError, {path, reason});
}

EngineError DatabaseReadOnly() {
    return Raise(kDatabaseReadOnly);
}

EngineError OdbcConnectionFailed(const std::string& dataSourceName) {
    return Raise(kOdbcConnectionFailed, {dataSourceName});
}

EngineError OdbcCallFailed() {
    return Raise(kOdbcCallFailed);
}

EngineError InstallableIsamNotFound() {
    return Raise(kInstallableIsamNotFound);
}

EngineError TableNotFound(const std::string& name) {
    return Raise(kTableNotFound, {name});
}

EngineError LinkedTableNotFound(const std::string& name, const std::string& path) {
    return Raise(kLinkedTableNotFound, {name, path});
}

EngineError ItemNotFound(const std::string& name) {
    return Raise(kItemNotFound, {name});
}

EngineError AmbiguousField(const std::string& name) {
    return Raise(kAmbiguousField, {name});
}

EngineError SavedQueryNotSupported(const std::string& name) {
    return Raise(kSavedQueryNotSupported, {name});
}

// The caller supplies the entry, so one function serves the different parts of a statement; an
// empty near means the statement ended too early.
EngineError SyntaxError(const ErrorEntry& part, const std::string& near) {
    return Raise(part, {Near(near)});
}

EngineError JoinNotSupported() {
    return Raise(kJoinNotSupported);
}

EngineError JoinTypeMismatch() {
    return Raise(kJoinTypeMismatch);
}

EngineError NotPartOfAggregate(const std::string& name) {
    return Raise(kNotPartOfAggregate, {name});
}

EngineError CannotSortOn(const std::string& name) {
    return Raise(kCannotSortOn, {name});
}

// The count goes in as decimal text, so 2 expected parameters put "2" in place of %1.
EngineError TooFewParameters(int expected) {
    return Raise(kTooFewParameters, {std::to_string(expected)});
}

EngineError CriteriaTypeMismatch() {
    return Raise(kCriteriaTypeMismatch);
}

EngineError NoCurrentRecord() {
    return Raise(kNoCurrentRecord);
}

EngineError InvalidArgument() {
    return Raise(kInvalidArgument);
}

EngineError ObjectInvalid() {
    return Raise(kObjectInvalid);
}

EngineError InvalidUseOfNull() {
    return Raise(kInvalidUseOfNull);
}

EngineError ConversionError() {
    return Raise(kConversionError);
}

EngineError NumericFieldOverflow() {
    return Raise(kNumericFieldOverflow);
}

}  // namespace dao::errors
