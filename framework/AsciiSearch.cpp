#include "framework/AsciiSearch.h"

#include <algorithm>
#include <string>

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

// The bits a byte is or-ed with before it is compared with a needle's byte:
// with ignoreCase an upper-case letter of the needle also admits its
// lower-case form (byte | 0x20), every other byte only itself.
unsigned char FoldOf(char c, bool ignoreCase) { return ignoreCase && c >= 'A' && c <= 'Z' ? 0x20 : 0; }
unsigned char WantOf(char c, bool ignoreCase) { return static_cast<unsigned char>(c) | FoldOf(c, ignoreCase); }

#if defined(__SSE2__)
// Tests the starts from `p` sixteen at a time while all the bytes they read
// lie before `to`: a start is a candidate when its first two bytes match the
// needle's, and with kLastTwo the bytes under the needle's last two as well;
// each candidate is compared in full. The first match, in `found`; else
// false, with `p` at the first start not tested.
template <bool kLastTwo>
bool SixteenAtATime(const char* base, std::string_view needle, std::size_t& p, std::size_t to, bool ignoreCase,
                    std::size_t& found) {
    const std::size_t n = needle.size();
    const auto fold = [ignoreCase](char c) { return _mm_set1_epi8(static_cast<char>(FoldOf(c, ignoreCase))); };
    const auto want = [ignoreCase](char c) { return _mm_set1_epi8(static_cast<char>(WantOf(c, ignoreCase))); };
    const auto matches = [](__m128i bytes, __m128i f, __m128i w) { return _mm_cmpeq_epi8(_mm_or_si128(bytes, f), w); };
    const __m128i f0 = fold(needle[0]), w0 = want(needle[0]), f1 = fold(needle[1]), w1 = want(needle[1]);
    const __m128i fY = fold(needle[n - 2]), wY = want(needle[n - 2]), fN = fold(needle[n - 1]), wN = want(needle[n - 1]);
    // Starts p .. p + 15 read bytes p .. p + 15 + n - 1.
    for (; p + n + 15 <= to; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + 1));
        __m128i hit = _mm_and_si128(matches(a, f0, w0), matches(b, f1, w1));
        if constexpr (kLastTwo) {
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + n - 2));
            const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + n - 1));
            hit = _mm_and_si128(hit, _mm_and_si128(matches(y, fY, wY), matches(z, fN, wN)));
        }
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
            const std::size_t q = p + static_cast<std::size_t>(__builtin_ctz(mask));
            if (MatchesAt(base + q, needle, ignoreCase)) {
                found = q;
                return true;
            }
        }
    }
    return false;
}
#endif

// The first start in [from, to - needle size] where the needle matches.
// A start is a candidate when its first two bytes match the needle's (and,
// sixteen at a time, for most needles the bytes under its last two); every
// real match is a candidate, and each candidate is compared in full.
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
    std::size_t p = from;
#if defined(__SSE2__)
    // A start tag's needle ('<' and a letter) is rare enough on its first two
    // bytes that testing its last two costs more than the few candidates it
    // spares (a whole text searched for a signature that is not there).
    // Other needles, markup that shares its first two bytes ("</") and often
    // its last (">"), test all four.
    const bool startTag = needle[0] == '<' && static_cast<unsigned char>((needle[1] | 0x20) - 'a') <= 'z' - 'a';
    std::size_t found = npos;
    if (startTag ? SixteenAtATime<false>(base, needle, p, to, ignoreCase, found)
                 : SixteenAtATime<true>(base, needle, p, to, ignoreCase, found))
        return found;
#endif
    const unsigned char fold0 = FoldOf(needle[0], ignoreCase), want0 = WantOf(needle[0], ignoreCase);
    const unsigned char fold1 = FoldOf(needle[1], ignoreCase), want1 = WantOf(needle[1], ignoreCase);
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

void FindField(std::string_view text, std::string_view name, std::size_t from, std::size_t to,
               std::size_t& opening, std::size_t& closing) {
    opening = FindExact(text, "<" + std::string(name) + ">", from, to);
    if (opening != npos) {
        closing = FindExact(text, "</" + std::string(name) + ">", from, to);
        return;
    }
    std::string upper(name);
    for (char& c : upper) c = AsciiUpper(c);
    const std::string_view head = text.substr(0, std::min(to, text.size()));
    opening = FindNoCase(head, "<" + upper + ">", from);
    closing = opening == npos ? npos : FindNoCase(head, "</" + upper + ">", from);
}

}  // namespace framework
