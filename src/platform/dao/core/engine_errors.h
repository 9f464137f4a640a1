#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/core/engine_error.h"

// Every error the engine raises: the table of Jet's numbers and our descriptions, raised with their
// values filled in (errors::Raise(errors::kFileNotFound, {path})).
namespace vexlor::dao::errors {

// Jet's error number and our description, in which %1 and %2 stand for the values the raiser passes:
// a name, a path, a reason, or where in the SQL text the error was found.
struct ErrorEntry {
    std::int32_t code;
    const char* text;
};

inline constexpr ErrorEntry kFileNotFound{3024, "Could not find file '%1'."};
inline constexpr ErrorEntry kCannotOpenFile{3051, "The database engine cannot open the file '%1' (%2)."};
inline constexpr ErrorEntry kUnrecognizedFormat{3343, "Unrecognized database format '%1'."};
inline constexpr ErrorEntry kDamagedFile{3049, "The database '%1' is damaged: %2."};
inline constexpr ErrorEntry kDiskError{3043, "Disk or network error while reading '%1' (%2)."};
inline constexpr ErrorEntry kTemporaryFileWriteError{
    3043, "Disk or network error while writing the temporary file of long texts in '%1' (%2)."};
inline constexpr ErrorEntry kTemporaryFileReadError{
    3043, "Disk or network error while reading the temporary file of long texts in '%1' (%2)."};
inline constexpr ErrorEntry kDatabaseReadOnly{3027, "Cannot update. The database is opened read-only."};
inline constexpr ErrorEntry kOdbcConnectionFailed{3151, "ODBC--connection to '%1' failed."};
inline constexpr ErrorEntry kOdbcCallFailed{3146, "ODBC--call failed."};
inline constexpr ErrorEntry kConnectTextRefused{3151, "ODBC--connection refused. %1"};
inline constexpr ErrorEntry kInstallableIsamNotFound{
    3170, "Could not find installable ISAM: the connect text names a kind of database this engine cannot open."};
inline constexpr ErrorEntry kTableNotFound{3078,
                                           "The database engine cannot find the input table or query '%1'. Make sure "
                                           "it exists and that its name is spelled correctly."};
inline constexpr ErrorEntry kLinkedTableNotFound{
    3011, "The database engine could not find the object '%1' in the linked database '%2'."};
inline constexpr ErrorEntry kItemNotFound{3265, "Item '%1' not found in this collection."};
inline constexpr ErrorEntry kAmbiguousField{
    3079, "The field '%1' could refer to more than one table listed in the FROM clause."};
inline constexpr ErrorEntry kSavedQueryNotSupported{3251,
                                                    "The saved query '%1' cannot be used as a table by this engine."};
inline constexpr ErrorEntry kInvalidStatement{
    3129, "Invalid SQL statement; expected 'PARAMETERS', 'SELECT' or a table name%1."};
inline constexpr ErrorEntry kParametersClauseError{3141, "Syntax error in PARAMETERS clause%1."};
inline constexpr ErrorEntry kSelectClauseError{3141, "Syntax error in the SELECT list%1."};
inline constexpr ErrorEntry kFromClauseError{3131, "Syntax error in FROM clause%1."};
inline constexpr ErrorEntry kJoinSyntaxError{3135, "Syntax error in JOIN operation%1."};
inline constexpr ErrorEntry kWhereClauseError{3145, "Syntax error in WHERE clause%1."};
inline constexpr ErrorEntry kOrderByClauseError{3138, "Syntax error in ORDER BY clause%1."};
inline constexpr ErrorEntry kTextAfterStatement{3142, "Characters found after end of SQL statement%1."};
inline constexpr ErrorEntry kJoinNotSupported{3296, "Join expression not supported."};
inline constexpr ErrorEntry kJoinTypeMismatch{3615, "Type mismatch in JOIN expression."};
inline constexpr ErrorEntry kNotPartOfAggregate{
    3122, "The query does not include the expression '%1' as part of an aggregate function."};
inline constexpr ErrorEntry kCannotSortOn{3117, "Cannot sort on the Memo or OLE Object field '%1'."};
inline constexpr ErrorEntry kTooFewParameters{3061, "Too few parameters. Expected %1."};
inline constexpr ErrorEntry kCriteriaTypeMismatch{3464, "Data type mismatch in criteria expression."};
inline constexpr ErrorEntry kNoCurrentRecord{3021, "No current record."};
inline constexpr ErrorEntry kInvalidArgument{3001, "Invalid argument."};
inline constexpr ErrorEntry kObjectInvalid{3420, "Object invalid or no longer set."};
inline constexpr ErrorEntry kInvalidUseOfNull{
    3162, "Invalid use of Null: a Null value cannot be converted to text or a number."};
inline constexpr ErrorEntry kConversionError{3421, "Data type conversion error."};
inline constexpr ErrorEntry kNumericFieldOverflow{3349, "Numeric field overflow."};

// The entry as an error: its number, and its description with %1 and %2 replaced by the first and the
// second value.
EngineError Raise(const ErrorEntry& entry, const std::vector<std::string>& values = {});

// A syntax error of a statement's part (kInvalidStatement to kTextAfterStatement), naming the token it
// met, or the end of the statement when near is empty.
EngineError SyntaxError(const ErrorEntry& part, const std::string& near);

}  // namespace vexlor::dao::errors
