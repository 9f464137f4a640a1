#pragma once

#include <string>

#include "decoding/connection_settings.h"

// Reads the schema file named in settings.schemaFilePath and, on success, replaces the connection
// string, the connect options and the schema name there. Returns false, showing nothing and changing
// nothing, when the file cannot be opened; a failure after the open throws CFileException.
bool ReadSchemaFile(ConnectionSettingSet& settings);

// The connection string held in a schema file's contents: the two leading characters are skipped,
// the rest decrypted with the IceKeyText setting, and leading white space removed.
std::string DecodeSchemaContents(const std::string& contents);
