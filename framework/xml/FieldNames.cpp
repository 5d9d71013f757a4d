#include "framework/xml/FieldNames.h"

#include <algorithm>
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
// upper case, and as spelt (`spelt`); `room`: how many bytes at `name` may
// be read.
[[gnu::always_inline]] inline void HeadOf(const char* name, std::size_t size, std::size_t room, std::uint64_t& word0,
                                          std::uint64_t& word1, Head16& spelt) {
#if defined(__SSE2__)
    if (room >= 16) {
        // The sixteen bytes at once: those past the name cleared, then the
        // lower-case ASCII letters ('a' to 'z'; the bytes from 0x80 on
        // compare as negative) made upper case.
        const __m128i keep = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(kKeepFirst + 16 - std::min<std::size_t>(size, 16)));
        const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(name)), keep);
        spelt.word0 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
        spelt.word1 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)));
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
        const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
        word0 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(upper));
        word1 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(upper, upper)));
        return;
    }
#else
    if (room >= 16) {
        spelt = HeadAt(name, size);
        word0 = AsciiUpperWord(spelt.word0);
        word1 = AsciiUpperWord(spelt.word1);
        return;
    }
#endif
    char bytes[16] = {};
    std::memcpy(bytes, name, std::min<std::size_t>(size, 16));
    spelt = HeadAt(bytes, size);
    word0 = AsciiUpperWord(spelt.word0);
    word1 = AsciiUpperWord(spelt.word1);
}

// Whether the `size` bytes at `a` and at `b` are the same, `b` lying before
// `a` and `end` ending the text that holds both.
bool SameBytes(const char* a, const char* b, std::size_t size, const char* end) {
    if (size <= 16 && a + 16 <= end) return HeadAt(a, size) == HeadAt(b, size);
    return std::memcmp(a, b, size) == 0;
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
        Head16 spelt;
        HeadOf(name.data(), name.size(), name.size(), word0, word1, spelt);
        const auto addKey = [&] {
            const auto key = static_cast<std::uint32_t>(keys_++);
            keySizes_.push_back(name.size());
            spellings_.push_back(name);
            spellingHeads_.push_back(spelt);
            nextSpelling_.push_back(kNone);
            return key;
        };
        std::uint32_t key = kNone;
        for (std::size_t i = Hash(word0, word1, name.size()) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.key == kNone) {
                key = addKey();
                slot = Slot{word0, word1, static_cast<std::uint32_t>(name.size()), key, name, spelt};
                break;
            }
            if (slot.word0 == word0 && slot.word1 == word1 && slot.size == name.size() &&
                SameNoCase(slot.spelling.data(), name.data(), name.size())) {
                // Spelt as one of the keys equal to it but for letter case, or
                // a key of its own after them.
                std::uint32_t last = slot.key;
                for (std::uint32_t k = slot.key; k != kNone; k = nextSpelling_[k]) {
                    if (spellings_[k] == name) key = k;
                    last = k;
                }
                if (key == kNone) {
                    key = addKey();
                    nextSpelling_[last] = key;
                    slot.variants = true;
                }
                break;
            }
        }
        names_.push_back(Entry{name, key});
    }
}

[[gnu::always_inline]] inline std::uint32_t TFieldNames::KeyOf(const char* name, std::size_t size, std::size_t room,
                                                                std::uint32_t& spelt, bool& variants) const {
    std::uint64_t word0, word1;
    Head16 head;
    HeadOf(name, size, room, word0, word1, head);
    const Slot* const slots = slots_.data();
    for (std::size_t i = Hash(word0, word1, size) & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots[i];
        if (slot.key == kNone) return kNone;
        if (slot.word0 == word0 && slot.word1 == word1 && slot.size == size &&
            (size <= 16 || SameNoCase(slot.spelling.data() + 16, name + 16, size - 16))) {
            variants = slot.variants;
            if (variants)
                spelt = SpeltAs(slot.key, name, size, head);
            else
                spelt = head == slot.spelt && (size <= 16 || std::memcmp(slot.spelling.data() + 16, name + 16, size - 16) == 0)
                            ? slot.key
                            : kNone;
            return slot.key;
        }
    }
}

[[gnu::always_inline]] inline std::uint32_t TFieldNames::SpeltAs(std::uint32_t first, const char* name,
                                                                  std::size_t size, const Head16& spelt) const {
    // (Every key of `first` has the name's size.)
    for (std::uint32_t k = first; k != kNone; k = nextSpelling_.data()[k])
        if (spelt == spellingHeads_.data()[k] &&
            (size <= 16 || std::memcmp(name + 16, spellings_.data()[k].data() + 16, size - 16) == 0))
            return k;
    return kNone;
}

void TFieldNames::Find(std::string_view text, std::size_t begin, std::size_t end,
                       std::uint32_t* positions) const {
    // By key: the first start and end tags spelt exactly (in `positions`)
    // and spelt otherwise (in `other`, set where the bit of the key is set
    // in otherStarts or otherEnds: most groups hold none).
    std::fill(positions, positions + 2 * keys_, kNone);
    std::uint32_t other[2 * kMost];
    std::uint64_t otherStarts = 0, otherEnds = 0;
    static_assert(kMost <= 64);
    const char* const base = text.data();
    const char* const textEnd = base + text.size();
    const char* const groupEnd = base + end;
    // The start tag met last, its first key and the key spelt as it: its end
    // tag, which most often follows its value ("<vBC>9.06</vBC>"), is known
    // by comparing its bytes, without looking for where its name ends or for
    // its keys. (Any start tag's name and keys would do: the answer is the
    // same, only slower.)
    const char* lastName = nullptr;
    std::size_t lastSize = 0;
    std::uint32_t lastKey = kNone, lastSpelt = kNone;
    bool lastVariants = false;
    // Once every key's start and end tags spelt exactly are known, the tags
    // that follow change no answer (a transport unit's own fields come
    // before its cargo units): the pass ends.
    std::size_t unknown = 2 * keys_;
    const char* p = base + begin;
    for (;;) {
        p = NextOpening(p, groupEnd, textEnd);
        if (p == nullptr || p + 1 >= groupEnd) break;  // no tag ends inside the group after p
        const bool closing = p[1] == '/';
        const char* q;  // the tag's '>'
        std::uint32_t key, spelt = kNone;
        bool variants = false;
        if (closing && lastSize > 0 && p + 2 + lastSize < groupEnd && p[2 + lastSize] == '>' &&
            SameBytes(p + 2, lastName, lastSize, textEnd)) {
            q = p + 2 + lastSize;
            key = lastKey;
            spelt = lastSpelt;
            variants = lastVariants;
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
            key = KeyOf(name, nameSize, static_cast<std::size_t>(textEnd - name), spelt, variants);
            if (!closing) {
                lastName = name;
                lastSize = nameSize;
                lastKey = key;
                lastSpelt = spelt;
                lastVariants = variants;
            }
        }
        if (key != kNone) {
            // The tag spelt as one key is that key's exact tag and another
            // spelling of the others.
            const auto at = static_cast<std::uint32_t>(p - base - begin);
            const std::size_t side = closing ? 1 : 0;
            bool done = false;
            const auto record = [&](std::uint32_t k) {
                if (k == spelt) {
                    std::uint32_t& position = positions[2 * k + side];
                    if (position == kNone) {
                        position = at;
                        done = --unknown == 0;
                    }
                } else if (std::uint64_t& met = closing ? otherEnds : otherStarts; (met >> k & 1) == 0) {
                    met |= std::uint64_t{1} << k;
                    other[2 * k + side] = at;
                }
            };
            if (!variants) {
                record(key);
            } else {
                for (std::uint32_t k = key; k != kNone; k = nextSpelling_.data()[k]) record(k);
            }
            if (done) break;
        }
        p = q + 1;
    }
    // A field spelt exactly wins; else the first start tag spelt otherwise,
    // and the first end tag in any letter case.
    for (std::uint64_t starts = otherStarts; starts != 0; starts &= starts - 1) {
        const auto k = static_cast<std::size_t>(__builtin_ctzll(starts));
        if (positions[2 * k] != kNone) continue;
        positions[2 * k] = other[2 * k];
        if (otherEnds >> k & 1) positions[2 * k + 1] = std::min(positions[2 * k + 1], other[2 * k + 1]);
    }
}

}  // namespace framework
