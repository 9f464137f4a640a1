#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vexlor::dao {

// A text read from the database whose conversion into the engine's code page is left for later:
// convert gives the text, once, on any thread (it uses nothing of the engine but fixed tables).
struct DeferredText {
    std::size_t storedBytes = 0;           // the memory it holds until converted
    std::function<std::string()> convert;  // called once
};

}  // namespace vexlor::dao
