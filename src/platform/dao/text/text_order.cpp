/*
 * Orders, matches and hashes texts by their sort keys, and compares names by folded bytes without
 * any key. Compare, Equal and Hash build their keys afresh on each call through m_keys, into
 * buffers that belong to the thread, so one TextOrder can serve several threads at once.
 */
#include "platform/dao/text/text_order.h"

#include <algorithm>
#include <utility>

namespace vexlor::dao {
namespace {

int Sign(int value) {
    return value == 0 ? 0 : (value < 0 ? -1 : 1);
}

}  // namespace

// m_keys reads the code page through m_codePage, so m_codePage must stay declared before it, and
// the pointer must not be null.
TextOrder::TextOrder(std::shared_ptr<const CodePage> codePage, JetSortOrder order)
    : m_codePage(std::move(codePage)), m_keys(order, *m_codePage) {
}

// The keys of two texts, in buffers of the thread that are reused from call to call.
std::pair<const std::string&, const std::string&> TextOrder::KeysOf(std::string_view left,
                                                                    std::string_view right) const {
    // The references returned lead into these buffers and hold only until the next call on the
    // same thread, even one through another TextOrder.
    thread_local std::string leftKey;
    thread_local std::string rightKey;
    leftKey.clear();
    rightKey.clear();
    m_keys.AppendKey(left, leftKey);
    m_keys.AppendKey(right, rightKey);
    return {leftKey, rightKey};
}

int TextOrder::Compare(std::string_view left, std::string_view right) const {
    if (left == right) {
        return 0;
    }
    // Keys compare as unsigned bytes; std::string's traits compare chars as unsigned.
    const auto [leftKey, rightKey] = KeysOf(left, right);
    if (const int byKey = Sign(leftKey.compare(rightKey)); byKey != 0) {
        return byKey;
    }
    // Different texts with the same key are still ordered, so 0 means identical bytes. Equal is
    // looser: it holds for such a pair.
    return Sign(left.compare(right));
}

bool TextOrder::Equal(std::string_view left, std::string_view right) const {
    if (left == right) {
        return true;
    }
    const auto [leftKey, rightKey] = KeysOf(left, right);
    return leftKey == rightKey;
}

std::uint64_t TextOrder::Hash(std::string_view text) const {
    thread_local std::string key;
    key.clear();
    m_keys.AppendKey(text, key);
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (const char byte : key) {
        // Without the cast, a char of 0x80 or more could be sign-extended and change the upper
        // bits of the hash too.
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ull;
    }
    return hash;
}

bool TextEquals(std::string_view left, std::string_view right, const CodePage& codePage) {
    // The length check comes first because std::equal is given no end for the right text and would
    // read past a shorter one.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [&](char leftByte, char rightByte) {
               return leftByte == rightByte || codePage.Fold(static_cast<unsigned char>(leftByte)) ==
                                                   codePage.Fold(static_cast<unsigned char>(rightByte));
           });
}

std::string FoldedText(std::string_view text, const CodePage& codePage) {
    std::string folded(text);
    for (char& byte : folded) {
        byte = static_cast<char>(codePage.Fold(static_cast<unsigned char>(byte)));
    }
    return folded;
}

}  // namespace vexlor::dao
