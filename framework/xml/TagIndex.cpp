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
    const std::uint32_t piece =
        delimiter == 0 ? FindNoCase(name, head)
                       : Lookup(name, head, delimiter, Hash(head.word0, head.word1, name.size(), delimiter));
    return Answer{piece, piece != kNone || Indexable(name, head)};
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

std::uint32_t TTagNames::SpeltAs(std::uint32_t group, std::string_view name, bool closing) const {
    const std::size_t size = name.size() + (closing ? 1 : 0);
    for (std::uint32_t piece = group; piece != kNone; piece = NextVariant(piece)) {
        const std::string_view spelt = Name(piece);
        if (spelt.size() == size && spelt.substr(size - name.size()) == name) return piece;
    }
    return kNone;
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

TTagIndex::TTagIndex(std::string_view text, std::shared_ptr<TTagNames> names)
    : text_(text), names_(names ? std::move(names) : std::make_shared<TTagNames>()) {
    TTagNames& dictionary = *names_;
    const char* const base = text.data();
    const std::size_t size = text.size();

    // The pieces in the order of the text, their numbers and positions
    // (room for one every sixteen bytes, as many as a document holds, made
    // twice as large when markup is denser), and how many positions each
    // piece has, so that the text is read once and the pieces once more to
    // file their positions. (Numbers and positions in two rows: each half as
    // large as one of pairs, those of a small document come from room the
    // heap has free, not from new pages.)
    std::size_t metRoom = size / 16 + 16, metCount = 0;
    auto metKeyRow = std::make_unique_for_overwrite<std::uint32_t[]>(metRoom);
    auto metAtRow = std::make_unique_for_overwrite<std::uint32_t[]>(metRoom);
    std::uint32_t* metKeys = metKeyRow.get();
    std::uint32_t* metAt = metAtRow.get();
    // (A count for each piece of the dictionary, made as the dictionary
    // grows.)
    std::vector<std::uint32_t> countRow(dictionary.Count());
    std::uint32_t* counts = countRow.data();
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
    const auto recordNone = [&] { everyOpeningIndexed_ = false; };
    // Keeps the piece at p, numbered `key` (perhaps a new one: its count is
    // made).
    const auto keep = [&](std::uint32_t key, std::size_t p) VX_TAG_INDEX_INLINE_LAMBDA {
        if (key >= countRow.size()) [[unlikely]] {
            countRow.resize(std::max<std::size_t>(dictionary.Count(), 2 * countRow.size()));
            counts = countRow.data();
        }
        if (metCount == metRoom) [[unlikely]] growMet();
        metKeys[metCount] = key;
        metAt[metCount++] = static_cast<std::uint32_t>(p);
        ++counts[key];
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
                Head head;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&head), tag_bytes::FirstBytes(bytes, nameSize));
                keep(dictionary.Intern(std::string_view(base + p + 1, nameSize), head, delimiter), p);
                return q + 1;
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
        keep(dictionary.Intern(name, head, delimiter), p);
        return q + 1;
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

    // Each piece's positions side by side, in the order of the text.
    const std::size_t count = dictionary.Count();
    countRow.resize(count);
    firsts_.assign(count + 1, 0);
    for (std::size_t k = 0; k < count; ++k) firsts_[k + 1] = firsts_[k] + countRow[k];
    cursors_.resize(count);
    for (std::size_t k = 0; k < count; ++k) cursors_[k].index = firsts_[k];
    std::vector<std::uint32_t> nexts(firsts_.begin(), firsts_.end() - 1);
    positions_.resize(metCount);
    for (std::size_t i = 0; i < metCount; ++i) positions_.data()[nexts.data()[metKeys[i]]++] = metAt[i];
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::FirstAtOrAfter(std::uint32_t piece, std::size_t from, std::size_t pieceSize,
                                      std::size_t to) const {
    if (piece + 1 >= firsts_.size()) return npos;  // not in this text
    const std::size_t position = FirstPosition(piece, from);
    return position != kNoPosition && position + pieceSize <= to ? position : npos;
}

VX_TAG_INDEX_INLINE std::size_t TTagIndex::FirstPosition(std::uint32_t piece, std::size_t from) const {
    Cursor& cursor = cursors_.data()[piece];
    if (!(cursor.previousEnd <= from && from <= cursor.position)) {
        // Readers walk a text forwards: most often the answer is the
        // position after the cursor's.
        const std::uint32_t at = cursor.index + 1;
        if (cursor.position < from && at < firsts_.data()[piece + 1] && from <= positions_.data()[at]) {
            cursor.previousEnd = cursor.position + 1;
            cursor.index = at;
            cursor.position = positions_.data()[at];
        } else {
            Seek(piece, from);
        }
    }
    return cursor.position;
}

void TTagIndex::Seek(std::uint32_t piece, std::size_t from) const {
    Cursor& cursor = cursors_[piece];
    const std::uint32_t begin = firsts_[piece], end = firsts_[piece + 1];
    if (begin == end) {  // none: no position, for any `from`
        cursor = Cursor{end, kNoPosition, 0};
        return;
    }
    const std::uint32_t at = FirstNumberAtOrAfter(piece, from);
    cursor.index = at;
    cursor.previousEnd = at == begin ? 0 : positions_[at - 1] + 1;
    cursor.position = at == end ? kNoPosition : positions_[at];
}

std::uint32_t TTagIndex::FirstNumberAtOrAfter(std::uint32_t piece, std::size_t from) const {
    const auto begin = positions_.begin() + firsts_[piece], end = positions_.begin() + firsts_[piece + 1];
    return static_cast<std::uint32_t>(
        std::lower_bound(begin, end, from, [](std::uint32_t position, std::size_t value) { return position < value; }) -
        positions_.begin());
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

VX_TAG_INDEX_FLATTEN bool TTagIndex::FindField(std::string_view name, std::size_t from, std::size_t to,
                                                std::size_t& opening, std::size_t& closing) const {
    const auto [group, indexable] = names_->Ask(name, 0);
    opening = closing = npos;
    if (group == TTagNames::kNone) return indexable;
    // The name spelt exactly, when the stretch holds it (a group most often
    // holds that spelling alone).
    const std::uint32_t exact = names_->SpeltAs(group, name, false);
    if (exact != TTagNames::kNone) opening = FirstAtOrAfter(exact, from, name.size() + 2, to);
    if (opening != npos) {
        const std::uint32_t closingGroup = names_->FindClosingNoCase(group, name);
        const std::uint32_t exactClosing =
            closingGroup == TTagNames::kNone ? TTagNames::kNone : names_->SpeltAs(closingGroup, name, true);
        if (exactClosing != TTagNames::kNone) closing = FirstAtOrAfter(exactClosing, from, name.size() + 3, to);
        return true;
    }
    opening = FirstOfGroup(group, from, name.size() + 2, to);
    if (opening == npos) return true;
    const std::uint32_t closingGroup = names_->FindClosingNoCase(group, name);
    if (closingGroup != TTagNames::kNone) closing = FirstOfGroup(closingGroup, from, name.size() + 3, to);
    return true;
}

std::size_t TTagIndex::SizeInBytes() const {
    return (firsts_.capacity() + positions_.capacity()) * sizeof(std::uint32_t) + cursors_.capacity() * sizeof(Cursor);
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
