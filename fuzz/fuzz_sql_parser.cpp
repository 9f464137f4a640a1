// The SQL lexer and parser over arbitrary texts: tokens always end with End, and a text outside the
// subset raises the engine's syntax error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dao/core/engine_error.h"
#include "platform/dao/sql/sql_lexer.h"
#include "platform/dao/sql/sql_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    const auto tokens = vexlor::dao::sql::Tokenize(sql);
    if (tokens.empty() || tokens.back().kind != vexlor::dao::sql::TokenKind::End) {
        __builtin_trap();
    }
    try {
        vexlor::dao::sql::Parse(sql);
    } catch (const vexlor::dao::EngineError&) {
        // the syntax error a text outside the subset gets
    }
    return 0;
}
