#pragma once

#include "tools/mkmdb/page_image.h"

namespace vexlor::mkmdb {

// The creation time every written database carries (1 June 2004, 09:30, as an OLE date), so that the
// same description always gives the same file.
constexpr double kCreationDate = 38139.395833333336;

// Page 0, the database definition page: signature, format version, and the region from 0x18 that
// Jet encrypts with RC4 (key C7 DA 39 6B), holding the code page 1252, database key 0 (pages not
// encrypted), an empty password (Jet4: masked with the creation date), the sort order and, in Jet4,
// the creation date.
void WriteDatabaseDefinitionPage(std::span<std::uint8_t> page, const JetFormat& format);

// Page 1, the database's own usage page, filled once every other page exists: a data page whose first
// row maps the free pages (those past the end of the file, within the range an inline map covers) and
// whose second row is an empty map, as Access leaves it.
void WriteGlobalUsagePage(PageImage& image, std::uint32_t page);

}  // namespace vexlor::mkmdb
