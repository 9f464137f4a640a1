#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkmdb/page_image.h"

namespace vexlor::mkmdb {

// A usage map naming the given pages, as the row a table definition points at. Pages that fit one
// inline bitmap give a type 0 map (u8 0, u32 first page, bitmap, least significant bit first);
// otherwise a type 1 map (u8 1, u32 pointers to bitmap pages of type 0x05, each covering a fixed range
// of pages from page 0), whose bitmap pages are appended to the image here.
Bytes BuildUsageMap(PageImage& image, const std::vector<std::uint32_t>& pages);

}  // namespace vexlor::mkmdb
