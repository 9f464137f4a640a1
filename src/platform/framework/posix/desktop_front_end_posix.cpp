#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/framework/desktop_front_end.h"
#include "platform/framework/desktop_module.h"
#include "platform/framework/loaded_module.h"

namespace vexlor::framework {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "vexlor-desktop.so";

// The module next to the program (the build tree), else in the installed layout's private folder
// (VEXLOR_MODULE_FOLDER, relative to the program's prefix).
fs::path ModulePath() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        throw ModuleLoadError("the program's own path cannot be read: " + error.message());
    }
    fs::path beside = program.parent_path() / kModuleName;
    if (fs::exists(beside, error)) {
        return beside;
    }
    return program.parent_path().parent_path() / VEXLOR_MODULE_FOLDER / kModuleName;
}

}  // namespace

std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(const FrontEndSettings& settings) {
    const LoadedModule module(ModulePath().string());
    const auto create = reinterpret_cast<DesktopFrontEndFactory*>(module.Symbol(kDesktopFrontEndFactory));
    return std::unique_ptr<FrontEnd>(create(&settings));
}

}  // namespace vexlor::framework
