#include "platform/dao/engine/engine_errors.h"

namespace dao::errors {
namespace {

EngineError Error(std::int32_t code, std::string description) {
    return EngineError{code, std::move(description), {}};
}

std::string Near(const std::string& near) {
    return near.empty() ? std::string(" at the end of the statement") : " near '" + near + "'";
}

}  // namespace

EngineError FileNotFound(const std::string& path) {
    return Error(3024, "Could not find file '" + path + "'.");
}

EngineError CannotOpenFile(const std::string& path, const std::string& reason) {
    return Error(3051, "The database engine cannot open the file '" + path + "' (" + reason + ").");
}

EngineError UnrecognizedFormat(const std::string& path) {
    return Error(3343, "Unrecognized database format '" + path + "'.");
}

EngineError DamagedFile(const std::string& path, const std::string& what) {
    return Error(3049, "The database '" + path + "' is damaged: " + what + ".");
}

EngineError DiskError(const std::string& path, const std::string& reason) {
    return Error(3043, "Disk or network error while reading '" + path + "' (" + reason + ").");
}

EngineError DatabaseReadOnly() {
    return Error(3027, "Cannot update. The database is opened read-only.");
}

EngineError OdbcConnectionFailed(const std::string& dataSourceName) {
    return Error(3151, "ODBC--connection to '" + dataSourceName + "' failed.");
}

EngineError OdbcCallFailed() {
    return Error(3146, "ODBC--call failed.");
}

EngineError InstallableIsamNotFound() {
    return Error(3170,
                 "Could not find installable ISAM: the connect text names a kind of database this engine "
                 "cannot open.");
}

EngineError TableNotFound(const std::string& name) {
    return Error(3078, "The database engine cannot find the input table or query '" + name +
                           "'. Make sure it exists and that its name is spelled correctly.");
}

EngineError LinkedTableNotFound(const std::string& name, const std::string& path) {
    return Error(3011,
                 "The database engine could not find the object '" + name + "' in the linked database '" + path + "'.");
}

EngineError ItemNotFound(const std::string& name) {
    return Error(3265, "Item '" + name + "' not found in this collection.");
}

EngineError AmbiguousField(const std::string& name) {
    return Error(3079, "The field '" + name + "' could refer to more than one table listed in the FROM clause.");
}

EngineError SavedQueryNotSupported(const std::string& name) {
    return Error(3251, "The saved query '" + name + "' cannot be used as a table by this engine.");
}

EngineError InvalidStatement(const std::string& near) {
    return Error(3129, "Invalid SQL statement; expected 'PARAMETERS', 'SELECT' or a table name" + Near(near) + ".");
}

EngineError ParametersClauseError(const std::string& near) {
    return Error(3141, "Syntax error in PARAMETERS clause" + Near(near) + ".");
}

EngineError SelectClauseError(const std::string& near) {
    return Error(3141, "Syntax error in the SELECT list" + Near(near) + ".");
}

EngineError FromClauseError(const std::string& near) {
    return Error(3131, "Syntax error in FROM clause" + Near(near) + ".");
}

EngineError JoinSyntaxError(const std::string& near) {
    return Error(3135, "Syntax error in JOIN operation" + Near(near) + ".");
}

EngineError WhereClauseError(const std::string& near) {
    return Error(3145, "Syntax error in WHERE clause" + Near(near) + ".");
}

EngineError OrderByClauseError(const std::string& near) {
    return Error(3138, "Syntax error in ORDER BY clause" + Near(near) + ".");
}

EngineError TextAfterStatement(const std::string& near) {
    return Error(3142, "Characters found after end of SQL statement" + Near(near) + ".");
}

EngineError JoinNotSupported() {
    return Error(3296, "Join expression not supported.");
}

EngineError JoinTypeMismatch() {
    return Error(3615, "Type mismatch in JOIN expression.");
}

EngineError NotPartOfAggregate(const std::string& name) {
    return Error(3122, "The query does not include the expression '" + name + "' as part of an aggregate function.");
}

EngineError CannotSortOn(const std::string& name) {
    return Error(3117, "Cannot sort on the Memo or OLE Object field '" + name + "'.");
}

EngineError TooFewParameters(int expected) {
    return Error(3061, "Too few parameters. Expected " + std::to_string(expected) + ".");
}

EngineError CriteriaTypeMismatch() {
    return Error(3464, "Data type mismatch in criteria expression.");
}

EngineError NoCurrentRecord() {
    return Error(3021, "No current record.");
}

EngineError InvalidArgument() {
    return Error(3001, "Invalid argument.");
}

EngineError ObjectInvalid() {
    return Error(3420, "Object invalid or no longer set.");
}

EngineError InvalidUseOfNull() {
    return Error(3162, "Invalid use of Null: a Null value cannot be converted to text or a number.");
}

EngineError ConversionError() {
    return Error(3421, "Data type conversion error.");
}

EngineError NumericFieldOverflow() {
    return Error(3349, "Numeric field overflow.");
}

}  // namespace dao::errors
