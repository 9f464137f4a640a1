/*
 * Creates a randomly named directory for a test and deletes it with its contents on destruction.
 * The constructor either leaves path_ naming a directory this object itself created or throws, so
 * the destructor removes nothing that was there before.
 */
#include "support/temporary_directory.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace test_support {

// A name no other directory has: creating the directory fails when one exists, so a taken name is tried again.
TemporaryDirectory::TemporaryDirectory() {
    std::random_device seed;
    std::mt19937_64 names(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("vexlor-test-" + std::to_string(names() % 1000000000000ULL));
        std::error_code error;
        // For a directory that already exists the call returns false without an error, which leads
        // to the next name; a real failure sets error and throws at once.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        if (error) {
            throw std::runtime_error("cannot create a temporary directory in " + base.string() + ": " +
                                     error.message());
        }
    }
    // Reached only when all 100 names were taken.
    throw std::runtime_error("cannot create a temporary directory in " + base.string());
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor,
    // which would end the program.
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::FilePath(const std::string& name) const {
    return (path_ / name).string();
}

}  // namespace test_support
