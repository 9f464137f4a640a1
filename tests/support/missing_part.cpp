/*
 * Detects continuous integration by CI being set, even to nothing.
 */
#include "support/missing_part.h"

#include <cstdlib>

namespace test_support {

bool InContinuousIntegration() {
    return std::getenv("CI") != nullptr;
}

}  // namespace test_support
