// The Windows programs' own resources, read as Windows reads them: the subsystem in the image header,
// the version information, the manifest and the icon.
#include <windows.h>
// after windows.h
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program as Windows names it: the build's path on Wine's drive Z:, which maps the Unix root.
std::wstring WindowsPath(const std::string& unixPath) {
    // For example, "/build/vexlor.exe" becomes "Z:\build\vexlor.exe".
    std::wstring path = L"Z:";
    for (const char c : unixPath) {
        // Each byte is widened by itself with no decoding, so the build path has to be plain
        // ASCII.
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    }
    return path;
}

struct ProgramCase {
    const char* path;
    const wchar_t* fileName;
    WORD subsystem;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.path;
}

class ProgramResources : public ::testing::TestWithParam<ProgramCase> {
protected:
    std::wstring Program() const { return WindowsPath(GetParam().path); }

    // The text of a version string, empty when missing.
    std::wstring VersionString(const wchar_t* name) const {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(Program().c_str(), &ignored);
        std::vector<char> block(size);
        if (size == 0 || !GetFileVersionInfoW(Program().c_str(), 0, size, block.data())) {
            return {};
        }
        void* value = nullptr;
        UINT length = 0;
        // The key names the language and code page of the string table: 0409 is US English and
        // 04B0 is 1200, Unicode. Strings stored under another pair are not found.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) {
            return {};
        }
        // The value points into the block, so the text is copied into the returned string before
        // the block is freed.
        return static_cast<const wchar_t*>(value);
    }
};

TEST_P(ProgramResources, TheImageNamesItsSubsystem) {
    // This flag maps the file as an image without loading its imports or running its code, so the
    // handle is the address of the headers. A handle from LOAD_LIBRARY_AS_DATAFILE could not be
    // read this way.
    const HMODULE image = LoadLibraryExW(Program().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(image, nullptr);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(image) + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, GetParam().subsystem);
    FreeLibrary(image);
}

TEST_P(ProgramResources, HasVersionInformation) {
    EXPECT_EQ(VersionString(L"ProductName"), L"Vexlor");
    // The empty wide literal joins with the macro at compile time, so the macro must expand to a
    // string literal.
    EXPECT_EQ(VersionString(L"ProductVersion"), L"" VEXLOR_VERSION_W);
    EXPECT_EQ(VersionString(L"FileVersion"), L"" VEXLOR_VERSION_W);
    EXPECT_EQ(VersionString(L"OriginalFilename"), GetParam().fileName);
    EXPECT_FALSE(VersionString(L"FileDescription").empty());
}

TEST_P(ProgramResources, HasTheManifestAndTheIcon) {
    const HMODULE module = LoadLibraryExW(Program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Type 24 is RT_MANIFEST, and 1 is the identifier under which Windows looks for a program's
    // own manifest.
    const HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    // Resource data has no closing zero, so the length comes from SizeofResource.
    const std::string text(bytes, SizeofResource(module, manifest));
    for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "PerMonitorV2",
                             "<longPathAware", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "asInvoker"}) {
        // The parts are compared as plain text, so a change of spacing or attribute order in the
        // manifest also fails here.
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr) << "no icon group";
    // Type 14 above finds only the icon group; loading at 32 by 32 also proves that an image can
    // be made from it. The icon is not loaded as shared, so it has to be destroyed.
    const HANDLE icon = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr) {
        DestroyIcon(static_cast<HICON>(icon));
    }
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramResources,
    ::testing::Values(ProgramCase{VEXLOR_WINDOWED_PROGRAM, L"vexlor.exe", IMAGE_SUBSYSTEM_WINDOWS_GUI},
                      ProgramCase{VEXLOR_CONSOLE_PROGRAM_PATH, L"vexlor-console.exe", IMAGE_SUBSYSTEM_WINDOWS_CUI}));

}  // namespace
