/*
 * Loads a shared library and looks up its symbols, turning loader failures into ModuleLoadError.
 */
#include <dlfcn.h>

#include "platform/framework/loaded_module.h"

namespace vexlor::framework {

namespace {

std::string LoaderError() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

// RTLD_NODELETE keeps the library mapped after dlclose, so addresses taken from it outlive this
// object.
LoadedModule::LoadedModule(const std::string& path)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (m_handle == nullptr) {
        throw ModuleLoadError(LoaderError());
    }
}

LoadedModule::~LoadedModule() {
    dlclose(m_handle);
}

void* LoadedModule::Symbol(const char* name) const {
    // Clears any older error, so that LoaderError tells of this lookup.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (address == nullptr) {
        throw ModuleLoadError(LoaderError());
    }
    return address;
}

}  // namespace vexlor::framework
