#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/jet/jet_file.h"

namespace dao::jet {

// The pages a table's usage map names, in ascending order and without page 0, as the library visits
// them: a map of type 0 holds a start page and a bitmap, one of type 1 pointers to bitmap pages (type
// 0x05). Throws the file's damage error, naming the table, when the map is too short, of an unknown
// type, points to a bitmap page that is none, or names a page beyond the end of the file.
std::vector<std::uint32_t> UsageMapPages(std::span<const std::uint8_t> map, const JetFile& file,
                                         const std::string& table);

}  // namespace dao::jet
