#pragma once

#include <gtest/gtest.h>

namespace test_support {

// Whether the tests run in continuous integration (the environment variable CI is set), where every real part
// (the real files of ../shared, Xvfb, PostgreSQL) must be there.
bool InContinuousIntegration();

}  // namespace test_support

// Ends the current test, fixture set-up or environment set-up when a real part it needs is missing: a failure
// in continuous integration, elsewhere a skip whose reason the summary shows. The reason is streamed, so it
// may be a chain of values ("no files at " << folder) and cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VEXLOR_REQUIRE_PART(available, reason)                                   \
    do {                                                                         \
        if (!(available)) {                                                      \
            if (::test_support::InContinuousIntegration()) {                     \
                GTEST_FAIL() << "missing in continuous integration: " << reason; \
            }                                                                    \
            GTEST_SKIP() << reason;                                              \
        }                                                                        \
    } while (false)
// NOLINTEND(bugprone-macro-parentheses)
