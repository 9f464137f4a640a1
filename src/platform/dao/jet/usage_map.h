#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/jet/jet_file.h"

namespace vexlor::dao::jet {

enum class UsageMapRole { OwnedPages, FreeSpace };

// The row a table's definition names for one of its usage maps (page << 8 | row) must be a row of a
// data page that is not marked deleted and holds a map of a known type (0 inline, 1 pages of
// bitmaps). Throws the file's damage error, naming the table and the map, when it is none.
void CheckUsageMapRow(const JetFile& file, std::uint32_t pointer, UsageMapRole role, const std::string& table);

// The pages a table's usage map names, in ascending order and without page 0, as the library visits
// them: a map of type 0 holds a start page and a bitmap, one of type 1 pointers to bitmap pages (type
// 0x05). Throws the file's damage error, naming the table, when the map is too short, of an unknown
// type, points to a bitmap page that is none, or names a page beyond the end of the file.
std::vector<std::uint32_t> UsageMapPages(std::span<const std::uint8_t> map, const JetFile& file,
                                         const std::string& table);

}  // namespace vexlor::dao::jet
