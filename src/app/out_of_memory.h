#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace vexlor::app {

// Running out of memory while the program reads something, named in the message main shows:
// "Out of memory while reading the script 'Main'."
class OutOfMemory : public std::runtime_error {
public:
    explicit OutOfMemory(const std::string& what) : std::runtime_error("Out of memory while reading " + what + ".") {}
};

// Runs read; a std::bad_alloc in it becomes OutOfMemory naming what was being read (what: "the script 'Main'").
template <typename Read>
decltype(auto) WhileReading(const std::string& what, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(what);
    }
}

}  // namespace vexlor::app
