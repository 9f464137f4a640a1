#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A fresh, empty directory under the system's temporary folder, removed with everything in it
// when the object goes out of scope.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file inside the directory (the file itself is not created).
    std::string FilePath(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace test_support
