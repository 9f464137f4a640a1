/*
 * Builds the engine's errors: each function takes the details of one failure, such as a path, a
 * name or a piece of SQL text, and returns an EngineError by value. The caller has to write throw
 * in front of the call, or the error is built and dropped. The numbers are not unique, so code
 * that must tell two failures apart cannot always rely on them.
 */
#pragma once

#include <string>

#include "platform/dao/engine/engine_error.h"

// Every error the engine raises, with Jet's number and a description of our own.
namespace dao::errors {

// Opening files.
EngineError FileNotFound(const std::string& path);                               // 3024
// The reason is passed apart from the path, so the caller has to supply the cause; FileNotFound
// needs only the path.
EngineError CannotOpenFile(const std::string& path, const std::string& reason);  // 3051
EngineError UnrecognizedFormat(const std::string& path);                         // 3343
EngineError DamagedFile(const std::string& path, const std::string& what);       // 3049
EngineError DiskError(const std::string& path, const std::string& reason);       // 3043
EngineError DatabaseReadOnly();                                                  // 3027
// Takes a data source name, not a connect text: a connect text may hold a password, which must not
// reach an error message.
EngineError OdbcConnectionFailed(const std::string& dataSourceName);             // 3151
EngineError OdbcCallFailed();                                                    // 3146
EngineError InstallableIsamNotFound();                                           // 3170

// Names.
EngineError TableNotFound(const std::string& name);                                 // 3078
// The path tells which file lacked the table, which the name alone cannot do once links lead
// through several files.
EngineError LinkedTableNotFound(const std::string& name, const std::string& path);  // 3011
EngineError ItemNotFound(const std::string& name);                                  // 3265
EngineError AmbiguousField(const std::string& name);                                // 3079
EngineError SavedQueryNotSupported(const std::string& name);                        // 3251

// SQL text.
EngineError InvalidStatement(const std::string& near);       // 3129
EngineError ParametersClauseError(const std::string& near);  // 3141
// Shares 3141 with ParametersClauseError, so the number alone does not tell which of the two
// clauses failed.
EngineError SelectClauseError(const std::string& near);      // 3141
EngineError FromClauseError(const std::string& near);        // 3131
EngineError JoinSyntaxError(const std::string& near);        // 3135
EngineError WhereClauseError(const std::string& near);       // 3145
EngineError OrderByClauseError(const std::string& near);     // 3138
EngineError TextAfterStatement(const std::string& near);     // 3142
EngineError JoinNotSupported();                              // 3296
EngineError JoinTypeMismatch();                              // 3615
EngineError NotPartOfAggregate(const std::string& name);     // 3122
EngineError CannotSortOn(const std::string& name);           // 3117

// Running queries and moving.
EngineError TooFewParameters(int expected);  // 3061
EngineError CriteriaTypeMismatch();          // 3464
EngineError NoCurrentRecord();               // 3021
EngineError InvalidArgument();               // 3001
EngineError ObjectInvalid();                 // 3420

// Values.
EngineError InvalidUseOfNull();      // 3162
EngineError ConversionError();       // 3421
EngineError NumericFieldOverflow();  // 3349

}  // namespace dao::errors
