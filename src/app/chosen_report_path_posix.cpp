/*
 * Swaps the extension in place: /data/shop.mdb gives /data/shop.txt; without an extension .txt is
 * appended.
 */
#include <filesystem>

#include "app/chosen_report_path.h"

namespace vexlor::app {

std::string ReportPathForChosenDatabase(const std::string& databasePath) {
    return std::filesystem::path(databasePath).replace_extension(".txt").string();
}

}  // namespace vexlor::app
