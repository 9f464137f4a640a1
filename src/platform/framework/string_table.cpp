/*
 * Finds a text by binary search, which relies on the resource table being sorted by ascending id;
 * lower_bound may land on a larger id, hence the equality test.
 */
#include "platform/framework/string_table.h"

#include <algorithm>

#include "resources/string_table.h"

std::string LoadString(unsigned id) {
    const auto table = StringTable();
    const auto found = std::lower_bound(table.begin(), table.end(), id,
                                        [](const StringResource& entry, unsigned wanted) { return entry.id < wanted; });
    if (found == table.end() || found->id != id) {
        return {};
    }
    return found->text;
}
