/*
 * Cuts SQL text into tokens in one pass from left to right. Each scan begins at m_position and
 * leaves it just past the token, and Make takes the spelling from the text between the two, so it
 * must be called only after the position has moved. Tokens own their strings and do not depend on
 * the caller's text afterwards.
 */
#include "platform/dao/sql/sql_lexer.h"

namespace vexlor::dao::sql {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Letters of the code page's upper half count as name characters, as Jet allows them in bare names.
bool IsWordStart(char c) {
    // The cast matters where plain char is signed: a byte such as 0xE9 would be negative there and
    // fail the comparison with 0x80.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsWordPart(char c) {
    return IsWordStart(c) || IsDigit(c);
}

class Lexer {
public:
    explicit Lexer(std::string_view sql) : m_sql(sql) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        for (;;) {
            while (m_position < m_sql.size() && IsBlank(m_sql[m_position])) {
                ++m_position;
            }
            // The list always ends with an End token, even for empty input; the parser's Peek and
            // Take rely on it.
            if (m_position >= m_sql.size()) {
                tokens.push_back(Token{});
                return tokens;
            }
            tokens.push_back(NextToken());
            if (tokens.back().kind == TokenKind::Broken) {
                tokens.push_back(Token{});
                return tokens;
            }
        }
    }

private:
    Token NextToken() {
        const std::size_t start = m_position;
        const char c = m_sql[m_position];
        if (c == '[') {
            return Bracketed(start);
        }
        if (c == '\'' || c == '"') {
            return Quoted(start, c);
        }
        // Words are tried before digits, so A1 is one Word, while 1A becomes Number 1 followed by
        // Word A.
        if (IsWordStart(c)) {
            while (m_position < m_sql.size() && IsWordPart(m_sql[m_position])) {
                ++m_position;
            }
            return Make(TokenKind::Word, start, std::string(Spelling(start)));
        }
        if (IsDigit(c)) {
            while (m_position < m_sql.size() && IsDigit(m_sql[m_position])) {
                ++m_position;
            }
            return Make(TokenKind::Number, start, std::string(Spelling(start)));
        }
        ++m_position;
        return Make(TokenKind::Symbol, start, std::string(1, c));
    }

    Token Bracketed(std::size_t start) {
        // The first ] ends the name, as there is no escape for it. [A B] gives the text A B, and
        // [] gives an empty text, which the parser refuses as a name.
        const std::size_t close = m_sql.find(']', start + 1);
        if (close == std::string_view::npos) {
            m_position = m_sql.size();
            return Make(TokenKind::Broken, start, "");
        }
        m_position = close + 1;
        return Make(TokenKind::Bracket, start, std::string(m_sql.substr(start + 1, close - start - 1)));
    }

    // A quote inside the literal is written twice.
    Token Quoted(std::size_t start, char quote) {
        std::string value;
        ++m_position;
        while (m_position < m_sql.size()) {
            const char c = m_sql[m_position++];
            if (c != quote) {
                // For 'a''b' the second quote is followed by a third, so one quote is added and
                // both are passed; the value is a'b.
                value += c;
            } else if (m_position < m_sql.size() && m_sql[m_position] == quote) {
                value += quote;
                ++m_position;
            } else {
                return Make(TokenKind::String, start, std::move(value));
            }
        }
        return Make(TokenKind::Broken, start, "");
    }

    std::string_view Spelling(std::size_t start) const { return m_sql.substr(start, m_position - start); }

    Token Make(TokenKind kind, std::size_t start, std::string text) const {
        return Token{kind, std::move(text), std::string(Spelling(start))};
    }

    std::string_view m_sql;
    std::size_t m_position = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sql) {
    return Lexer(sql).Run();
}

}  // namespace vexlor::dao::sql
