#include "framework/xml/TagIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "framework/xml/TagNameBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The mark, in the build's list of pieces, of a start tag that begins a leaf.
constexpr unsigned kLeafMarkBit = 31;
constexpr std::uint32_t kLeafMark = std::uint32_t{1} << kLeafMarkBit;

// The small steps of every look-up, inlined into it (each look-up is a few
// dozen instructions, and calls would be a third of them).
// The searches themselves take every step of theirs inline.
#if defined(__GNUC__)
#define VX_TAG_INDEX_INLINE [[gnu::always_inline]] inline
#define VX_TAG_INDEX_INLINE_LAMBDA __attribute__((always_inline))
#define VX_TAG_INDEX_FLATTEN [[gnu::flatten]]
#else
#define VX_TAG_INDEX_INLINE inline
#define VX_TAG_INDEX_INLINE_LAMBDA
#define VX_TAG_INDEX_FLATTEN
#endif

// A name's bytes: what ends one ('<' no piece; '>', ' ' and ':' the
// delimiters), upper case, words of them.
using tag_bytes::AsciiUpper;
using tag_bytes::AsciiUpperWord;
using tag_bytes::EndsName;
#if defined(__SSE2__)
using tag_bytes::NameEnds;
#endif

// (In 32 bits, as the keys keep it: a table never has more places.)
VX_TAG_INDEX_INLINE std::uint32_t Hash(std::uint64_t head0, std::uint64_t head1, std::size_t size, char delimiter) {
    std::uint64_t h = head0 * 0x9E3779B97F4A7C15ull ^ head1 * 0xC2B2AE3D27D4EB4Full ^
                      (static_cast<std::uint64_t>(size) << 8 | static_cast<unsigned char>(delimiter));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

using tag_index::Head;

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t Load64(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

std::uint32_t Load32(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

VX_TAG_INDEX_INLINE Head HeadOf(std::string_view name) {
    const char* const d = name.data();
    const std::size_t n = name.size();
    Head head;
    if (kLittleEndian && n >= 4) {
        // Whole-word reads inside the name, overlapping where it is short.
        if (n >= 16) return Head{Load64(d), Load64(d + 8)};
        if (n >= 8) return Head{Load64(d), n == 8 ? 0 : Load64(d + n - 8) >> (8 * (16 - n))};
        head.word0 = Load32(d) | static_cast<std::uint64_t>(Load32(d + n - 4)) << (8 * (n - 4));
        return head;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 16); ++i)
        (i < 8 ? head.word0 : head.word1) |= static_cast<std::uint64_t>(static_cast<unsigned char>(d[i]))
                                             << (8 * (i % 8));
    return head;
}

// The head of the name of `size` bytes at `at`, read straight from the text,
// which has sixteen readable bytes there.
Head HeadWithin(const char* at, std::size_t size) {
    const tag_bytes::Head16 head = tag_bytes::HeadAt(at, size);
    return Head{head.word0, head.word1};
}

// Whether the name, its head given, holds none of the characters that end
// a name: its sixteen bytes compared at once when it has no more.
VX_TAG_INDEX_INLINE bool Indexable(std::string_view name, const Head& head) {
#if defined(__SSE2__)
    if (kLittleEndian && name.size() <= 16) {
        // (The head's zero padding ends no name.)
        const __m128i bytes = _mm_set_epi64x(static_cast<long long>(head.word1), static_cast<long long>(head.word0));
        const __m128i ends = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(':'))));
        return _mm_movemask_epi8(ends) == 0;
    }
#endif
    return TTagIndex::Indexable(name);
}

VX_TAG_INDEX_INLINE Head UpperHead(const Head& head) { return Head{AsciiUpperWord(head.word0), AsciiUpperWord(head.word1)}; }

// The first '<' at or after `at` in base[0, size); npos when none.
VX_TAG_INDEX_INLINE std::size_t NextOpening(const char* base, std::size_t at, std::size_t size) {
#if defined(__SSE2__)
    // Most stretches between two tags are short: sixteen bytes at a time, inline.
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    const void* const found = at < size ? std::memchr(base + at, '<', size - at) : nullptr;
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - base) : npos;
}

}  // namespace

// ---- TTagNames ------------------------------------------------------------

// The tables start with one empty place (readers that share another's index
// never fill theirs) and take 512 at the first piece.
TTagNames::TTagNames() : slots_(1, kNone), upperSlots_(1, kNone) {}

void TTagNames::Place(std::vector<std::uint32_t>& slots, std::uint32_t hash, std::uint32_t piece) {
    const std::size_t last = slots.size() - 1;
    std::size_t slot = hash & last;
    while (slots[slot] != kNone) slot = (slot + 1) & last;
    slots[slot] = piece;
}

VX_TAG_INDEX_INLINE bool TTagNames::Is(const Key& key, std::string_view name, const Head& head, char delimiter) const {
    return key.head == head && key.nameSize == name.size() && key.delimiter == delimiter &&
           (name.size() <= 16 ||
            std::memcmp(names_.data() + key.nameBegin + 16, name.data() + 16, name.size() - 16) == 0);
}

VX_TAG_INDEX_INLINE std::uint32_t TTagNames::Lookup(std::string_view name, const Head& head, char delimiter,
                                std::uint32_t hash) const {
    const std::size_t last = slots_.size() - 1;
    for (std::size_t slot = hash & last;; slot = (slot + 1) & last) {
        const std::uint32_t k = slots_.data()[slot];
        if (k == kNone) return kNone;
        if (keys_.data()[k].hash == hash && Is(keys_.data()[k], name, head, delimiter)) return k;
    }
}

std::uint32_t TTagNames::Intern(std::string_view name, char delimiter) {
    return Intern(name, HeadOf(name), delimiter);
}

std::uint32_t TTagNames::Intern(std::string_view name, const Head& head, char delimiter) {
    const std::uint32_t hash = Hash(head.word0, head.word1, name.size(), delimiter);
    const std::uint32_t k = Lookup(name, head, delimiter, hash);
    return k != kNone ? k : Add(name, head, delimiter, hash);
}

void TTagNames::Fit(std::size_t textSize) {
    // Only where the copy is a small part of indexing the text: a reader
    // fed many small texts, each with a few new names, would copy its
    // dictionary for each.
    const std::size_t bytes = keys_.capacity() * (sizeof(Key) + sizeof(std::uint32_t) * 3) +
                              names_.capacity();
    if (textSize < 16 * bytes) return;
    names_.shrink_to_fit();
    keys_.shrink_to_fit();
    upperHashes_.shrink_to_fit();
    closingGroups_.shrink_to_fit();
    closingSoughtAt_.shrink_to_fit();
}

std::uint32_t TTagNames::Find(std::string_view name, char delimiter) const {
    const Head head = HeadOf(name);
    return Lookup(name, head, delimiter, Hash(head.word0, head.word1, name.size(), delimiter));
}

TTagNames::Answer TTagNames::Ask(std::string_view name, char delimiter) const {
    const Head head = HeadOf(name);
    const auto answer = [&] {
        const std::uint32_t piece =
            delimiter == 0 ? FindNoCase(name, head)
                           : Lookup(name, head, delimiter, Hash(head.word0, head.word1, name.size(), delimiter));
        return Answer{piece, piece != kNone || Indexable(name, head)};
    };
    if (name.size() > 16) return answer();
    if (!asked_) asked_ = std::make_unique<Asked[]>(kAskedSets * 2);
    // The two answers of the name's set, the later first.
    Asked* const set = asked_.get() + 2 * ((head.word0 ^ head.word1 * 0xC2B2AE3D27D4EB4Full ^
                                            static_cast<unsigned char>(delimiter)) *
                                               0x9E3779B97F4A7C15ull >>
                                           (64 - kAskedSetBits));
    // (The number of pieces, a division, only for an absence.)
    const auto piecesNow = [this] { return kAbsent | static_cast<std::uint32_t>(keys_.size()); };
    for (const Asked* asked = set; asked != set + 2; ++asked)
        if (asked->head == head && asked->size == name.size() && asked->delimiter == delimiter &&
            (asked->answer < kAbsent || asked->answer == piecesNow()))
            return Answer{asked->answer < kAbsent ? asked->answer : kNone, asked->indexable};
    const std::uint32_t absent = piecesNow();
    const Answer found = answer();
    if ((found.piece == kNone || found.piece < kAbsent) && keys_.size() < kAbsent) {
        set[1] = set[0];
        set[0] = Asked{head, found.piece == kNone ? absent : found.piece, static_cast<std::uint8_t>(name.size()),
                       delimiter, found.indexable};
    }
    return found;
}

std::uint32_t TTagNames::Add(std::string_view name, const Head& head, char delimiter,
                             std::uint32_t hash) {
    const auto k = static_cast<std::uint32_t>(keys_.size());
    Key key;
    key.head = head;
    key.hash = hash;
    key.nameBegin = static_cast<std::uint32_t>(names_.size());
    key.nameSize = static_cast<std::uint32_t>(name.size());
    key.delimiter = delimiter;
    names_.append(name);
    keys_.push_back(key);
    upperHashes_.push_back(0);
    closingGroups_.push_back(kNone);
    closingSoughtAt_.push_back(0);
    if (keys_.size() * 4 > slots_.size()) {
        slots_.assign(std::max<std::size_t>(512, slots_.size() * 2), kNone);
        for (std::uint32_t i = 0; i < keys_.size(); ++i) Place(slots_, keys_[i].hash, i);
    } else {
        Place(slots_, hash, k);
    }
    if (delimiter == '>') LinkUpper(k);
    return k;
}

// A '>' piece joins the group of its upper-case name: the first of the group
// holds the slot, the others are chained from it.
void TTagNames::LinkUpper(std::uint32_t piece) {
    Key& key = keys_[piece];
    key.upperHead = UpperHead(key.head);
    upperHashes_[piece] = Hash(key.upperHead.word0, key.upperHead.word1, key.nameSize, '>');
    const std::string_view name(names_.data() + key.nameBegin, key.nameSize);
    const std::size_t last = upperSlots_.size() - 1;
    for (std::size_t slot = upperHashes_[piece] & last;; slot = (slot + 1) & last) {
        const std::uint32_t first = upperSlots_[slot];
        if (first == kNone) break;
        if (SameNoCase(first, name, key.upperHead, upperHashes_[piece])) {
            key.nextVariant = keys_[first].nextVariant;
            keys_[first].nextVariant = piece;
            return;
        }
    }
    Place(upperSlots_, upperHashes_[piece], piece);
    if (++upperGroups_ * 2 > upperSlots_.size()) {
        std::vector<std::uint32_t> old;
        old.swap(upperSlots_);
        upperSlots_.assign(std::max<std::size_t>(512, old.size() * 2), kNone);
        for (const std::uint32_t first : old)
            if (first != kNone) Place(upperSlots_, upperHashes_[first], first);
    }
}

std::uint32_t TTagNames::FindNoCase(std::string_view name) const { return FindNoCase(name, HeadOf(name)); }

std::uint32_t TTagNames::FindNoCase(std::string_view name, const Head& exactHead) const {
    const Head head = UpperHead(exactHead);
    const std::uint32_t hash = Hash(head.word0, head.word1, name.size(), '>');
    const std::size_t last = upperSlots_.size() - 1;
    for (std::size_t slot = hash & last;; slot = (slot + 1) & last) {
        const std::uint32_t k = upperSlots_.data()[slot];
        if (k == kNone) return kNone;
        if (SameNoCase(k, name, head, hash)) return k;
    }
}

std::uint32_t TTagNames::FindClosingNoCase(std::uint32_t group, std::string_view name) const {
    if (closingGroups_.data()[group] == kNone && closingSoughtAt_[group] != keys_.size()) {
        std::string closing;
        closing.reserve(name.size() + 1);
        closing += '/';
        closing += name;
        closingGroups_[group] = FindNoCase(closing);
        closingSoughtAt_[group] = static_cast<std::uint32_t>(keys_.size());
    }
    return closingGroups_.data()[group];
}

VX_TAG_INDEX_INLINE bool TTagNames::SameNoCase(std::uint32_t piece, std::string_view name, const Head& upperHead,
                           std::uint32_t upperHash) const {
    const Key& key = keys_.data()[piece];
    if (upperHashes_.data()[piece] != upperHash || key.nameSize != name.size() || !(key.upperHead == upperHead))
        return false;
    for (std::size_t i = 16; i < name.size(); ++i)
        if (AsciiUpper(names_[key.nameBegin + i]) != AsciiUpper(name[i])) return false;
    return true;
}

// ---- TTagIndex ------------------------------------------------------------

bool TTagIndex::Indexable(std::string_view name) {
    for (const char c : name)
        if (EndsName(c)) return false;
    return true;
}

std::size_t TTagIndex::NameSizeAt(std::size_t at) const {
    const char* const base = text_.data();
#if defined(__SSE2__)
    if (at + 16 <= text_.size()) {
        if (const unsigned mask = NameEnds(base + at)) return static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    std::size_t end = at;
    while (end < text_.size() && !EndsName(base[end])) ++end;
    return end - at;
}

namespace {

// What the build learns of a piece as it meets it: how many positions it
// has, how many of them begin a leaf, the piece right after which each of
// them has stood so far (kUnmet before its first, kNone once two differ or
// one stood elsewhere), and the end-tag piece of its leaves (kNone until
// one is met).
constexpr std::uint32_t kUnmet = TTagNames::kNone - 1;
struct Tally {
    std::uint32_t count = 0, leaves = 0, leader = kUnmet, closer = TTagNames::kNone;
};

// The last few pieces met right after a piece, the latest first, each with
// the bytes of its name and delimiter (names of up to fifteen bytes;
// zero-padded: no piece has them all zero), so that a piece is recognised
// by one comparison of sixteen bytes. (Three: an item's taxes repeat the
// same tags in cycles of three, "<vBC>" followed by "<pICMS>", "<pPIS>",
// "<pCOFINS>". One line of cache a piece.)
constexpr std::size_t kFollowers = 3;
struct alignas(64) Followers {
    Head bytes[kFollowers];
    std::uint32_t pieces[kFollowers] = {TTagNames::kNone, TTagNames::kNone, TTagNames::kNone};

    // The latest becomes the first: those before `i` move one down.
    void Raise(std::size_t i, Head piece, std::uint32_t key) {
        std::copy_backward(bytes, bytes + i, bytes + i + 1);
        std::copy_backward(pieces, pieces + i, pieces + i + 1);
        bytes[0] = piece;
        pieces[0] = key;
    }
};

#if defined(__SSE2__)
VX_TAG_INDEX_INLINE bool SameBytes(__m128i bytes, const Head& head) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&head)))) ==
           0xFFFF;
}
#endif

}  // namespace

TTagIndex::TTagIndex(std::string_view text, std::shared_ptr<TTagNames> names)
    : text_(text), names_(names ? std::move(names) : std::make_shared<TTagNames>()) {
    TTagNames& dictionary = *names_;
    const char* const base = text.data();
    const std::size_t size = text.size();

    // The pieces in the order of the text, their numbers (marked when they
    // begin a leaf) and positions (room for one every sixteen bytes, as many
    // as a document holds, made twice as large when markup is denser), and
    // what is learnt of each piece on the way, so that the text is read once
    // and the pieces once more to number their positions. (Numbers and
    // positions in two rows: each half as large as one of pairs, those of a
    // small document come from room the heap has free, not from new pages.)
    std::size_t metRoom = size / 16 + 16, metCount = 0;
    auto metKeyRow = std::make_unique_for_overwrite<std::uint32_t[]>(metRoom);
    auto metAtRow = std::make_unique_for_overwrite<std::uint32_t[]>(metRoom);
    std::uint32_t* metKeys = metKeyRow.get();
    std::uint32_t* metAt = metAtRow.get();
    // (A row for each piece of the dictionary, made as the dictionary grows.)
    std::vector<Tally> tallyRows(dictionary.Count());
    Tally* tallies = tallyRows.data();
    std::vector<Followers> followerRows(tallyRows.size());
    Followers* followers = followerRows.data();
    std::size_t tallyCount = tallyRows.size();
    // (Out of the hot loop.)
    const auto growMet = [&] {
        for (auto* row : {&metKeyRow, &metAtRow}) {
            auto more = std::make_unique_for_overwrite<std::uint32_t[]>(metRoom * 2);
            std::copy_n(row->get(), metCount, more.get());
            *row = std::move(more);
        }
        metKeys = metKeyRow.get();
        metAt = metAtRow.get();
        metRoom *= 2;
    };
    // A piece the dictionary has just numbered, perhaps a new one: its row
    // is made.
    const auto interned = [&](std::uint32_t key) {
        if (key >= tallyCount) [[unlikely]] {
            tallyRows.resize(std::max<std::size_t>(dictionary.Count(), 2 * tallyCount));
            tallies = tallyRows.data();
            tallyCount = tallyRows.size();
            followerRows.resize(tallyCount);
            followers = followerRows.data();
        }
        return key;
    };
    // The piece met last (a leaf's end tag, which its start stands for, too).
    std::uint32_t previous = TTagNames::kNone;
    // The piece kept last and where it ends: a piece is right after it when
    // it begins there (no '<' between them).
    std::uint32_t before = TTagNames::kNone, beforeEnd = 0;
    // By end-tag piece: the start pieces whose leaves it ends.
    std::vector<PieceTraits> openers;
    const auto recordNone = [&] { everyOpeningIndexed_ = false; };
    // Keeps the piece at p, numbered `key`, whose name ends at q,
    // before its delimiter. A start tag whose next '<' is its own
    // end tag begins a leaf: it is kept marked, its end tag not at all.
    // Returns where the search for the next '<' goes on.
    const auto keep = [&](std::uint32_t key, std::size_t p, std::size_t q) VX_TAG_INDEX_INLINE_LAMBDA {
        const auto at = static_cast<std::uint32_t>(p);
        if (metCount == metRoom) [[unlikely]] growMet();
        metKeys[metCount] = key;
        metAt[metCount++] = at;
        Tally& tally = tallies[key];
        ++tally.count;
        const std::uint32_t follows = at == beforeEnd ? before : TTagNames::kNone;
        if (tally.leader != follows) tally.leader = tally.leader == kUnmet ? follows : TTagNames::kNone;
        before = key;
        beforeEnd = static_cast<std::uint32_t>(q + 1);
        previous = key;
        // (An empty name is followed by its delimiter, never by '/'.)
        if (base[q] == ':' || base[p + 1] == '/') return q + 1;
        const std::size_t nameSize = q - p - 1;
        const std::size_t end = NextOpening(base, q + 1, size);
        if (end == npos || end + nameSize + 3 > size || base[end + 1] != '/' || base[end + nameSize + 2] != '>')
            return q + 1;
#if defined(__SSE2__)
        const bool sameName = nameSize <= 16 && end + 18 <= size
                                  ? tag_bytes::SameFirst(base + end + 2, base + p + 1, nameSize)
                                  : std::memcmp(base + end + 2, base + p + 1, nameSize) == 0;
#else
        const bool sameName = std::memcmp(base + end + 2, base + p + 1, nameSize) == 0;
#endif
        if (!sameName) return q + 1;
        metKeys[metCount - 1] = key | kLeafMark;
        ++tally.leaves;
        std::uint32_t closer = tally.closer;
        if (closer == TTagNames::kNone) {
            closer = interned(dictionary.Intern(std::string_view(base + end + 1, nameSize + 1), '>'));
            tallies[key].closer = closer;  // (the rows may have moved)
            if (closer >= openers.size()) openers.resize(dictionary.Count());
            std::uint32_t* const known = openers[closer].openers;
            known[known[0] == TTagNames::kNone ? 0 : 1] = key;
        }
        previous = closer;
        return end + nameSize + 3;
    };
    // Indexes the piece that the '<' at p begins, if any; returns where the
    // search for the next '<' goes on (a name holds no '<').
    const auto addPiece = [&](std::size_t p) VX_TAG_INDEX_INLINE_LAMBDA {
#if defined(__SSE2__)
        if (kLittleEndian && p + 17 <= size) {
            // The name, its end and its head from the sixteen bytes after '<'.
            const __m128i bytes = tag_bytes::Bytes16(base + p + 1);
            if (const unsigned mask = NameEnds(bytes)) {
                const std::size_t nameSize = static_cast<std::size_t>(__builtin_ctz(mask));
                const std::size_t q = p + 1 + nameSize;
                const char delimiter = base[q];
                if (delimiter == '<') {
                    recordNone();
                    return q;
                }
                // Nearly every piece is one of the last few met after the
                // piece before it (markup repeats); the others are looked
                // up, and become the first of those.
                const __m128i piece = tag_bytes::FirstBytes(bytes, nameSize + 1);
                if (previous != TTagNames::kNone) {
                    Followers& after = followers[previous];
                    if (SameBytes(piece, after.bytes[0])) return keep(after.pieces[0], p, q);
                    for (std::size_t i = 1; i < kFollowers; ++i) {
                        if (!SameBytes(piece, after.bytes[i])) continue;
                        const std::uint32_t key = after.pieces[i];
                        after.Raise(i, after.bytes[i], key);
                        return keep(key, p, q);
                    }
                }
                Head head;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&head), tag_bytes::FirstBytes(bytes, nameSize));
                const std::uint32_t key = interned(
                    dictionary.Intern(std::string_view(base + p + 1, nameSize), head, delimiter));
                if (previous != TTagNames::kNone) {
                    Head pieceBytes;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(&pieceBytes), piece);
                    followers[previous].Raise(kFollowers - 1, pieceBytes, key);  // (the rows may have moved)
                }
                return keep(key, p, q);
            }
        }
#endif
        const std::size_t nameSize = NameSizeAt(p + 1);
        const std::size_t q = p + 1 + nameSize;
        if (q >= size) {  // no delimiter, and so no '<', after p
            recordNone();
            return size;
        }
        const char delimiter = base[q];
        if (delimiter == '<') {
            recordNone();
            return q;
        }
        const std::string_view name(base + p + 1, nameSize);
        const Head head = kLittleEndian && p + 1 + 16 <= size ? HeadWithin(name.data(), nameSize) : HeadOf(name);
        return keep(interned(dictionary.Intern(name, head, delimiter)), p, q);
    };

    std::size_t p = 0;
#if defined(__SSE2__)
    while (p + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
        std::size_t next = p + 16;
        while (mask != 0) {
            const std::size_t resume = addPiece(p + static_cast<std::size_t>(__builtin_ctz(mask)));
            if (resume >= next) {
                next = resume;
                break;
            }
            // Drop the '<' just taken and any the piece covered (a branch a
            // '<': the next piece's search need not wait for this one's end).
            while (mask != 0 && p + static_cast<std::size_t>(__builtin_ctz(mask)) < resume) mask &= mask - 1;
        }
        p = next;
    }
#endif
    while (p < size) {
        const void* found = std::memchr(base + p, '<', size - p);
        if (!found) break;
        p = addPiece(static_cast<std::size_t>(static_cast<const char*>(found) - base));
    }

    dictionary.Fit(size);

    // Each piece's positions side by side, in the order of the text; in
    // blocks of 64 KiB of text (two bytes a position) unless the table of
    // the blocks would take more than that saves. Which positions begin a
    // leaf: by piece, none, all, or some (a row of bits).
    const std::size_t count = dictionary.Count();
    firsts_.assign(count + 1, 0);
    traits_.assign(count, PieceTraits{});
    tallyRows.resize(count);
    tallies = tallyRows.data();
    for (std::size_t k = 0; k < count; ++k) firsts_[k + 1] = tallies[k].count;
    // A piece found right after each of another's positions, as many as
    // they (so each of them followed by one of its own), whose positions
    // begin leaves all or none, keeps none: the other's stand for them.
    const auto follower = [&](std::size_t k) {
        const std::uint32_t leader = tallies[k].leader, leaves = tallies[k].leaves;
        return leader < count && firsts_[k + 1] != 0 && firsts_[leader + 1] == firsts_[k + 1] &&
               (leaves == 0 || leaves == firsts_[k + 1]);
    };
    // Each follower's root: the first of its chain that keeps its positions
    // (a chain has an end: the first position of its pieces follows none of
    // them), each chain walked once.
    std::vector<std::uint32_t> chain;
    for (std::size_t k = 0; k < count; ++k) {
        if (!follower(k) || traits_[k].root != TTagNames::kNone) continue;
        chain.clear();
        std::uint32_t up = static_cast<std::uint32_t>(k);
        while (follower(up) && traits_[up].root == TTagNames::kNone) {
            chain.push_back(up);
            up = tallies[up].leader;
        }
        const bool resolved = follower(up);
        const std::uint32_t root = resolved ? traits_[up].root : up;
        std::size_t offset = resolved ? traits_[up].offset : 0;
        for (std::size_t i = chain.size(); i-- > 0;) {
            offset += dictionary.Name(up).size() + 2;
            traits_[chain[i]].root = root;
            traits_[chain[i]].offset = static_cast<std::uint32_t>(offset);
            up = chain[i];
        }
    }
    std::size_t leafBitCount = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (k < openers.size() && openers[k].openers[0] != TTagNames::kNone) {
            std::copy_n(openers[k].openers, 2, traits_[k].openers);
            traits_[k].nameSize = static_cast<std::uint32_t>(dictionary.Name(static_cast<std::uint32_t>(k)).size() - 1);
        }
        if (tallies[k].leaves == 0) continue;
        if (tallies[k].leaves == firsts_[k + 1]) {
            traits_[k].which = kAllLeaves;
            continue;
        }
        traits_[k].which = kSomeLeaves + static_cast<std::uint32_t>(someLeaves_.size());
        someLeaves_.push_back(SomeLeaves{static_cast<std::uint32_t>(leafBitCount)});
        leafBitCount += firsts_[k + 1];
    }
    leafBits_.assign((leafBitCount + 63) / 64, 0);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (traits_[k].root != TTagNames::kNone) firsts_[k + 1] = 0;
        kept += firsts_[k + 1];
    }
    for (std::size_t k = 1; k < firsts_.size(); ++k) firsts_[k] += firsts_[k - 1];
    cursors_.resize(count);
    for (std::size_t k = 0; k < count; ++k) cursors_[k].index = firsts_[k];
    std::vector<std::uint32_t> nexts(firsts_.begin(), firsts_.end() - 1);
    std::uint32_t* const next = nexts.data();
    // Takes the piece's next number, marking it in its row when it is one
    // of some leaves.
    const auto number = [&](std::uint32_t key, std::uint32_t marked) VX_TAG_INDEX_INLINE_LAMBDA {
        const std::uint32_t index = next[key]++;
        if (marked >= kLeafMark && traits_.data()[key].which >= kSomeLeaves) {
            const std::size_t bit =
                someLeaves_[traits_.data()[key].which - kSomeLeaves].firstBit + (index - firsts_[key]);
            leafBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
        return index;
    };
    blocks_ = (size >> kBlockBits) + 1;
    // A row of blocks for each piece whose positions are kept.
    rows_.assign(count, 0);
    std::uint32_t rowCount = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (firsts_[k + 1] != firsts_[k]) rows_[k] = rowCount++;
    compact_ = rowCount * (blocks_ + 1) * sizeof(std::uint32_t) <= kept;
    if (!compact_) {
        rows_ = {};
        positions_.resize(kept);
        for (std::size_t i = 0; i < metCount; ++i) {
            const std::uint32_t key = metKeys[i] & ~kLeafMark;
            if (traits_[key].root == TTagNames::kNone) positions_[number(key, metKeys[i])] = metAt[i];
        }
        return;
    }
    lows_.resize(kept);
    blockFirsts_.resize(rowCount * (blocks_ + 1));
    // By piece: how many blocks of its row are known.
    std::vector<std::uint32_t> rowsFilledByPiece(count, 0);
    std::uint32_t* const rowsFilled = rowsFilledByPiece.data();
    for (std::size_t i = 0; i < metCount; ++i) {
        const std::uint32_t key = metKeys[i] & ~kLeafMark, at = metAt[i];
        if (traits_.data()[key].root != TTagNames::kNone) continue;
        const std::uint32_t index = number(key, metKeys[i]);
        lows_.data()[index] = static_cast<std::uint16_t>(at & kBlockMask);
        const std::size_t block = at >> kBlockBits;
        if (block < rowsFilled[key]) continue;
        std::uint32_t* const row = Row(key);
        for (std::size_t b = rowsFilled[key]; b <= block; ++b) row[b] = index;
        rowsFilled[key] = static_cast<std::uint32_t>(block + 1);
    }
    for (std::size_t key = 0; key < count; ++key) {
        if (firsts_[key + 1] == firsts_[key]) continue;
        std::uint32_t* const row = Row(key);
        for (std::size_t b = rowsFilled[key]; b <= blocks_; ++b) row[b] = firsts_[key + 1];
    }
}

VX_TAG_INDEX_INLINE std::uint32_t* TTagIndex::Row(std::uint32_t piece) {
    return blockFirsts_.data() + std::size_t{rows_.data()[piece]} * (blocks_ + 1);
}

VX_TAG_INDEX_INLINE const std::uint32_t* TTagIndex::Row(std::uint32_t piece) const {
    return blockFirsts_.data() + std::size_t{rows_.data()[piece]} * (blocks_ + 1);
}

std::size_t TTagIndex::PositionAt(std::uint32_t piece, std::uint32_t i, std::size_t& block) const {
    if (!compact_) return positions_[i];
    // The block that holds it: the last whose first position is at or
    // before it, from `block` on (most often `block` itself).
    const std::uint32_t* const row = Row(piece);
    if (row[block + 1] <= i)
        block = static_cast<std::size_t>(std::upper_bound(row + block + 1, row + blocks_ + 1, i) - row) - 1;
    return block << kBlockBits | lows_[i];
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::FirstAtOrAfter(std::uint32_t piece, std::size_t from, std::size_t pieceSize,
                                      std::size_t to) const {
    if (piece + 1 >= firsts_.size()) return npos;  // not in this text
    const std::size_t position = FirstPosition(piece, from);
    return position != kNoPosition && position + pieceSize <= to ? position : npos;
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::FirstPosition(std::uint32_t piece, std::size_t from) const {
    const PieceTraits& traits = traits_.data()[piece];
    return traits.openers[0] == TTagNames::kNone ? OwnAtOrAfter(traits, piece, from) : FirstEnd(piece, traits, from);
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::OwnAtOrAfter(const PieceTraits& traits, std::uint32_t piece,
                                                         std::size_t from) const {
    if (traits.root == TTagNames::kNone) return KeptAtOrAfter(piece, from);
    const std::size_t offset = traits.offset;
    const std::size_t position = KeptAtOrAfter(traits.root, from > offset ? from - offset : 0);
    return position == kNoPosition ? kNoPosition : position + offset;
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::FirstEnd(std::uint32_t piece, const PieceTraits& traits,
                                                     std::size_t from) const {
    // An end tag "</name>" that ends leaves. A leaf before `from` holds it
    // only when `from` lies inside the leaf's start tag or text, or is its
    // end tag: when a tag begins at `from`, either it is this one (the
    // answer) or no leaf holds `from`.
    const char* const base = text_.data();
    bool atTag = false;
    if (from + 1 < text_.size() && base[from] == '<') {
        if (base[from + 1] == '/' && from + traits.nameSize + 3 <= text_.size() &&
            base[from + traits.nameSize + 2] == '>' &&
            std::memcmp(base + from + 1, names_->Name(piece).data(), traits.nameSize + 1) == 0)
            return from;
        atTag = true;
    }
    // (Most often every one of them is a leaf's end.)
    std::size_t first = traits.root == TTagNames::kNone && firsts_.data()[piece] == firsts_.data()[piece + 1]
                            ? kNoPosition
                            : OwnAtOrAfter(traits, piece, from);
    first = std::min(first, LeafEndAtOrAfter(traits.openers[0], traits.nameSize, from, atTag));
    if (traits.openers[1] != TTagNames::kNone)
        first = std::min(first, LeafEndAtOrAfter(traits.openers[1], traits.nameSize, from, atTag));
    return first;
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::KeptAtOrAfter(std::uint32_t piece, std::size_t from) const {
    Cursor& cursor = cursors_.data()[piece];
    if (!(cursor.previousEnd <= from && from <= cursor.position)) {
        // Readers walk a text forwards: most often the answer is the
        // position after the cursor's, in the same block.
        const std::uint32_t at = cursor.index + 1;
        std::size_t position = kNoPosition;
        if (cursor.position < from && at < cursor.blockEnd)
            position = compact_ ? (cursor.position & ~kBlockMask) | lows_.data()[at] : positions_.data()[at];
        if (position != kNoPosition && from <= position) {
            cursor.previousEnd = cursor.position + 1;
            cursor.index = at;
            cursor.position = position;
        } else {
            Seek(piece, from);
        }
    }
    return cursor.position;
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::LeafEndAtOrAfter(std::uint32_t opener, std::size_t nameSize,
                                                             std::size_t from, bool fromAtTag) const {
    // The opener's first start at or after `from`; the one before it may
    // be a leaf that holds `from`, whose end then comes first.
    const PieceTraits& traits = traits_.data()[opener];
    if (traits.root != TTagNames::kNone) {
        // Kept as another's positions (every one of them a leaf's).
        const std::size_t offset = traits.offset;
        const std::size_t start = KeptAtOrAfter(traits.root, from > offset ? from - offset : 0);
        const std::size_t previousEnd = cursors_.data()[traits.root].previousEnd;
        if (!fromAtTag && from > offset && previousEnd != 0) {
            const std::size_t end = LeafEnd(nameSize, previousEnd - 1 + offset);
            if (end >= from) return end;
        }
        return start == kNoPosition ? kNoPosition : LeafEnd(nameSize, start + offset);
    }
    const std::size_t start = KeptAtOrAfter(opener, from);
    const Cursor& cursor = cursors_.data()[opener];
    if (!fromAtTag && cursor.previousEnd != 0 && IsLeaf(opener, cursor.index - 1)) {
        const std::size_t end = LeafEnd(nameSize, cursor.previousEnd - 1);
        if (end >= from) return end;
    }
    if (start == kNoPosition) return kNoPosition;
    const std::uint32_t leaf = traits_.data()[opener].which == kAllLeaves ? cursor.index : NextLeaf(opener, cursor.index);
    if (leaf == cursor.index) return LeafEnd(nameSize, start);
    if (leaf == firsts_.data()[opener + 1]) return kNoPosition;
    std::size_t block = start >> kBlockBits;
    return LeafEnd(nameSize, PositionAt(opener, leaf, block));
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::LeafEnd(std::size_t nameSize, std::size_t start) const {
    // A leaf's start is kept only with its end tag after it.
    return NextOpening(text_.data(), start + nameSize + 2, text_.size());
}

VX_TAG_INDEX_INLINE bool TTagIndex::IsLeaf(std::uint32_t piece, std::uint32_t i) const {
    const std::uint32_t which = traits_.data()[piece].which;
    if (which < kSomeLeaves) return which == kAllLeaves;
    const std::size_t bit = someLeaves_[which - kSomeLeaves].firstBit + (i - firsts_[piece]);
    return (leafBits_[bit / 64] >> (bit % 64) & 1) != 0;
}

std::uint32_t TTagIndex::NextLeaf(std::uint32_t piece, std::uint32_t i) const {
    const std::uint32_t which = traits_.data()[piece].which, begin = firsts_.data()[piece],
                        end = firsts_.data()[piece + 1];
    if (which < kSomeLeaves) return which == kAllLeaves ? i : end;
    const SomeLeaves& row = someLeaves_[which - kSomeLeaves];
    const std::uint32_t wanted = i - begin;
    if (row.soughtFrom <= wanted && wanted <= row.found) return begin + row.found;
    // The row's bits from `wanted` on, a word at a time.
    std::uint32_t found = end - begin;
    for (std::size_t bit = row.firstBit + wanted, last = row.firstBit + (end - begin); bit < last;) {
        const std::uint64_t word = leafBits_[bit / 64] >> (bit % 64);
        if (word != 0) {
            const std::size_t at = bit + static_cast<std::size_t>(std::countr_zero(word));
            if (at < last) found = static_cast<std::uint32_t>(at - row.firstBit);
            break;
        }
        bit += 64 - bit % 64;
    }
    row.soughtFrom = wanted;
    row.found = found;
    return begin + found;
}

void TTagIndex::Seek(std::uint32_t piece, std::size_t from) const {
    Cursor& cursor = cursors_[piece];
    const std::uint32_t begin = firsts_[piece], end = firsts_[piece + 1];
    if (begin == end) {  // none (or only leaves' ends): no position, for any `from`
        cursor = Cursor{end, 0, kNoPosition, 0};
        return;
    }
    std::uint32_t at = end;
    std::size_t block = 0;
    // The position after the cursor's (in a later block), else a binary
    // search.
    if (cursor.position < from && cursor.index + 1 < end) {
        block = cursor.position >> kBlockBits;
        if (from <= PositionAt(piece, cursor.index + 1, block)) at = cursor.index + 1;
    }
    if (at == end || at != cursor.index + 1) {
        at = FirstNumberAtOrAfter(piece, from);
        block = from >> kBlockBits;
    }
    if (at == cursor.index + 1 && cursor.position < from) {
        cursor.previousEnd = cursor.position + 1;
    } else {
        std::size_t previousBlock = 0;
        cursor.previousEnd = at == begin ? 0 : PositionAt(piece, at - 1, previousBlock) + 1;
    }
    cursor.index = at;
    if (at == end) {
        cursor.position = kNoPosition;
        cursor.blockEnd = 0;
        return;
    }
    cursor.position = PositionAt(piece, at, block);
    cursor.blockEnd = compact_ ? Row(piece)[block + 1] : end;
}

std::uint32_t TTagIndex::FirstNumberAtOrAfter(std::uint32_t piece, std::size_t from) const {
    const std::uint32_t begin = firsts_[piece], end = firsts_[piece + 1];
    if (!compact_)
        return static_cast<std::uint32_t>(
            std::lower_bound(positions_.begin() + begin, positions_.begin() + end, from,
                             [](std::uint32_t position, std::size_t value) { return position < value; }) -
            positions_.begin());
    // The piece's positions inside the block of `from` are lows_[row[block],
    // row[block + 1]); the first one at or after `from` is among them, or
    // else the first of a later block.
    const std::size_t block = from >> kBlockBits;
    if (block >= blocks_) return end;
    const std::uint32_t* const row = Row(piece);
    return static_cast<std::uint32_t>(std::lower_bound(lows_.begin() + row[block], lows_.begin() + row[block + 1],
                                                       static_cast<std::uint16_t>(from & kBlockMask)) -
                                      lows_.begin());
}

VX_TAG_INDEX_FLATTEN bool TTagIndex::Find(std::string_view name, char delimiter, std::size_t from, std::size_t to,
                     std::size_t& found) const {
    const auto [piece, indexable] = names_->Ask(name, delimiter);
    // A piece never met: absent from this text, unless its name is one that
    // no piece can have.
    if (piece == TTagNames::kNone) {
        found = npos;
        return indexable;
    }
    found = FirstAtOrAfter(piece, from, name.size() + 2, to);
    return true;
}

std::size_t TTagIndex::FirstOfGroup(std::uint32_t group, std::size_t from, std::size_t pieceSize,
                                     std::size_t to) const {
    std::size_t first = npos;
    for (std::uint32_t piece = group; piece != TTagNames::kNone; piece = names_->NextVariant(piece))
        first = std::min(first, FirstAtOrAfter(piece, from, pieceSize, to));
    return first;
}

VX_TAG_INDEX_FLATTEN bool TTagIndex::FindNoCase(std::string_view name, std::size_t from, std::size_t to,
                           std::size_t& found) const {
    const auto [group, indexable] = names_->Ask(name, 0);
    found = group == TTagNames::kNone ? npos : FirstOfGroup(group, from, name.size() + 2, to);
    return group != TTagNames::kNone || indexable;
}

VX_TAG_INDEX_FLATTEN bool TTagIndex::FindElementNoCase(std::string_view name, std::size_t from, std::size_t to,
                                  std::size_t& opening, std::size_t& closing) const {
    const auto [group, indexable] = names_->Ask(name, 0);
    opening = closing = npos;
    if (group == TTagNames::kNone) return indexable;
    opening = FirstOfGroup(group, from, name.size() + 2, to);
    if (opening != npos) {
        const std::uint32_t closingGroup = names_->FindClosingNoCase(group, name);
        if (closingGroup == TTagNames::kNone) return true;
        if (IsLeafOfItsOwn(group, closingGroup, from)) {
            const std::size_t end = LeafEnd(name.size(), opening);
            closing = end + name.size() + 3 <= to ? end : npos;
        } else {
            closing = FirstOfGroup(closingGroup, from, name.size() + 3, to);
        }
    }
    return true;
}

// Whether the first end tag of `closingGroup` at or after `from` is the end
// of the leaf that the first start tag of `group` there begins: both
// groups one spelling, every start a leaf's, every end tag a leaf's end
// after such a start, and `from` at a tag other than an end tag (inside no
// leaf).
VX_TAG_INDEX_INLINE bool TTagIndex::IsLeafOfItsOwn(std::uint32_t group, std::uint32_t closingGroup,
                                                    std::size_t from) const {
    if (closingGroup + 1 >= firsts_.size() || group + 1 >= firsts_.size()) return false;
    const PieceTraits& closing = traits_.data()[closingGroup];
    return closing.openers[0] == group && closing.openers[1] == TTagNames::kNone &&
           closing.root == TTagNames::kNone && firsts_.data()[closingGroup] == firsts_.data()[closingGroup + 1] &&
           traits_.data()[group].which == kAllLeaves && from + 1 < text_.size() && text_.data()[from] == '<' &&
           text_.data()[from + 1] != '/' && names_->NextVariant(group) == TTagNames::kNone &&
           names_->NextVariant(closingGroup) == TTagNames::kNone;
}

std::size_t TTagIndex::SizeInBytes() const {
    return (firsts_.capacity() + rows_.capacity() + positions_.capacity() + blockFirsts_.capacity()) *
               sizeof(std::uint32_t) +
           lows_.capacity() * sizeof(std::uint16_t) + cursors_.capacity() * sizeof(Cursor) +
           traits_.capacity() * sizeof(PieceTraits) + someLeaves_.capacity() * sizeof(SomeLeaves) +
           leafBits_.capacity() * sizeof(std::uint64_t);
}

bool TTagIndex::FindBeginning(std::string_view prefix, std::size_t from, std::size_t to,
                              std::size_t& found) const {
    found = npos;
    if (!everyOpeningIndexed_ || !Indexable(prefix)) return false;
    // The pieces met in this text are numbered below firsts_.size() - 1.
    for (std::uint32_t piece = 0; piece + 1 < firsts_.size(); ++piece)
        if (names_->Name(piece).starts_with(prefix))
            found = std::min(found, FirstAtOrAfter(piece, from, prefix.size() + 1, to));
    return true;
}

}  // namespace framework
