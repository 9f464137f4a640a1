#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/framework/deferred_front_end.h"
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

std::unique_ptr<FrontEnd> MakeFrontEnd(const LoadedModule& module, const FrontEndSettings& settings) {
    const auto create = reinterpret_cast<DesktopFrontEndFactory*>(module.Symbol(kDesktopFrontEndFactory));
    return std::unique_ptr<FrontEnd>(create(&settings));
}

}  // namespace

std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(const FrontEndSettings& settings) {
    return MakeFrontEnd(LoadedModule(ModulePath().string()), settings);
}

// Starting the toolkit takes 6 to 20 ms, spent while the program's thread opens the database. The module
// is loaded here, not there: its libraries' initializers take the C library's conversion lock inside the
// loader's, and a conversion on the program's thread that loads its code page takes them the other way round.
std::unique_ptr<FrontEnd> StartDesktopFrontEnd(const FrontEndSettings& settings, DesktopFallback fallback) {
    std::shared_ptr<const LoadedModule> module;
    DesktopToolkitStarter* start = nullptr;
    try {
        module = std::make_shared<const LoadedModule>(ModulePath().string());
        start = reinterpret_cast<DesktopToolkitStarter*>(module->Symbol(kDesktopToolkitStarter));
    } catch (const ModuleLoadError&) {
        return fallback(std::current_exception());
    }
    return std::make_unique<DeferredFrontEnd>([start] { return start(); },
                                              [module, settings] { return MakeFrontEnd(*module, settings); },
                                              std::move(fallback));
}

}  // namespace vexlor::framework
