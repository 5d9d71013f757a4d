#include "rtl/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace rtl {

namespace {

// 0x80..0x9F: the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at `pos`, advancing it; false when ill-formed.
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int extra;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (pos + extra >= s.size()) return false;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    pos += extra + 1;
    return true;
}

// How many bytes from `pos` on are ASCII (below 0x80), eight at a time:
// ASCII is the same in Windows-1252 and UTF-8, and most of a document.
size_t AsciiRun(std::string_view s, size_t pos) {
    size_t i = pos;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i - pos;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

char UnicodeToCp1252(char32_t cp, char substitute) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    return substitute;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    AppendAnsiToUtf8(out, ansi);
    return out;
}

void AppendAnsiToUtf8(std::string& out, std::string_view ansi) {
    out.reserve(out.size() + ansi.size() + ansi.size() / 8);
    for (size_t pos = 0; pos < ansi.size();) {
        const size_t run = AsciiRun(ansi, pos);
        out.append(ansi.data() + pos, run);
        pos += run;
        if (pos < ansi.size()) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ansi[pos++])));
    }
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8, char substitute) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    char32_t cp;
    while (pos < utf8.size()) {
        const size_t run = AsciiRun(utf8, pos);
        out.append(utf8.data() + pos, run);
        pos += run;
        if (pos == utf8.size()) break;
        if (!NextCodePoint(utf8, pos, cp)) return std::nullopt;
        out += UnicodeToCp1252(cp, substitute);
    }
    return out;
}

bool NextUtf8CodePoint(std::string_view text, size_t& pos, char32_t& codePoint) {
    return NextCodePoint(text, pos, codePoint);
}

bool IsWellFormedUtf8(std::string_view text) {
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        pos += AsciiRun(text, pos);
        if (pos < text.size() && !NextCodePoint(text, pos, cp)) return false;
    }
    return true;
}

}  // namespace rtl
