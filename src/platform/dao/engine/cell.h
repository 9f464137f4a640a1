#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace dao {

// A value that is read only when it is asked for: a Memo or OLE value stays in the file until then,
// so a result holds a locator per row instead of the whole text.
class LazyValue {
public:
    virtual ~LazyValue() = default;
    // The whole value as single-byte text in the engine's code page (raw bytes for OLE objects).
    // Throws EngineError when the value cannot be read.
    virtual std::string Read() const = 0;
};

using LazyValuePtr = std::shared_ptr<const LazyValue>;

// One value of a row: Null, an Integer (16 bits), a Long (32 bits), a text in the engine's code page,
// or a value read on demand.
using Cell = std::variant<std::monostate, std::int16_t, std::int32_t, std::string, LazyValuePtr>;

inline bool IsNull(const Cell& cell) {
    return std::holds_alternative<std::monostate>(cell);
}

}  // namespace dao
