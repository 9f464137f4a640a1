/*
 * Joins the version macros to the text around them while compiling, so each must expand to a
 * string literal; a bare number would not compile.
 */
#include "app/program_version.h"

namespace vexlor::app {

// The build names each version (src/app/CMakeLists.txt).
std::string VersionText() {
    return "Vexlor " VEXLOR_VERSION
           "\n"
           "mdbtools (libmdb) " VEXLOR_MDBTOOLS_VERSION
           "\n"
           "ODBC driver manager: " VEXLOR_ODBC_VERSION
           "\n"
           "desktop toolkit: " VEXLOR_TOOLKIT_VERSION "\n";
}

std::string ProgramVersion() {
    return VEXLOR_VERSION;
}

}  // namespace vexlor::app
