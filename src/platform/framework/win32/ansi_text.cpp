#include "platform/framework/win32/ansi_text.h"

#include <windows.h>

namespace {

int Length(std::size_t size) {
    return static_cast<int>(size);
}

std::string ToAnsi(std::wstring_view text, bool& lossy) {
    if (text.empty()) {
        return {};
    }
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), Length(text.size()), nullptr, 0,
                                          nullptr, &usedDefault);
    std::string result(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), Length(text.size()), result.data(), bytes,
                            nullptr, &usedDefault);
    }
    lossy = bytes <= 0 || usedDefault != FALSE;
    return result;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int characters = MultiByteToWideChar(CP_ACP, 0, text.data(), Length(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(characters > 0 ? characters : 0), L'\0');
    if (characters > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), Length(text.size()), result.data(), characters);
    }
    return result;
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
