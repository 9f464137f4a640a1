#pragma once

#include <filesystem>
#include <istream>
#include <stdexcept>

#include "tools/mkmdb/jet_writer.h"

namespace vexlor::mkmdb {

// A manifest that cannot be read; the message names the line.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a database description in the manifest format (see tools/mkmdb/README.md). Files named with
// @ are read relative to baseDirectory.
Database ParseManifest(std::istream& manifest, const std::filesystem::path& baseDirectory);

// Reads the manifest file at path; its @ files are relative to its own folder.
Database ReadManifestFile(const std::filesystem::path& path);

}  // namespace vexlor::mkmdb
