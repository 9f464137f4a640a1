#include <shlobj.h>

#include <memory>

#include "app/chosen_report_path.h"
#include "platform/framework/win32/ansi_text.h"

namespace vexlor::app {

using framework::AnsiFromWide;

namespace {

// The name of the file at the end of a path, after its last backslash, slash or drive colon.
std::string FileNameOf(const std::string& path) {
    const std::string::size_type separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The user's Documents folder in the ANSI code page; empty when the system cannot give it so.
std::string DocumentsFolder() {
    PWSTR folder = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder);
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(folder, &CoTaskMemFree);
    if (FAILED(result) || folder == nullptr) {
        return {};
    }
    return AnsiFromWide(folder).value_or(std::string());
}

}  // namespace

// Without a Documents folder the report goes beside the database, as on Linux.
std::string ReportPathForChosenDatabase(const std::string& databasePath) {
    const std::string name = FileNameOf(databasePath);
    const std::string::size_type dot = name.find_last_of('.');
    const std::string report = (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".txt";
    const std::string documents = DocumentsFolder();
    if (documents.empty()) {
        return databasePath.substr(0, databasePath.size() - name.size()) + report;
    }
    return documents + "\\" + report;
}

}  // namespace vexlor::app
