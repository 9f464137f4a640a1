/*
 * Compares four searches for the end of a character run with plain loops that test one character
 * at a time. Each text goes through ExpectRunEndsAgree, which runs all four searches from the same
 * start, so a text built for one of them also checks the others. The texts vary run length, byte
 * value and starting position.
 */
#include "scanner/character_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "stepwise_cursor.h"
#include "support/scanner_test_support.h"

using namespace vexlor::scanner;

namespace {

// The run ends by their definitions, one character at a time.
template <typename InRun>
std::size_t StepwiseRunEnd(std::string_view text, std::size_t from, InRun inRun) {
    while (from < text.size() && inRun(text[from])) {
        ++from;
    }
    return from;
}

std::size_t StepwiseEndOfBlanks(std::string_view text, std::size_t from) {
    return StepwiseRunEnd(text, from, [](char ch) { return ch == ' ' || ch == '\t'; });
}

std::size_t StepwiseEndOfIdentifier(std::string_view text, std::size_t from) {
    return StepwiseRunEnd(text, from, IsAsciiIdentifierChar);
}

std::size_t StepwiseLineEnd(std::string_view text, std::size_t from) {
    return StepwiseRunEnd(text, from, [](char ch) { return ch != '\r' && ch != '\n'; });
}

std::size_t StepwiseQuoteOrLineEnd(std::string_view text, std::size_t from) {
    return StepwiseRunEnd(text, from, [](char ch) { return ch != '"' && ch != '\r' && ch != '\n'; });
}

// For "qq(" from 0 the blanks end at 0, the identifier at 2, and the line and quote searches at 3,
// the size, because neither finds its stop.
void ExpectRunEndsAgree(std::string_view text, std::size_t from) {
    EXPECT_EQ(FindEndOfBlanks(text, from), StepwiseEndOfBlanks(text, from)) << "blanks from " << from;
    EXPECT_EQ(FindEndOfIdentifier(text, from), StepwiseEndOfIdentifier(text, from)) << "identifier from " << from;
    EXPECT_EQ(FindLineEnd(text, from), StepwiseLineEnd(text, from)) << "line end from " << from;
    EXPECT_EQ(FindDelimiterOrLineEnd(text, from, '"'), StepwiseQuoteOrLineEnd(text, from)) << "quote from " << from;
}

TEST(CharacterRunsTest, EndsRunsAtEveryDistanceFromTheStart) {
    // Runs that end on, just before and just after the boundaries of 16 and 64 characters.
    for (const std::size_t runLength : {0, 1, 7, 15, 16, 17, 31, 32, 63, 64, 65, 100, 128, 129}) {
        for (const std::size_t tail : {0, 1, 20, 80}) {
            SCOPED_TRACE(::testing::Message() << "run " << runLength << ", tail " << tail);
            // A plus sign belongs to neither blanks nor identifiers and stops no line or quote
            // search, so the tail changes only how much text follows the run.
            const std::string after(tail, '+');
            ExpectRunEndsAgree(std::string(runLength, ' ') + "x" + after, 0);
            ExpectRunEndsAgree(std::string(runLength, 'q') + "(" + after, 0);
            ExpectRunEndsAgree(std::string(runLength, 'q') + "\r" + after, 0);
            ExpectRunEndsAgree(std::string(runLength, 'q') + "\n" + after, 0);
            ExpectRunEndsAgree(std::string(runLength, 'q') + "\"" + after, 0);
            ExpectRunEndsAgree(std::string(runLength, '\t'), 0);
        }
    }
}

TEST(CharacterRunsTest, ClassifiesEveryByteValue) {
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const char ch = static_cast<char>(value);
        // The byte stands first, in the middle of a block and beyond the first block.
        for (const std::size_t at : {0, 9, 40}) {
            std::string text(at, ' ');
            text += ch;
            text += std::string(70, ch == '_' ? 'a' : '_');
            ExpectRunEndsAgree(text, 0);
            // Here the byte follows an identifier run: the end is at + 1 if the byte is an
            // identifier character, otherwise at.
            std::string identifier(at, 'a');
            identifier += ch;
            identifier += std::string(70, ' ');
            ExpectRunEndsAgree(identifier, 0);
        }
        // Near the end of the text, where the characters are classified one by one.
        ExpectRunEndsAgree(std::string(" a") + ch + "_", 0);
        // From index 1 the identifier run meets the byte at index 2 and ends at 4 if the byte
        // belongs to the run, at 2 if not.
        ExpectRunEndsAgree(std::string(" a") + ch + "_", 1);
    }
}

TEST(CharacterRunsTest, AgreesWithTheDefinitionsOnRandomTexts) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = MakeRunText(random, {" \t", "aZ_9", "\r\n", "(=\"'", "\xE9\x80\xFF"});
        // Adding 1 lets the start fall on the very end and keeps the divisor above zero for an
        // empty text.
        const std::size_t from = random() % (text.size() + 1);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        ExpectRunEndsAgree(text, from);
    }
}

}  // namespace
