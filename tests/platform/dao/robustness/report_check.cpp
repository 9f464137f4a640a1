/*
 * Parses a scan report from top to bottom and compares its totals with the lines counted on the
 * way. CheckReport splits the bytes into lines and gives them to a ReportParser, whose methods all
 * advance one shared position, so they must be called in the order in which the report is laid
 * out. The first departure throws Malformed, which ends the parse and becomes the fault text of
 * the result.
 */
#include "report_check.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <regex>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace robustness {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kErrorRule = "-------------------------------------";
constexpr std::string_view kAbortedRule = "-------------------";
// In the order of the report, which is also the order in which Parse fills ReportTotals. The
// padding belongs to the label, so the rest of the line is exactly the number field.
constexpr std::array<std::string_view, 5> kTotalLabels = {
    "Total scripts scanned:              ", "Scripts with suspect Attaches:      ",
    "Mapped Attach IE4 statements found: ", "Raw Attach IE4 statements found:    ",
    "Suspect other statements found:     "};
constexpr std::string_view kAllClear =
    "The program found no Attach statements that need special attention for Internet Explorer 4.";
constexpr std::string_view kReview = "You should review and correct the indicated script statements.";
// Group 1 is the reason, group 2 the scripts scanned, group 3 the optional count after "of". "The
// scan stopped after a database error: 7 of 12 scripts were scanned. ..." gives "after a database
// error", 7 and 12.
const std::regex kStopped(
    "The scan stopped (after [a-z ]+): ([0-9]+)(?: of ([0-9]+))? scripts? (?:was|were) scanned\\. "
    "Scripts that were not scanned may need attention\\.");

// Carries the fault text from any depth of the parser up to CheckReport, which catches it.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text shorter than the prefix simply compares unequal, because substr clamps the length.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The lines of the report without their CR LF; every line must have one.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    // The lines are views into the caller's buffer, which must outlive them. Empty input gives no
    // lines, and the parser then reports that the report ends early.
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(kLineEnd);
        if (end == std::string_view::npos) {
            throw Malformed("the last line has no CR LF");
        }
        const std::string_view line = bytes.substr(0, end);
        if (line.find('\n') != std::string_view::npos) {
            throw Malformed("a line feed without its carriage return");
        }
        lines.push_back(line);
        bytes.remove_prefix(end + kLineEnd.size());
    }
    return lines;
}

// A number printed with "%5ld": right-aligned in five columns, wider when it needs more.
bool ParseNumber(std::string_view text, long& value) {
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') {
        ++blanks;
    }
    const std::string_view digits = text.substr(blanks);
    // Below five characters, sign included, the field must be exactly five wide; from five on it
    // may have no blanks. So "   42" and "123456" pass, while "42" and " 12345" do not.
    if (digits.empty() || (digits.size() < 5 && text.size() != 5) || (digits.size() >= 5 && blanks != 0)) {
        return false;
    }
    std::size_t at = digits[0] == '-' ? 1 : 0;
    if (at == digits.size()) {
        return false;
    }
    value = 0;
    for (; at < digits.size(); ++at) {
        if (std::isdigit(static_cast<unsigned char>(digits[at])) == 0) {
            return false;
        }
        value = value * 10 + (digits[at] - '0');
    }
    if (digits[0] == '-') {
        value = -value;
    }
    return true;
}

// Reads forward only: Peek looks ahead to choose between optional parts, Next consumes a line, and
// Expect gives up on the first mismatch.
class ReportParser {
public:
    explicit ReportParser(std::vector<std::string_view> lines) : m_lines(std::move(lines)) {}

    ReportCheck Parse() {
        ReportCheck check;
        Expect(Next() == "Trelvo Database Scanner", "the title line");
        Expect(StartsWith(Next(), "Database: "), "the database line");
        Expect(StartsWith(Next(), "Date:     "), "the date line");
        long sections = 0;
        long unindented = 0;
        long indented = 0;
        // A section, a block and the totals all begin with an empty line, so the line after it
        // decides whether another section follows.
        while (Peek(1) != nullptr && StartsWith(*Peek(1), "Script '")) {
            Expect(Next().empty(), "an empty line before a script section");
            ReadScriptHeader();
            ++sections;
            bool any = false;
            // The empty line that ends a section is left unread, since it also opens whatever
            // comes next.
            while (Peek(0) != nullptr && !Peek(0)->empty()) {
                (IsIndentedFinding(Next()) ? indented : unindented) += 1;
                any = true;
            }
            Expect(any, "a finding line under its script");
        }
        // The title is the third line of the block, after an empty line and a rule, hence the look
        // two lines ahead.
        if (Peek(2) != nullptr && *Peek(2) == " Database Error:") {
            ReadErrorBlock();
            check.databaseError = true;
        }
        if (Peek(2) != nullptr && *Peek(2) == " Execution aborted ") {
            // The && operators run from left to right, so the four Next calls consume the lines in
            // order and stop at the first wrong one.
            Expect(
                Next().empty() && Next() == kAbortedRule && Next() == " Execution aborted " && Next() == kAbortedRule,
                "the aborted block");
            check.aborted = true;
        }
        Expect(Next().empty(), "an empty line before the totals");
        std::array<long, 5> totals{};
        for (std::size_t i = 0; i < totals.size(); ++i) {
            const std::string_view line = Next();
            // The label is compared first: a line shorter than its label would make substr throw.
            Expect(StartsWith(line, kTotalLabels[i]) && ParseNumber(line.substr(kTotalLabels[i].size()), totals[i]),
                   "total line " + std::to_string(i + 1));
        }
        check.totals = ReportTotals{totals[0], totals[1], totals[2], totals[3], totals[4]};
        Expect(Next().empty(), "an empty line before the verdict");
        const std::string_view last = Next();
        // Worked out before the cases below, so that a stopped scan's script count is checked
        // whichever case applies. An ordinary verdict gives an empty reason.
        const std::string reason = StopReason(last, check.totals.scanned);
        // When both blocks are present, the database error decides the closing line.
        if (check.databaseError) {
            Expect(reason == "after a database error", "the line that a database error stopped the scan");
        } else if (check.aborted) {
            Expect(reason == "after it was cancelled", "the line that the scan was cancelled");
        } else {
            Expect(last == (check.totals.withSuspect == 0 ? kAllClear : kReview) || reason == "after a request to quit",
                   "the verdict its totals select");
        }
        Expect(Peek(0) == nullptr, "nothing after the verdict");
        // For example, two sections with three unindented lines and one indented line need 2
        // scripts with suspect attaches, mapped + raw = 3 and others = 1.
        Expect(check.totals.withSuspect == sections, "scripts with suspect attaches = script sections");
        Expect(check.totals.mapped + check.totals.raw == unindented, "mapped + raw attaches = attach lines");
        Expect(check.totals.others == indented, "suspect others = indented lines");
        Expect(check.totals.scanned >= check.totals.withSuspect, "at least as many scripts scanned as reported");
        // Set last, so a result marked well formed has passed every check above.
        check.wellFormed = true;
        return check;
    }

private:
    const std::string_view* Peek(std::size_t ahead) const {
        return m_next + ahead < m_lines.size() ? &m_lines[m_next + ahead] : nullptr;
    }

    // Throwing at the end of the lines is also what ends the loops that search for a closing quote
    // or rule that never comes.
    std::string_view Next() {
        if (m_next >= m_lines.size()) {
            throw Malformed("the report ends early");
        }
        return m_lines[m_next++];
    }

    // The condition is evaluated before the call, so lines consumed inside it stay consumed.
    static void Expect(bool condition, const std::string& what) {
        if (!condition) {
            throw Malformed("expected " + what);
        }
    }

    // "Script '<name>'"; a name with line ends in it continues on the next lines.
    void ReadScriptHeader() {
        std::string_view line = Next();
        // "Script '" alone is 8 characters long and ends in the opening quote, so a name that
        // starts with a line end must not count as closed. The empty name, "Script ''", has 9.
        if (line.size() > 8 && line.back() == '\'') {
            return;
        }
        do {
            line = Next();
        } while (line.empty() || line.back() != '\'');
    }

    // A finding line: the line number, then one blank, or five for a suspect statement.
    static bool IsIndentedFinding(std::string_view line) {
        std::size_t at = 0;
        while (at < line.size() && line[at] == ' ') {
            ++at;
        }
        const std::size_t digits = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        long number = 0;
        // The leading blanks are passed along, because ParseNumber checks the column width as well
        // as the digits.
        Expect(at > digits && ParseNumber(line.substr(0, at), number) && number > 0, "a line number in a finding line");
        Expect(at < line.size() && line[at] == ' ', "a blank after the line number");
        // "   12 Attach" has its blank at index 5 and is unindented; "   12     ListBox" has four
        // more blanks from index 6 and is indented.
        return line.substr(at + 1, 4) == "    ";
    }

    // The reason a line gives for a stopped scan ("after a database error"); empty when the line says
    // nothing of the kind. The scripts it says were scanned must be the total.
    static std::string StopReason(std::string_view line, long scanned) {
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_match(line.begin(), line.end(), match, kStopped)) {
            return {};
        }
        Expect(std::stol(match[2].str()) == scanned, "as many scripts scanned as the total says");
        Expect(!match[3].matched || std::stol(match[3].str()) >= scanned, "no more scripts scanned than counted");
        return match[1].str();
    }

    void ReadErrorBlock() {
        Expect(Next().empty() && Next() == kErrorRule && Next() == " Database Error:", "the error block");
        Expect(StartsWith(Next(), "   scode =        0x"), "the scode line");
        Expect(StartsWith(Next(), "   nAfxDaoError = 0x"), "the nAfxDaoError line");
        // The three detail lines are optional as a group: once their heading is there, all of them
        // must follow.
        if (Peek(0) != nullptr && *Peek(0) == "   pErrorInfo:") {
            Next();
            Expect(StartsWith(Next(), "       lErrorCode =     0x"), "the lErrorCode line");
            Expect(StartsWith(Next(), "       strSource =      '"), "the strSource line");
            Expect(StartsWith(Next(), "       strDescription = '"), "the strDescription line");
        }
        while (Next() != kErrorRule) {
            // the rest of a description with line ends in it
        }
    }

    std::vector<std::string_view> m_lines;
    // Index of the first unread line; it only grows.
    std::size_t m_next = 0;
};

}  // namespace

// Faults in the report come back as a result, not as an exception. What was parsed before the
// fault is dropped, so the flags and totals then hold their defaults.
ReportCheck CheckReport(const std::string& bytes) {
    try {
        return ReportParser(SplitLines(bytes)).Parse();
    } catch (const Malformed& fault) {
        ReportCheck check;
        check.fault = fault.what();
        return check;
    }
}

}  // namespace robustness
