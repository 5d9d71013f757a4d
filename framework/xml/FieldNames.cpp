#include "framework/xml/FieldNames.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "framework/xml/TagNameBytes.h"
#include "rtl/Exceptions.h"

namespace framework {

namespace {

using namespace tag_bytes;

// A key's hash: the top bits of one multiplication (the table takes the
// low bits of the result, so the product is shifted down first).
std::size_t Hash(std::uint64_t word0, std::uint64_t word1, std::size_t size) {
    return static_cast<std::size_t>(((word0 ^ (word1 << 7) ^ size) * 0x9E3779B97F4A7C15ull) >> 40);
}

bool SameNoCase(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

#if defined(__SSE2__)
// Sixteen 0xFF bytes and sixteen zero bytes: the sixteen bytes at 16 - n
// keep the first n bytes of a word of sixteen.
alignas(32) constexpr unsigned char kKeepFirst[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
#endif

// The first sixteen bytes of the `size` bytes at `name`, zero-padded, in
// upper case; `room`: how many bytes at `name` may be read.
[[gnu::always_inline]] inline void HeadOf(const char* name, std::size_t size, std::size_t room, std::uint64_t& word0,
                                          std::uint64_t& word1) {
#if defined(__SSE2__)
    if (room >= 16) {
        // The sixteen bytes at once: those past the name cleared, then the
        // lower-case ASCII letters ('a' to 'z'; the bytes from 0x80 on
        // compare as negative) made upper case.
        const __m128i keep = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(kKeepFirst + 16 - std::min<std::size_t>(size, 16)));
        const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(name)), keep);
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
        const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
        word0 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(upper));
        word1 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(upper, upper)));
        return;
    }
#else
    if (room >= 16) {
        const Head16 head = HeadAt(name, size);
        word0 = AsciiUpperWord(head.word0);
        word1 = AsciiUpperWord(head.word1);
        return;
    }
#endif
    char bytes[16] = {};
    std::memcpy(bytes, name, std::min<std::size_t>(size, 16));
    word0 = AsciiUpperWord(Word(bytes));
    word1 = AsciiUpperWord(Word(bytes + 8));
}

// Whether the `size` bytes at `a` and at `b` are the same, `b` lying before
// `a` and `end` ending the text that holds both.
bool SameBytes(const char* a, const char* b, std::size_t size, const char* end) {
    if (size <= 16 && a + 16 <= end) return HeadAt(a, size) == HeadAt(b, size);
    return std::memcmp(a, b, size) == 0;
}

// Whether the `size` bytes at `at` (sixteen of which may be read) are the
// sixteen bytes word0, word1 with those past `size` cleared.
[[gnu::always_inline]] inline bool SameHead(const char* at, std::size_t size, std::uint64_t word0,
                                            std::uint64_t word1) {
#if defined(__SSE2__)
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeepFirst + 16 - size));
    const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), keep);
    const __m128i head = _mm_set_epi64x(static_cast<long long>(word1), static_cast<long long>(word0));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, head)) == 0xFFFF;
#else
    return HeadAt(at, size) == Head16{word0, word1};
#endif
}

// The first '<' in [p, groupEnd), sixteen bytes at a time where the text
// allows; nullptr when none.
[[gnu::always_inline]] inline const char* NextOpening(const char* p, const char* groupEnd, const char* textEnd) {
    // Most tags follow another (the canonical text keeps no blanks between
    // them).
    if (p < groupEnd && *p == '<') return p;
#if defined(__SSE2__)
    const __m128i opening = _mm_set1_epi8('<');
    while (p < groupEnd && p + 16 <= textEnd) {
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), opening)));
        if (mask != 0) {
            p += __builtin_ctz(mask);
            return p < groupEnd ? p : nullptr;
        }
        p += 16;
    }
#endif
    while (p < groupEnd && *p != '<') ++p;
    return p < groupEnd ? p : nullptr;
}

}  // namespace

TFieldNames::TFieldNames(const std::vector<std::string_view>& names) {
    if (names.size() > kMost) throw rtl::Exception("Campos demais numa tabela de campos.");
    static std::atomic<std::uint64_t> serials{0};
    serial_ = ++serials;
    std::size_t slots = 16;
    while (slots < names.size() * 4) slots *= 2;
    slots_.resize(slots);
    mask_ = slots - 1;
    for (const std::string_view name : names) {
        if (name.empty() || name[0] == '/' || static_cast<unsigned char>(name.front()) <= ' ' ||
            static_cast<unsigned char>(name.back()) <= ' ')
            plain_ = false;
        for (const char c : name)
            if (EndsName(c)) plain_ = false;
        std::uint64_t word0, word1;
        HeadOf(name.data(), name.size(), name.size(), word0, word1);
        std::size_t i = Hash(word0, word1, name.size()) & mask_;
        for (;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.key == kNone) {
                slot = Slot{word0, word1, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(keys_++),
                            name};
                keySizes_.push_back(name.size());
                break;
            }
            if (slot.word0 == word0 && slot.word1 == word1 && slot.size == name.size() &&
                SameNoCase(slot.spelling.data(), name.data(), name.size()))
                break;
        }
        names_.push_back(Entry{name, slots_[i].key});
    }
}

[[gnu::always_inline]] inline std::uint32_t TFieldNames::KeyOf(const char* name, std::size_t size,
                                                                std::size_t room) const {
    std::uint64_t word0, word1;
    HeadOf(name, size, room, word0, word1);
    const Slot* const slots = slots_.data();
    for (std::size_t i = Hash(word0, word1, size) & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots[i];
        if (slot.key == kNone) return kNone;
        if (slot.word0 == word0 && slot.word1 == word1 && slot.size == size &&
            (size <= 16 || SameNoCase(slot.spelling.data() + 16, name + 16, size - 16)))
            return slot.key;
    }
}

void TFieldNames::Find(std::string_view text, std::size_t begin, std::size_t end, std::uint32_t* positions,
                       TShape* shape) const {
    std::fill(positions, positions + 2 * keys_, kNone);
    const char* const base = text.data();
    const char* const textEnd = base + text.size();
    const char* const groupEnd = base + end;
    // The tags of the group the shape last saw (none when it saw another
    // list's), and how many of this group's have been met.
    if (shape != nullptr && shape->names_ != serial_) {
        shape->names_ = serial_;
        shape->count_ = 0;
        shape->known_ = false;
    }
    const std::size_t expected = shape != nullptr ? shape->count_ : 0;
    TShape::Piece* pieces = shape != nullptr ? shape->pieces_.data() : nullptr;
    std::size_t met = 0;
    // The start tag met last and its key: its end tag, which most often
    // follows its value ("<vBC>9.06</vBC>"), is known by comparing its bytes,
    // without looking for where its name ends or for its key. (Any start
    // tag's name and key would do: the answer is the same, only slower.)
    const char* lastName = nullptr;
    std::size_t lastSize = 0;
    std::uint32_t lastKey = kNone;
    // Once every key's start and end tags are known, the tags that follow
    // change no answer (a transport unit's own fields come before its cargo
    // units): the pass ends. The positions the tags looked up find are
    // counted down (a count that never falls below the positions truly
    // unknown, since the tags known by the shape are not counted); the
    // shape says when the group it saw was known whole at its last tag, as
    // this group is when all those tags were the same.
    std::size_t unknown = 2 * keys_;
    bool known = false;     // every position found
    bool diverged = false;  // a tag not the shape's met
    const char* p = base + begin;
    for (;;) {
        p = NextOpening(p, groupEnd, textEnd);
        if (p == nullptr || p + 1 >= groupEnd) break;  // no tag ends inside the group after p
        if (met < expected && p + 17 <= textEnd) {
            // The same bytes as the tag the last group held here, its '>'
            // included: the same name, ending there, and the same key.
            const TShape::Piece& piece = pieces[met];
            if (piece.size != 0 && p + piece.size < groupEnd && SameHead(p + 1, piece.size, piece.word0, piece.word1)) {
                if (piece.position != kNone && positions[piece.position] == kNone)
                    positions[piece.position] = static_cast<std::uint32_t>(p - base - begin);
                ++met;
                p += piece.size + 1;
                continue;
            }
        }
        if (met == expected && expected != 0 && !diverged && shape->known_) {
            known = true;
            break;
        }
        diverged = true;
        const bool closing = p[1] == '/';
        const char* q;  // the tag's '>'
        std::uint32_t key;
        if (closing && lastSize > 0 && p + 2 + lastSize < groupEnd && p[2 + lastSize] == '>' &&
            SameBytes(p + 2, lastName, lastSize, textEnd)) {
            q = p + 2 + lastSize;
            key = lastKey;
        } else {
            // The name runs to the first character that ends a name, also
            // past the group (a tag that does not end inside it does not
            // count).
            q = textEnd;
#if defined(__SSE2__)
            if (p + 17 <= textEnd) {
                if (const unsigned mask = NameEnds(p + 1)) q = p + 1 + __builtin_ctz(mask);
            }
#endif
            if (q == textEnd) {
                q = p + 1;
                while (q < textEnd && !EndsName(*q)) ++q;
            }
            if (q >= groupEnd) break;
            if (*q != '>') {
                p = q;  // '<': the next piece begins there; a blank or ':' ends a tag that is no field's
                continue;
            }
            const char* const name = p + 1 + (closing ? 1 : 0);
            const std::size_t nameSize = static_cast<std::size_t>(q - name);
            if (nameSize == 0) {
                p = q + 1;
                continue;
            }
            key = KeyOf(name, nameSize, static_cast<std::size_t>(textEnd - name));
            if (!closing) {
                lastName = name;
                lastSize = nameSize;
                lastKey = key;
            }
        }
        const std::uint32_t position = key == kNone ? kNone : 2 * key + (closing ? 1 : 0);
        if (position != kNone && positions[position] == kNone) {
            positions[position] = static_cast<std::uint32_t>(p - base - begin);
            known = --unknown == 0;
        }
        if (shape != nullptr && met < TShape::kMostPieces) {
            if (shape->pieces_.size() <= met) {
                shape->pieces_.resize(met + 1);
                pieces = shape->pieces_.data();
            }
            TShape::Piece& piece = pieces[met];
            const std::size_t size = static_cast<std::size_t>(q - p);
            piece = TShape::Piece{};
            if (size <= 16 && p + 17 <= textEnd) {
                piece.word0 = Low(Word(p + 1), size);
                piece.word1 = size > 8 ? Low(Word(p + 9), size - 8) : 0;
                piece.size = static_cast<std::uint32_t>(size);
                piece.position = position;
            }
        }
        ++met;
        if (known) break;
        p = q + 1;
    }
    if (shape != nullptr) {
        // Known whole at its last piece: found so, or the shape's own tags
        // met again to the end of the group.
        if (!diverged && met == expected && shape->known_) known = true;
        shape->known_ = known && met <= TShape::kMostPieces;
        shape->count_ = std::min(met, TShape::kMostPieces);
    }
}

}  // namespace framework
