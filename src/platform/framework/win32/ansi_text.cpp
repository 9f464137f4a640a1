/*
 * Converts texts between UTF-16 and single-byte or UTF-8 code pages. The public functions choose a
 * code page and pass through ToCodePage or FromCodePage, which call the system twice, once to
 * measure and once to fill. Loss is tracked through a flag that AnsiFromWide turns into no result
 * and the others ignore.
 */
#include "platform/framework/win32/ansi_text.h"

#include <windows.h>

namespace vexlor::framework {

namespace {

// The system calls take int lengths; passing them explicitly lets views without a terminating null
// be converted.
int Length(std::size_t size) {
    return static_cast<int>(size);
}

// UTF-8 takes neither flags nor a default character: it holds every character.
std::string ToCodePage(UINT codePage, std::wstring_view text, bool& lossy) {
    // The system treats a length of 0 as an error, so empty text is answered here. It leaves lossy
    // untouched, which is why callers set it to false first.
    if (text.empty()) {
        return {};
    }
    const bool utf8 = codePage == CP_UTF8;
    // Without this flag a character the code page lacks could turn into a lookalike without being
    // reported as replaced.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    // For UTF-8 the system call fails if this pointer is not null.
    BOOL* const defaultUsed = utf8 ? nullptr : &usedDefault;
    const int bytes =
        WideCharToMultiByte(codePage, flags, text.data(), Length(text.size()), nullptr, 0, nullptr, defaultUsed);
    std::string result(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(codePage, flags, text.data(), Length(text.size()), result.data(), bytes, nullptr,
                            defaultUsed);
    }
    // A failed conversion counts as loss too, so its empty result is not mistaken for a good one.
    lossy = bytes <= 0 || usedDefault != FALSE;
    return result;
}

std::wstring FromCodePage(UINT codePage, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // With no flags set, invalid bytes do not make the conversion fail.
    const int characters = MultiByteToWideChar(codePage, 0, text.data(), Length(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(characters > 0 ? characters : 0), L'\0');
    if (characters > 0) {
        MultiByteToWideChar(codePage, 0, text.data(), Length(text.size()), result.data(), characters);
    }
    return result;
}

std::string ToAnsi(std::wstring_view text, bool& lossy) {
    return ToCodePage(CP_ACP, text, lossy);
}

// Standard error is a file or a pipe (not a console, not missing as for a program started from Explorer).
bool StandardErrorIsRedirected() {
    // A missing handle has neither of these types and so gives false.
    const DWORD type = GetFileType(GetStdHandle(STD_ERROR_HANDLE));
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view text) {
    return FromCodePage(CP_ACP, text);
}

std::wstring WideFromUtf8(std::string_view text) {
    return FromCodePage(CP_UTF8, text);
}

std::string Utf8FromWide(std::wstring_view text) {
    bool lossy = false;
    return ToCodePage(CP_UTF8, text, lossy);
}

std::optional<std::string> AnsiFromWide(std::wstring_view text) {
    bool lossy = false;
    std::string result = ToAnsi(text, lossy);
    if (lossy) {
        return std::nullopt;
    }
    return result;
}

std::string AnsiFromWideLossy(std::wstring_view text) {
    bool lossy = false;
    return ToAnsi(text, lossy);
}

std::string ConsoleTextFromWide(std::wstring_view text) {
    const UINT console = GetConsoleOutputCP();
    // GetConsoleOutputCP gives 0 when the program has no console, and only then does the kind of
    // standard error decide.
    const UINT codePage = console != 0 ? console : StandardErrorIsRedirected() ? CP_UTF8 : CP_ACP;
    bool lossy = false;
    return ToCodePage(codePage, text, lossy);
}

}  // namespace vexlor::framework
