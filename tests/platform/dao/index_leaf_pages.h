#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/jet/jet_file.h"

namespace dao_test {

// An ascending index on one text column, as Access wrote it: the keys of its leaf pages in their order,
// each without its flag byte and its row pointer; Null entries left out.
struct TextIndexKeys {
    std::string column;
    std::vector<std::string> keys;
};

// The ascending one-column text indexes of the table whose definition starts at this page, read from
// the index pages themselves (leaf pages reached from the root by the first entries, then along their
// next-page links; entries found by the page's bitmap, a shared prefix restored).
std::vector<TextIndexKeys> ReadTextIndexes(const vexlor::dao::jet::JetFile& file, std::uint32_t definitionPage);

}  // namespace dao_test
