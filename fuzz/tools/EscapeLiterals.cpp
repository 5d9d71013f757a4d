// Copies a C++ source file with the non-ASCII characters of its narrow
// string and character literals written as octal escapes of their
// Windows-1252 bytes: "Não" becomes "N\343o". The normal build compiles
// literals as Windows-1252 with GCC's -fexec-charset=CP1252, which clang does
// not take; the fuzz build compiles these copies instead, which hold the same
// bytes in memory. Comments, raw strings and u8/u/U/L literals are copied as
// they stand. A character Windows-1252 lacks stops the copy with an error.
//
//   EscapeLiterals <source> <copy>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Windows-1252's characters 0x80..0x9F (0 where the code page has none).
constexpr char32_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

int Cp1252Of(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

bool IsIdentifier(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Copier {
    const std::string& s;
    std::string out;
    std::string file;
    size_t i = 0;
    int line = 1;

    [[noreturn]] void Fail(const std::string& what) {
        std::cerr << file << ":" << line << ": " << what << "\n";
        std::exit(1);
    }

    // The UTF-8 character at s[i], moving past it.
    char32_t NextCharacter() {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0) Fail("bytes that are not UTF-8 in a literal");
        char32_t c = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                Fail("bytes that are not UTF-8 in a literal");
            c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        return c;
    }

    // A narrow literal from its opening quote, its characters escaped.
    void Literal(char quote) {
        out += s[i++];
        while (i < s.size() && s[i] != quote) {
            if (s[i] == '\n') Fail("a literal that does not end on its line");
            if (s[i] == '\\') {
                out += s[i++];
                if (i < s.size()) out += s[i++];
                continue;
            }
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                out += s[i++];
                continue;
            }
            const int byte = Cp1252Of(NextCharacter());
            if (byte < 0) Fail("a character that Windows-1252 lacks");
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
        if (i < s.size()) out += s[i++];
    }

    // A literal copied as it stands, from its opening quote.
    void Verbatim(char quote) {
        out += s[i++];
        while (i < s.size() && s[i] != quote) {
            if (s[i] == '\\') out += s[i++];
            if (i < s.size()) out += s[i++];
        }
        if (i < s.size()) out += s[i++];
    }

    // A raw string from its opening quote: R"delimiter( ... )delimiter".
    void Raw() {
        const size_t open = s.find('(', i);
        if (open == std::string::npos) Fail("a raw string without its \"(\"");
        const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
        const size_t end = s.find(close, open);
        if (end == std::string::npos) Fail("a raw string without its end");
        out.append(s, i, end + close.size() - i);
        i = end + close.size();
    }

    // The prefix (u8, u, U, L, with or without R) that ends right before s[i].
    std::string PrefixBefore() const {
        size_t b = i;
        while (b > 0 && IsIdentifier(s[b - 1])) --b;
        return s.substr(b, i - b);
    }

    void Run() {
        while (i < s.size()) {
            const char c = s[i];
            if (c == '\n') ++line;
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                const size_t end = s.find('\n', i);
                const size_t stop = end == std::string::npos ? s.size() : end;
                out.append(s, i, stop - i);
                i = stop;
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                const size_t end = s.find("*/", i + 2);
                const size_t stop = end == std::string::npos ? s.size() : end + 2;
                for (size_t k = i; k < stop; ++k) line += s[k] == '\n';
                out.append(s, i, stop - i);
                i = stop;
            } else if (c == '"' || c == '\'') {
                const std::string prefix = PrefixBefore();
                const bool raw = !prefix.empty() && prefix.back() == 'R' && c == '"' &&
                                 (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR");
                if (raw) {
                    Raw();
                } else if (c == '\'' && !prefix.empty() && prefix != "u8" && prefix != "u" && prefix != "U" &&
                           prefix != "L") {
                    out += s[i++];  // a digit separator, as in 1'000
                } else if (prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L") {
                    Verbatim(c);
                } else {
                    Literal(c);
                }
            } else {
                out += s[i++];
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: EscapeLiterals <source> <copy>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Copier copier{source, {}, argv[1]};
    copier.Run();
    // Written only when it changed, so that an unchanged copy is not rebuilt.
    {
        std::ifstream old(argv[2], std::ios::binary);
        if (old && std::string((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>()) == copier.out)
            return 0;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << copier.out;
    return out ? 0 : 1;
}
