/*
 * Defines the global database path and engine database, both empty at start.
 */
#include "database/shared_database.h"

std::string CurrentDatabasePath;
std::unique_ptr<CDaoDatabase> SharedDatabase;
