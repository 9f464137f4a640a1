#include <filesystem>

#include "app/chosen_report_path.h"

std::string ReportPathForChosenDatabase(const std::string& databasePath) {
    return std::filesystem::path(databasePath).replace_extension(".txt").string();
}
