#include "framework/AsciiSearch.h"

#include <cstring>

namespace framework {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first position in [from, last] whose byte is `upper` or `lower`.
const char* FindEither(const char* from, const char* last, char upper, char lower) {
    if (upper == lower) return static_cast<const char*>(std::memchr(from, upper, static_cast<std::size_t>(last - from + 1)));
    for (const char* p = from; p <= last; ++p)
        if (*p == upper || *p == lower) return p;
    return nullptr;
}

}  // namespace

std::size_t FindNoCase(std::string_view text, std::string_view upperNeedle, std::size_t from) {
    const std::size_t n = upperNeedle.size();
    if (n == 0 || from > text.size() || n > text.size() - from) return std::string_view::npos;
    const char first = upperNeedle[0];
    const char firstLower = AsciiLower(first);
    const char* const base = text.data();
    const char* const last = base + (text.size() - n);
    const char* p = base + from;
    while (p <= last) {
        p = FindEither(p, last, first, firstLower);
        if (!p) return std::string_view::npos;
        std::size_t k = 1;
        while (k < n && AsciiUpper(p[k]) == upperNeedle[k]) ++k;
        if (k == n) return static_cast<std::size_t>(p - base);
        ++p;
    }
    return std::string_view::npos;
}

}  // namespace framework
