#pragma once

#include <stdexcept>
#include <string>

namespace vexlor::framework {

// A module that cannot be loaded, or lacks a symbol; what() gives the loader's reason.
class ModuleLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared module loaded at run time, its symbols bound at once. The code stays mapped for the life of
// the process (objects it made may outlive the handle); the handle is released with the object.
class LoadedModule {
public:
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // The address of an exported symbol; throws ModuleLoadError when the module has none by that name.
    void* Symbol(const char* name) const;

private:
    void* m_handle;
};

}  // namespace vexlor::framework
