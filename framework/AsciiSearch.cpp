#include "framework/AsciiSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool MatchesAt(const char* at, std::string_view needle, bool ignoreCase) {
    if (!ignoreCase) {
        for (std::size_t k = 0; k < needle.size(); ++k)
            if (at[k] != needle[k]) return false;
        return true;
    }
    for (std::size_t k = 0; k < needle.size(); ++k)
        if (AsciiUpper(at[k]) != needle[k]) return false;
    return true;
}

// The first start in [from, to - needle size] where the needle matches.
// A start is a candidate when its first two bytes and the bytes under the
// needle's last two match the needle's (in the sixteen-at-a-time loop; the
// tail tests the first two); with ignoreCase an upper-case letter
// of the needle also admits its lower-case form (byte | 0x20), every other
// byte only itself. Every real match is a candidate, and each candidate is
// compared in full.
std::size_t FindIn(std::string_view text, std::string_view needle, std::size_t from, std::size_t to,
                   bool ignoreCase) {
    const std::size_t n = needle.size();
    if (n == 0 || to > text.size() || from > to || n > to - from) return npos;
    const char* const base = text.data();
    const std::size_t last = to - n;  // the last possible start
    if (n == 1) {
        for (std::size_t p = from; p <= last; ++p)
            if (MatchesAt(base + p, needle, ignoreCase)) return p;
        return npos;
    }
    const auto foldOf = [ignoreCase](char c) -> unsigned char {
        return ignoreCase && c >= 'A' && c <= 'Z' ? 0x20 : 0;
    };
    const auto wantOf = [&foldOf](char c) -> unsigned char {
        return static_cast<unsigned char>(c) | foldOf(c);
    };
    const unsigned char fold0 = foldOf(needle[0]), fold1 = foldOf(needle[1]), foldN = foldOf(needle[n - 1]);
    const unsigned char want0 = wantOf(needle[0]), want1 = wantOf(needle[1]), wantN = wantOf(needle[n - 1]);
    std::size_t p = from;
#if defined(__SSE2__)
    const __m128i f0 = _mm_set1_epi8(static_cast<char>(fold0)), w0 = _mm_set1_epi8(static_cast<char>(want0));
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(fold1)), w1 = _mm_set1_epi8(static_cast<char>(want1));
    const __m128i fN = _mm_set1_epi8(static_cast<char>(foldN)), wN = _mm_set1_epi8(static_cast<char>(wantN));
    // The byte before the last as well: markup needles share their first
    // two bytes ("</") and often their last (">").
    const __m128i fY = _mm_set1_epi8(static_cast<char>(foldOf(needle[n - 2])));
    const __m128i wY = _mm_set1_epi8(static_cast<char>(wantOf(needle[n - 2])));
    // Starts p .. p + 15 read bytes p .. p + 15 + n - 1, all inside [from, to).
    while (p + n + 15 <= to) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + 1));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + n - 2));
        const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + n - 1));
        const __m128i hit = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, f0), w0), _mm_cmpeq_epi8(_mm_or_si128(b, f1), w1)),
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(y, fY), wY), _mm_cmpeq_epi8(_mm_or_si128(z, fN), wN)));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        while (mask != 0) {
            const std::size_t q = p + static_cast<std::size_t>(__builtin_ctz(mask));
            if (MatchesAt(base + q, needle, ignoreCase)) return q;
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p <= last; ++p) {
        if ((static_cast<unsigned char>(base[p]) | fold0) == want0 &&
            (static_cast<unsigned char>(base[p + 1]) | fold1) == want1 &&
            MatchesAt(base + p, needle, ignoreCase))
            return p;
    }
    return npos;
}

}  // namespace

std::size_t FindNoCase(std::string_view text, std::string_view upperNeedle, std::size_t from) {
    if (from > text.size()) return npos;
    return FindIn(text, upperNeedle, from, text.size(), true);
}

std::size_t FindExact(std::string_view text, std::string_view needle, std::size_t from,
                      std::size_t to) {
    return FindIn(text, needle, from, to, false);
}

}  // namespace framework
