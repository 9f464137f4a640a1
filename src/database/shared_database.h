#pragma once

#include <memory>
#include <string>

#include "platform/dao/dao_database.h"

// The path of the Access file to open, set by the scan run before the validation.
extern std::string CurrentDatabasePath;

// The program's one engine database; empty until the validation opened it, and after a failed open.
extern std::unique_ptr<CDaoDatabase> SharedDatabase;
