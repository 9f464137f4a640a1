#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/dao/core/deferred_text.h"

namespace vexlor::dao {

// Where values kept out of the rows (Memo and OLE values) are read from when they are asked for, so a
// result holds a small locator per row instead of the whole text.
class LazySource {
public:
    virtual ~LazySource() = default;
    // The whole value as single-byte text in the engine's code page (raw bytes for OLE objects).
    // Throws EngineError when the value cannot be read.
    virtual std::string Read(std::uint64_t locator) const = 0;
    // The value Read gives, read now (failing as Read does) and converted later by the result.
    virtual DeferredText ReadDeferred(std::uint64_t locator) const {
        auto text = std::make_shared<std::string>(Read(locator));
        return {text->size(), [text] { return std::move(*text); }};
    }
};

// A value read on demand: its source and what the source needs to find it.
struct LazyValue {
    std::shared_ptr<const LazySource> source;
    std::uint64_t locator = 0;

    std::string Read() const { return source->Read(locator); }
};

// One value of a row: Null, an Integer (16 bits), a Long (32 bits), a text in the engine's code page,
// or a value read on demand.
using Cell = std::variant<std::monostate, std::int16_t, std::int32_t, std::string, LazyValue>;

inline bool IsNull(const Cell& cell) {
    return std::holds_alternative<std::monostate>(cell);
}

}  // namespace vexlor::dao
