#pragma once

#include <cstdint>
#include <span>

#include "platform/dao/jet/jet_file.h"

namespace dao::jet {

// Checks a table's usage map (the list of its pages) before the library walks it: a map of type 0
// (a start page and a bitmap) or type 1 (pointers to bitmap pages) whose every page lies inside the
// file. Throws the file's damage error otherwise.
void CheckUsageMap(std::span<const std::uint8_t> map, const JetFile& file);

}  // namespace dao::jet
