/*
 * Pins down how a ScriptCursor moves through a text it only views. GetNextChar is the basic step:
 * it folds a line-end pair into one line feed, counts the line and remembers the position before
 * the read as the mark, which PutBack can use once. The passing operations, such as SkipBlanks,
 * ReadUntil and SkipLine, are first checked by tables of stops and then compared with stepwise
 * versions. Copies and bookmarks must resume at the same place in the same text.
 */
#include "scanner/script_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "stepwise_cursor.h"
#include "support/scanner_test_support.h"

using namespace vexlor::scanner;

namespace {

static_assert(std::is_trivially_copyable_v<ScriptCursor>, "copying a cursor must stay cheap");
// The cursor keeps no copy of the text, so the string has to outlive it; refusing an rvalue string
// catches the plainest mistake at compile time.
static_assert(!std::is_constructible_v<ScriptCursor, std::string&&>, "a cursor must not view a temporary");

// The three values that tell where a cursor stands. The mark is the position before the last read,
// or -1 when there is nothing to put back.
struct CursorState {
    std::int32_t pos;
    std::int32_t mark;
    std::int32_t line;
    bool operator==(const CursorState&) const = default;
};

CursorState StateOf(const ScriptCursor& cursor) {
    return {cursor.GetPosition(), cursor.GetMark(), cursor.GetLineNumber()};
}

// GoogleTest finds this function by argument-dependent lookup and uses it to show the values of a
// failed comparison, so it must stay in the namespace of CursorState.
void PrintTo(const CursorState& state, std::ostream* out) {
    *out << "{pos " << state.pos << ", mark " << state.mark << ", line " << state.line << "}";
}

// One GetNextChar: what it returned and where the cursor stands afterwards.
struct Read {
    char ch;
    std::int32_t pos;
    std::int32_t line;
};

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<Read> reads;
};

TEST(ScriptCursorTest, FoldsEachLineEndFormIntoOneLineFeed) {
    // Only two different characters form a pair. In LF CR LF the first two fold into one line
    // feed, and the last is a line end of its own.
    const std::vector<ReadCase> cases = {
        {"CR LF", "A\r\nB", {{'A', 1, 1}, {'\n', 3, 2}, {'B', 4, 2}}},
        {"LF CR", "A\n\rB", {{'A', 1, 1}, {'\n', 3, 2}, {'B', 4, 2}}},
        {"LF", "A\nB", {{'A', 1, 1}, {'\n', 2, 2}, {'B', 3, 2}}},
        {"CR", "A\rB", {{'A', 1, 1}, {'\n', 2, 2}, {'B', 3, 2}}},
        {"CR CR is two", "A\r\rB", {{'A', 1, 1}, {'\n', 2, 2}, {'\n', 3, 3}, {'B', 4, 3}}},
        {"LF LF is two", "\n\n", {{'\n', 1, 2}, {'\n', 2, 3}}},
        {"CR LF CR LF is two", "\r\n\r\n", {{'\n', 2, 2}, {'\n', 4, 3}}},
        {"LF CR LF is a pair and a lone LF", "\n\r\n", {{'\n', 2, 2}, {'\n', 3, 3}}},
        {"CR LF CR is a pair and a lone CR", "\r\n\r", {{'\n', 2, 2}, {'\n', 3, 3}}},
        {"lone CR at the end", "A\r", {{'A', 1, 1}, {'\n', 2, 2}}},
        {"lone LF at the end", "A\n", {{'A', 1, 1}, {'\n', 2, 2}}},
        {"tab and high byte pass unchanged", "\t\xE9", {{'\t', 1, 1}, {'\xE9', 2, 1}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCursor cursor(c.text);
        for (const Read& expected : c.reads) {
            ASSERT_FALSE(cursor.IsAtEnd());
            const CursorState before = StateOf(cursor);
            EXPECT_EQ(cursor.GetNextChar(), expected.ch);
            EXPECT_EQ(cursor.GetMark(), before.pos);
            EXPECT_EQ(cursor.GetPosition(), expected.pos);
            EXPECT_EQ(cursor.GetLineNumber(), expected.line);

            ScriptCursor putBack = cursor;
            putBack.PutBack();
            EXPECT_EQ(putBack.GetPosition(), before.pos) << "put back after the read at " << before.pos;
            EXPECT_EQ(putBack.GetLineNumber(), before.line) << "put back after the read at " << before.pos;
        }
        EXPECT_TRUE(cursor.IsAtEnd());
    }
}

TEST(ScriptCursorTest, StartsOnLineOneBeforeAnyRead) {
    const std::string text = "abc";
    const ScriptCursor cursor(text);
    EXPECT_EQ(StateOf(cursor), (CursorState{0, -1, 1}));
    // Equal data pointers show that the cursor views the caller's string instead of a copy.
    EXPECT_EQ(cursor.GetText().data(), text.data());

    const ScriptCursor placeholder;
    EXPECT_TRUE(placeholder.IsAtEnd());
    EXPECT_EQ(StateOf(placeholder), (CursorState{0, -1, 1}));
}

TEST(ScriptCursorTest, RefusesReadAtEndAndPutBackWithoutRead) {
    ScriptCursor empty;
    EXPECT_THROW(empty.GetNextChar(), std::out_of_range);
    EXPECT_THROW(empty.PutBack(), std::logic_error);

    const std::string text = "x";
    ScriptCursor cursor(text);
    EXPECT_THROW(cursor.PutBack(), std::logic_error);
    cursor.GetNextChar();
    // The refused read must leave the mark alone, because the PutBack after it still has to return
    // to position 0.
    EXPECT_THROW(cursor.GetNextChar(), std::out_of_range);
    cursor.PutBack();
    EXPECT_THROW(cursor.PutBack(), std::logic_error) << "only one character of put-back";
    EXPECT_EQ(cursor.GetPosition(), 0);
}

TEST(ScriptCursorTest, PeeksAtTheStoredCharacterWithoutReadingIt) {
    const std::string text = "\r\nA";
    ScriptCursor cursor(text);
    EXPECT_EQ(cursor.PeekChar(), '\r') << "a line end is not folded";
    EXPECT_EQ(StateOf(cursor), (CursorState{0, -1, 1}));
    cursor.GetNextChar();
    EXPECT_EQ(cursor.PeekChar(), 'A');
    cursor.GetNextChar();
    EXPECT_THROW(static_cast<void>(cursor.PeekChar()), std::out_of_range);
}

TEST(ScriptCursorTest, BookmarksPlaceACursorWhereTheyWereTaken) {
    const std::string text = "ab\r\ncd\n\ref\rg";
    ScriptCursor walker(text);
    // The walk stops at each place single reads can reach, the end included, but not between the
    // CR and LF of a pair.
    while (true) {
        SCOPED_TRACE(::testing::Message() << "at " << walker.GetPosition());
        ScriptCursor placed(text, walker.GetBookmark());
        EXPECT_EQ(placed.GetPosition(), walker.GetPosition());
        EXPECT_EQ(placed.GetLineNumber(), walker.GetLineNumber());
        EXPECT_EQ(placed.GetMark(), -1) << "nothing to put back";
        EXPECT_THROW(placed.PutBack(), std::logic_error);
        ScriptCursor copy = walker;
        EXPECT_EQ(placed.ReadRestOfLine(), copy.ReadRestOfLine());
        EXPECT_EQ(placed.GetLineNumber(), copy.GetLineNumber());
        if (walker.IsAtEnd()) {
            break;
        }
        walker.GetNextChar();
    }

    const auto length = static_cast<std::int32_t>(text.size());
    // Positions from 0 to the length are valid, as the walk has shown for the end itself; -1,
    // length + 1 and a line number of 0 are refused.
    for (const ScriptCursor::Bookmark outside :
         {ScriptCursor::Bookmark{-1, 1}, ScriptCursor::Bookmark{length + 1, 1}, ScriptCursor::Bookmark{0, 0}}) {
        EXPECT_THROW(ScriptCursor(text, outside), std::out_of_range);
    }
}

TEST(ScriptCursorTest, CopiesShareTheTextAndMoveIndependently) {
    const std::string text = "ab\ncd";
    ScriptCursor original(text);
    original.GetNextChar();
    ScriptCursor copy = original;
    copy.SkipLine();
    copy.GetNextChar();

    EXPECT_EQ(StateOf(original), (CursorState{1, 0, 1}));
    EXPECT_EQ(StateOf(copy), (CursorState{4, 3, 2}));
    EXPECT_EQ(copy.GetText().data(), text.data());

    copy = original;
    EXPECT_EQ(StateOf(copy), StateOf(original));
}

// Shared by the tables for the reading and skipping operations; the SkipBlanks test does not look
// at expectedResult.
struct StopCase {
    const char* name;
    std::string text;
    std::string expectedResult;  // the identifier read, or the rest of the line for the line reads
    std::string expectedRest;    // the text in front of the cursor afterwards
    std::int32_t expectedLine;
};

std::string RestOf(const ScriptCursor& cursor) {
    return std::string(cursor.GetText().substr(static_cast<std::size_t>(cursor.GetPosition())));
}

TEST(ScriptCursorTest, ReadIdentifierStopsInFrontOfTheFirstOtherCharacter) {
    // A leading digit is accepted, so a caller that wants a proper name must check the first
    // character itself. When nothing matches, the result is empty and the cursor does not move.
    const std::vector<StopCase> cases = {
        {"parenthesis", "Abc_1(", "Abc_1", "(", 1},
        {"digit first", "2nd_try", "2nd_try", "", 1},
        {"underscore first", "_x y", "_x", " y", 1},
        {"line end", "EndIf\r\nNext", "EndIf", "\r\nNext", 1},
        {"no identifier", "(x", "", "(x", 1},
        {"byte above 127 ends it",
         "Stra\xDF"
         "e",
         "Stra",
         "\xDF"
         "e",
         1},
        {"at the end already", "", "", "", 1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCursor cursor(c.text);
        EXPECT_EQ(cursor.ReadIdentifier(), c.expectedResult);
        EXPECT_EQ(RestOf(cursor), c.expectedRest);
        EXPECT_EQ(cursor.GetLineNumber(), c.expectedLine);
    }
}

TEST(ScriptCursorTest, SkipBlanksPassesSpacesAndTabsOnly) {
    const std::vector<StopCase> cases = {
        {"space tab space", " \t x", "", "x", 1},         {"in front of a line end", "  \r\nx", "", "\r\nx", 1},
        {"in front of a lone CR", "\t\rx", "", "\rx", 1}, {"blanks to the end", " \t ", "", "", 1},
        {"nothing to skip", "x ", "", "x ", 1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCursor cursor(c.text);
        cursor.SkipBlanks();
        EXPECT_EQ(RestOf(cursor), c.expectedRest);
        EXPECT_EQ(cursor.GetLineNumber(), c.expectedLine);
    }
}

TEST(ScriptCursorTest, ReadUntilStopsInFrontOfTheDelimiterOrALineEnd) {
    // A line end stops the read as the delimiter does, and neither is passed. The next character
    // tells a caller which one it was, unless the text has ended.
    const std::vector<StopCase> cases = {
        {"delimiter", "Browser\" x", "Browser", "\" x", 1},
        {"delimiter first", "\"x", "", "\"x", 1},
        {"CR first", "Bro\r\nwser\"", "Bro", "\r\nwser\"", 1},
        {"LF first", "Bro\nwser\"", "Bro", "\nwser\"", 1},
        {"longer than a block", std::string(40, '~') + "\"", std::string(40, '~'), "\"", 1},
        {"to the end", "Browser", "Browser", "", 1},
        {"at the end already", "", "", "", 1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCursor cursor(c.text);
        EXPECT_EQ(cursor.ReadUntil('"'), c.expectedResult);
        EXPECT_EQ(RestOf(cursor), c.expectedRest);
        EXPECT_EQ(cursor.GetLineNumber(), c.expectedLine);
    }
}

// A run that reaches the end counts as a series of single reads, so its mark lies before its last
// character. Here PutBack takes the cursor from position 9 to 8, in front of r, and not back to
// the start of the word.
TEST(ScriptCursorTest, PutBackAfterARunThatEndsTheTextUndoesItsLastCharacter) {
    const std::string text = "x Browser";
    ScriptCursor cursor(text);
    cursor.GetNextChar();
    cursor.SkipBlanks();
    EXPECT_EQ(cursor.ReadUntil('"'), "Browser");
    ASSERT_TRUE(cursor.IsAtEnd());
    cursor.PutBack();
    EXPECT_EQ(RestOf(cursor), "r");
}

TEST(ScriptCursorTest, SkipLinePassesTheLineAndOneLineEnd) {
    // At most one line end is passed: in LF CR LF the pair goes and the lone LF stays. Without a
    // line end the line number keeps its value.
    const std::vector<StopCase> cases = {
        {"CR LF", "If x\r\nNext", "If x", "Next", 2},
        {"LF CR", "If x\n\rNext", "If x", "Next", 2},
        {"CR", "If x\rNext", "If x", "Next", 2},
        {"LF", "If x\nNext", "If x", "Next", 2},
        {"only one of two line ends", "a\r\r", "a", "\r", 2},
        {"pair then lone LF", "a\n\r\n", "a", "\n", 2},
        {"last line without line end", "End", "End", "", 1},
        {"empty line", "\r\nx", "", "x", 2},
        {"at the end already", "", "", "", 1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCursor skipping(c.text);
        skipping.SkipLine();
        EXPECT_EQ(RestOf(skipping), c.expectedRest);
        EXPECT_EQ(skipping.GetLineNumber(), c.expectedLine);

        ScriptCursor reading(c.text);
        EXPECT_EQ(reading.ReadRestOfLine(), c.expectedResult);
        EXPECT_EQ(StateOf(reading), StateOf(skipping));
    }
}

TEST(ScriptCursorTest, IdentifierAtLineEndThenSkipLineCountsTheLineEndOnce) {
    const std::string text = "EndIf\r\nNext";
    ScriptCursor cursor(text);
    EXPECT_EQ(cursor.ReadIdentifier(), "EndIf");
    // ReadIdentifier stops in front of the CR LF, so the line is counted by SkipLine alone.
    EXPECT_EQ(cursor.GetLineNumber(), 1);
    cursor.SkipLine();
    EXPECT_EQ(cursor.GetLineNumber(), 2);
    EXPECT_EQ(RestOf(cursor), "Next");
}

TEST(ScriptCursorTest, PassingOperationsEndWhereCharacterReadsWould) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = MakeRunText(random, {" \t", "aZ_9", "\r\n", "(\"'", "\xE9"});
        const std::size_t reads = random() % (text.size() + 1);
        ScriptCursor start(text);
        // One read may pass two characters, so the end can come before the drawn number of reads.
        for (std::size_t i = 0; i < reads && !start.IsAtEnd(); ++i) {
            start.GetNextChar();
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", from " << start.GetPosition());

        ScriptCursor fast = start;
        ScriptCursor stepwise = start;
        fast.SkipBlanks();
        StepwiseSkipBlanks(stepwise);
        EXPECT_EQ(StateOf(fast), StateOf(stepwise)) << "SkipBlanks";

        fast = stepwise = start;
        EXPECT_EQ(fast.ReadIdentifier(), StepwiseReadIdentifier(stepwise));
        // Comparing the mark as well makes sure that a PutBack after the operation has the same
        // effect for both.
        EXPECT_EQ(StateOf(fast), StateOf(stepwise)) << "ReadIdentifier";

        fast = stepwise = start;
        EXPECT_EQ(fast.ReadUntil('"'), StepwiseReadUntil(stepwise, '"'));
        EXPECT_EQ(StateOf(fast), StateOf(stepwise)) << "ReadUntil";

        fast = stepwise = start;
        fast.SkipLine();
        StepwiseSkipLine(stepwise);
        EXPECT_EQ(StateOf(fast), StateOf(stepwise)) << "SkipLine";
    }
}

}  // namespace
