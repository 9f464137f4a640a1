#include "platform/dao/text/text_order.h"

#include <algorithm>

namespace dao {
namespace {

// Bytes that are the same fold the same: the comparison starts at the first byte that differs.
int CompareFolded(std::string_view left, std::string_view right, const CodePage& codePage) {
    const std::size_t common = std::min(left.size(), right.size());
    const auto first = std::mismatch(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(common), right.begin());
    for (auto i = static_cast<std::size_t>(first.first - left.begin()); i < common; ++i) {
        const int difference =
            codePage.Fold(static_cast<unsigned char>(left[i])) - codePage.Fold(static_cast<unsigned char>(right[i]));
        if (difference != 0) {
            return difference < 0 ? -1 : 1;
        }
    }
    if (left.size() == right.size()) {
        return 0;
    }
    return left.size() < right.size() ? -1 : 1;
}

}  // namespace

int CompareText(std::string_view left, std::string_view right, const CodePage& codePage) {
    if (const int folded = CompareFolded(left, right, codePage); folded != 0) {
        return folded;
    }
    const int raw = left.compare(right);
    return raw == 0 ? 0 : (raw < 0 ? -1 : 1);
}

bool TextEquals(std::string_view left, std::string_view right, const CodePage& codePage) {
    return left.size() == right.size() && CompareFolded(left, right, codePage) == 0;
}

std::string FoldedText(std::string_view text, const CodePage& codePage) {
    std::string folded(text);
    for (char& byte : folded) {
        byte = static_cast<char>(codePage.Fold(static_cast<unsigned char>(byte)));
    }
    return folded;
}

}  // namespace dao
