#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/jet/jet_file.h"
#include "platform/dao/jet/mdb_headers.h"
#include "platform/dao/text/code_page.h"

// What differs between the platforms' builds of libmdb, for mdb_library.cpp alone.
namespace vexlor::dao::jet {

// The library writes warnings to stderr (and debugging to stdout): while the object lives, both go
// to the null device.
class QuietOutput {
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    std::intptr_t m_savedOutput;
    std::intptr_t m_savedError;
};

// Makes the handle's column names come out in the code page, where the library converts them itself.
void UseCodePageForNames(MdbHandle& handle, const CodePage& codePage, const JetHeader& header);
// A column name as the library gives it, in that code page.
std::string ColumnNameInCodePage(const char* libraryName, const CodePage& codePage);

}  // namespace vexlor::dao::jet
