#pragma once
// The bytes of a tag's name, as the searches for tags read them: which
// characters end a name (< > blank colon), ASCII letters in upper case one
// or eight at a time, and a name's bytes read eight at a time. Shared by
// the searches that read names themselves (framework/xml/FieldNames.h,
// framework/xml/TagIndex.cpp).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace framework::tag_bytes {

inline bool EndsName(char c) { return c == '<' || c == '>' || c == ' ' || c == ':'; }

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The word with its ASCII lower-case letters in upper case, eight at a time.
inline std::uint64_t AsciiUpperWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const std::uint64_t low7 = word & ~kHigh;
    const std::uint64_t atLeastA = low7 + kOnes * (0x80 - 'a');
    const std::uint64_t aboveZ = low7 + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t isLower = atLeastA & ~aboveZ & ~word & kHigh;
    return word - (isLower >> 2);
}

// Eight bytes as a little-endian word.
inline std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The first `size` bytes of a little-endian word.
inline std::uint64_t Low(std::uint64_t word, std::size_t size) {
    return size >= 8 ? word : word & ((std::uint64_t{1} << (8 * size)) - 1);
}

// The first `size` bytes of a name (sixteen at most; of a longer name, its
// first sixteen), read where sixteen bytes may be read, as two
// little-endian words, the bytes past `size` zero.
struct Head16 {
    std::uint64_t word0 = 0, word1 = 0;
    bool operator==(const Head16&) const = default;
};
inline Head16 HeadAt(const char* at, std::size_t size) {
    return {Low(Word(at), size), size > 8 ? Low(Word(at + 8), size - 8) : 0};
}

#if defined(__SSE2__)
// Sixteen bytes, read where sixteen bytes may be read.
inline __m128i Bytes16(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Which of the sixteen bytes end a name, one bit each.
inline unsigned NameEnds(__m128i bytes) {
    const __m128i ends = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(':'))));
    return static_cast<unsigned>(_mm_movemask_epi8(ends));
}
inline unsigned NameEnds(const char* at) { return NameEnds(Bytes16(at)); }

// The first `size` of the sixteen bytes (sixteen at most), the others zero:
// on a little-endian machine, the bytes of HeadAt's two words.
inline __m128i FirstBytes(__m128i bytes, std::size_t size) {
    // (Sixteen bytes of this row from its sixteenth less `size` on: `size`
    // ones, then zeros.)
    alignas(16) static constexpr unsigned char kOnesThenZeros[32] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return _mm_and_si128(bytes, Bytes16(reinterpret_cast<const char*>(kOnesThenZeros) + 16 - size));
}
#endif

}  // namespace framework::tag_bytes
