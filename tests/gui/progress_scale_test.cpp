/*
 * Checks the arithmetic that turns a progress range and position into a bar length and a filled
 * part, with no window involved. The table sets a range and a position on a fresh scale and
 * compares the fill. The last test changes the range after the position.
 */
#include "platform/desktop/wx/progress_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>

using namespace vexlor::desktop;

namespace {

using Range = std::pair<unsigned short, unsigned short>;

// length is the span of the range and filled the part of it that is covered: range 10 to 20 at
// position 15 gives 10 and 5.
struct ScaleCase {
    const char* name;
    std::optional<Range> range;  // none: the control's default
    int position;
    int length;
    int filled;
};

void PrintTo(const ScaleCase& given, std::ostream* out) {
    *out << given.name;
}

class ProgressScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ProgressScaleTest, FillsTheBarAsTheControlDoes) {
    const ScaleCase& given = GetParam();
    ProgressScale scale;
    if (given.range) {
        // The range goes first because setting it cuts a position that lies outside.
        scale.SetRange(given.range->first, given.range->second);
    }
    scale.SetPosition(given.position);
    const ProgressScale::Fill fill = scale.CurrentFill();
    EXPECT_EQ(fill.length, given.length);
    EXPECT_EQ(fill.filled, given.filled);
}

// 4464 is what 16 bits keep of 70000 (70000 - 65536). An empty or reversed range has length 1 and
// nothing filled, so the length is never zero in these cases.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressScaleTest,
                         testing::Values(ScaleCase{"DefaultRange", std::nullopt, 40, 100, 40},
                                         ScaleCase{"UpperBoundCutTo16Bits", Range{0, 4464}, 2000, 4464, 2000},
                                         ScaleCase{"PastTheRangeIsFull", Range{0, 4464}, 70000, 4464, 4464},
                                         ScaleCase{"BelowTheRangeIsEmpty", Range{10, 20}, 3, 10, 0},
                                         ScaleCase{"LowerBoundShiftsTheBar", Range{10, 20}, 15, 10, 5},
                                         ScaleCase{"FullSixteenBitRange", Range{0, 65535}, 65535, 65535, 65535},
                                         ScaleCase{"EmptyRange", Range{0, 0}, 0, 1, 0},
                                         ScaleCase{"ReversedRange", Range{20, 10}, 15, 1, 0}),
                         [](const testing::TestParamInfo<ScaleCase>& testCase) { return testCase.param.name; });

// Position 90 is cut to 50 by the narrower range, and widening the range again does not bring 90
// back.
TEST(ProgressScale, ANewRangeKeepsThePositionInside) {
    ProgressScale scale;
    scale.SetPosition(90);
    scale.SetRange(0, 50);
    EXPECT_EQ(scale.CurrentFill().filled, 50);
    scale.SetRange(0, 100);
    EXPECT_EQ(scale.CurrentFill().filled, 50) << "the position was cut to the old range";
}

}  // namespace
