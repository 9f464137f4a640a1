#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vexlor::dao::sql {

enum class TokenKind {
    Word,     // a bare name or keyword: ZV_SCRIPT, SELECT
    Bracket,  // a bracketed name; text holds the name without the brackets
    String,   // a text literal in single or double quotes; text holds its value
    Number,   // digits
    Symbol,   // one punctuation character: ( ) , . ; = * and any other
    Broken,   // an unterminated bracket or quote
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::string spelling;  // as written, for error messages
};

// Splits an SQL text into tokens; never throws (bad input becomes Broken or Symbol tokens).
std::vector<Token> Tokenize(std::string_view sql);

}  // namespace vexlor::dao::sql
