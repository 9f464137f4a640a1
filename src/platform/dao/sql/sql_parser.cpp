/*
 * Parses by recursive descent over a token list made in full beforehand, with m_next as the only
 * cursor and no backtracking. Run picks the statement form, the clause methods fill one
 * SelectStatement, and the small Take and Expect helpers move the cursor. Before reading a clause,
 * the code points m_clause at that clause's error, so a mismatch found at any depth throws the
 * right one. The first error ends the parse.
 */
#include "platform/dao/sql/sql_parser.h"

#include <array>
#include <charconv>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/sql/sql_lexer.h"
#include "platform/dao/text/plain_text.h"

namespace vexlor::dao::sql {
namespace {

// Words that cannot stand as bare names; several belong to SQL the engine does not support.
constexpr std::array kReservedWords = {
    "ALTER", "AND",    "AS",    "ASC",    "BETWEEN",   "BY",    "CREATE", "DELETE", "DESC",       "DISTINCT",
    "DROP",  "FROM",   "GROUP", "HAVING", "IN",        "INNER", "INSERT", "INTO",   "IS",         "JOIN",
    "LEFT",  "LIKE",   "NOT",   "NULL",   "ON",        "OR",    "ORDER",  "OUTER",  "PARAMETERS", "PROCEDURE",
    "RIGHT", "SELECT", "SET",   "TOP",    "TRANSFORM", "UNION", "UPDATE", "VALUES", "WHERE",
};

// Only bare words are checked against the list, so [ORDER] still works as a name. COUNT and TEXT
// are not in it and can be bare names.
bool IsReserved(const std::string& word) {
    for (const char* reserved : kReservedWords) {
        if (SameAsciiLetters(word, reserved)) {
            return true;
        }
    }
    return false;
}

class Parser {
public:
    explicit Parser(std::string_view sql) : m_tokens(Tokenize(sql)) {}

    SelectStatement Run() {
        SelectStatement statement;
        m_clause = &errors::kInvalidStatement;
        if (TakeIfWord("PARAMETERS")) {
            ParseParameters(statement);
            // Without this reset, a wrong word after the PARAMETERS clause would be reported as an
            // error in that clause.
            m_clause = &errors::kInvalidStatement;
        }
        if (TakeIfWord("SELECT")) {
            // A lone table name is accepted only when no parameters were declared.
            ParseSelect(statement);
        } else if (statement.parameters.empty() && IsName()) {
            statement.tableNameOnly = true;
            statement.table = TakeName();
        } else {
            Fail();
        }
        if (IsSymbol(';')) {
            Take();
        }
        // ParseSelect returns only at a semicolon or the end, so after a SELECT this catches text
        // behind the semicolon. After a lone table name it catches any second token, such as B in
        // "A B".
        if (Peek().kind != TokenKind::End) {
            m_clause = &errors::kTextAfterStatement;
            Fail();
        }
        return statement;
    }

private:
    // The length in TEXT(50) must be a valid number but is not kept. The closing semicolon is
    // required here, unlike the one at the end of the statement.
    void ParseParameters(SelectStatement& statement) {
        m_clause = &errors::kParametersClauseError;
        do {
            statement.parameters.push_back(TakeName());
            ExpectWord("TEXT");
            if (IsSymbol('(')) {
                Take();
                TakeNumber();
                Expect(')');
            }
        } while (TakeIfSymbol(','));
        Expect(';');
    }

    void ParseSelect(SelectStatement& statement) {
        m_clause = &errors::kSelectClauseError;
        if (TakeIfSymbol('*')) {
            statement.selectAll = true;
        } else {
            do {
                statement.items.push_back(ParseSelectItem());
            } while (TakeIfSymbol(','));
        }
        // FROM is still read under the SELECT clause's error, so "SELECT A B" fails at B as a
        // SELECT clause error.
        ExpectWord("FROM");
        m_clause = &errors::kFromClauseError;
        statement.table = TakeName();
        if (TakeIfWord("INNER")) {
            m_clause = &errors::kJoinSyntaxError;
            ExpectWord("JOIN");
            statement.joinedTable = TakeName();
            ExpectWord("ON");
            statement.joinConditions = ParseConditions();
        }
        if (TakeIfWord("WHERE")) {
            m_clause = &errors::kWhereClauseError;
            statement.where = ParseConditions();
        }
        if (TakeIfWord("ORDER")) {
            m_clause = &errors::kOrderByClauseError;
            ExpectWord("BY");
            do {
                statement.order.push_back(ParseOrderItem());
            } while (TakeIfSymbol(','));
        }
        // m_clause still names the last clause read. In "WHERE A = 1 OR B = 2" the conditions stop
        // at OR, which is then reported as a WHERE clause error; a second INNER JOIN is refused
        // here in the same way.
        if (!IsSymbol(';') && Peek().kind != TokenKind::End) {
            Fail();
        }
    }

    SelectItem ParseSelectItem() {
        SelectItem item;
        // The look at the following token keeps COUNT usable as a column name when no parenthesis
        // follows.
        if (IsWord("COUNT") && Peek(1).kind == TokenKind::Symbol && Peek(1).text == "(") {
            Take();
            Take();
            Expect('*');
            Expect(')');
            item.countAll = true;
        } else {
            item.value = ParseOperand();
        }
        if (TakeIfWord("AS")) {
            item.alias = TakeName();
        }
        return item;
    }

    OrderItem ParseOrderItem() {
        OrderItem item;
        item.column = ParseNameReference();
        // ASC only has to be consumed, since ascending is the default.
        if (TakeIfWord("ASC")) {
        } else if (TakeIfWord("DESC")) {
            item.descending = true;
        }
        return item;
    }

    std::vector<Comparison> ParseConditions() {
        std::vector<Comparison> conditions;
        ParseConditionList(conditions);
        return conditions;
    }

    // Parentheses are flattened: with AND as the only connective, grouping cannot change the
    // result. "(a = 1 AND b = 2) AND c = 3" appends three comparisons in written order. An opening
    // parenthesis always starts a group, so "(a) = 1" fails at the closing one.
    void ParseConditionList(std::vector<Comparison>& conditions) {
        do {
            if (TakeIfSymbol('(')) {
                ParseConditionList(conditions);
                Expect(')');
            } else {
                Comparison comparison;
                comparison.left = ParseOperand();
                Expect('=');
                comparison.right = ParseOperand();
                conditions.push_back(std::move(comparison));
            }
        } while (TakeIfWord("AND"));
    }

    Operand ParseOperand() {
        Operand operand;
        if (Peek().kind == TokenKind::String) {
            operand.kind = Operand::Kind::Text;
            operand.text = Take().text;
        } else if (Peek().kind == TokenKind::Number || IsSymbol('-')) {
            // The lexer delivers the minus sign as a separate Symbol, so blanks between it and the
            // digits are allowed.
            const bool negative = TakeIfSymbol('-');
            operand.kind = Operand::Kind::Number;
            operand.number = TakeNumber(negative);
        } else {
            operand.name = ParseNameReference();
        }
        return operand;
    }

    // The first name counts as the column until a dot shows it was the table. Only one dot is
    // taken; in A.B.C the second is left for the caller, which does not accept it.
    NameReference ParseNameReference() {
        NameReference reference;
        reference.name = TakeName();
        if (TakeIfSymbol('.')) {
            reference.table = std::move(reference.name);
            reference.name = TakeName();
        }
        return reference;
    }

    bool IsName() const {
        const Token& token = Peek();
        return (token.kind == TokenKind::Word && !IsReserved(token.text)) ||
               (token.kind == TokenKind::Bracket && !token.text.empty());
    }

    std::string TakeName() {
        if (!IsName()) {
            Fail();
        }
        return Take().text;
    }

    std::int32_t TakeNumber(bool negative = false) {
        if (Peek().kind != TokenKind::Number) {
            Fail();
        }
        // The sign is joined to the digits before conversion so that -2147483648 fits; 2147483648
        // alone is out of range and fails. The token is taken only after the checks, so the error
        // quotes the number itself.
        const std::string digits = (negative ? "-" : "") + Peek().text;
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc{} || end != digits.data() + digits.size()) {
            Fail();
        }
        Take();
        return value;
    }

    const Token& Peek(std::size_t ahead = 0) const {
        const std::size_t index = m_next + ahead;
        return index < m_tokens.size() ? m_tokens[index] : m_tokens.back();
    }

    // The cursor never passes the End token, so repeated calls at the end keep returning it. The
    // reference stays valid because m_tokens does not change after construction.
    const Token& Take() {
        const Token& token = Peek();
        if (m_next < m_tokens.size() - 1) {
            ++m_next;
        }
        return token;
    }

    // Requiring a Word token keeps [FROM] and 'FROM' from being read as keywords.
    bool IsWord(const char* keyword) const {
        return Peek().kind == TokenKind::Word && SameAsciiLetters(Peek().text, keyword);
    }

    bool IsSymbol(char symbol) const {
        return Peek().kind == TokenKind::Symbol && Peek().text.size() == 1 && Peek().text[0] == symbol;
    }

    bool TakeIfWord(const char* keyword) {
        if (!IsWord(keyword)) {
            return false;
        }
        Take();
        return true;
    }

    bool TakeIfSymbol(char symbol) {
        if (!IsSymbol(symbol)) {
            return false;
        }
        Take();
        return true;
    }

    void Expect(char symbol) {
        if (!TakeIfSymbol(symbol)) {
            Fail();
        }
    }

    void ExpectWord(const char* keyword) {
        if (!TakeIfWord(keyword)) {
            Fail();
        }
    }

    // Quotes the token at the cursor, so callers must fail before taking the offending token. At
    // the end of the text the spelling is empty.
    [[noreturn]] void Fail() const { throw errors::SyntaxError(*m_clause, Peek().spelling); }

    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
    const errors::ErrorEntry* m_clause = &errors::kInvalidStatement;  // the part being read, for its syntax error
};

}  // namespace

SelectStatement Parse(std::string_view sql) {
    return Parser(sql).Run();
}

}  // namespace vexlor::dao::sql
