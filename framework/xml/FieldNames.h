#pragma once
// The names of the fields a reader reads together from one group (an NF-e
// item's product, its ICMS), prepared once, and the pass over a group that
// finds them all: for each name where the field stands as
// framework::FindField (AsciiSearch.h) finds it, its start tag "<name>" and
// end tag "</name>" spelt exactly, else in any letter case. One pass over
// a small group costs less than a look-up per field in the index of the
// whole text (framework/xml/TagIndex.h), above all for the many fields a group
// may hold and most groups do not.
//
// A tag is what the text's index calls a piece with the delimiter ">":
// "<" + name + ">", where the name holds none of the four characters
// < > blank colon, each '<' beginning at most one piece; an end tag is the
// piece whose name begins with "/". Only pieces lying wholly inside the
// group count, so every answer is the one the index gives inside it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/xml/TagNameBytes.h"

namespace framework {

class TFieldNames {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // The size of the largest group to pass over; a larger one is read a
    // field at a time through the index.
    static constexpr std::size_t kLargest = 8 * 1024;
    // The most names a list holds.
    static constexpr std::size_t kMost = 64;

    // The names (the text of each must outlive this object: literals), at
    // most kMost (rtl::Exception otherwise). Names spelt alike share one
    // key; names equal but for letter case have keys of their own.
    explicit TFieldNames(const std::vector<std::string_view>& names);

    std::size_t Count() const { return names_.size(); }
    std::string_view Name(std::size_t i) const { return names_[i].name; }
    // The key of name i, in 0 .. Keys() - 1.
    std::uint32_t Key(std::size_t i) const { return names_[i].key; }
    std::size_t Keys() const { return keys_; }
    // The size of the names of key k.
    std::size_t KeySize(std::size_t k) const { return keySizes_[k]; }
    // Whether every name can be a tag's as it stands (not empty, no blank
    // around it, no character that ends a name, not beginning with "/");
    // otherwise the pass is not made.
    bool Plain() const { return plain_; }

    // The pass over text[begin, end): for each key k, where its field
    // stands as framework::FindField answers for text[begin, end): the
    // position of its start tag (positions[2k]) and of its end tag
    // (positions[2k + 1]), as offsets from `begin`; kNone when absent (the
    // end tag's entry says nothing where the start tag is absent).
    // `positions` holds 2 Keys() entries. The pass ends where the last of
    // the tags spelt exactly is found.
    void Find(std::string_view text, std::size_t begin, std::size_t end, std::uint32_t* positions) const;

private:
    struct Entry {
        std::string_view name;
        std::uint32_t key = 0;
    };
    // A name in upper case: its first sixteen bytes (two little-endian
    // words, zero-padded), its size, and the first key spelt so, whose
    // spelling and its first sixteen bytes as spelt are kept here; the other
    // keys spelt so, when there are (`variants`), follow it (nextSpelling_).
    struct Slot {
        std::uint64_t word0 = 0, word1 = 0;
        std::uint32_t size = 0;
        std::uint32_t key = kNone;  // kNone: an empty slot
        std::string_view spelling;
        tag_bytes::Head16 spelt;
        bool variants = false;
    };

    // The first key of the name in any letter case, kNone when none; when
    // there is one, the key spelt as the name (kNone when none is) in
    // `spelt`, and whether the first key has other spellings in `variants`.
    std::uint32_t KeyOf(const char* name, std::size_t size, std::size_t room, std::uint32_t& spelt,
                        bool& variants) const;
    // The key of `first`'s spellings that is spelt as the name (whose first
    // sixteen bytes are `spelt`); kNone when none.
    std::uint32_t SpeltAs(std::uint32_t first, const char* name, std::size_t size,
                          const tag_bytes::Head16& spelt) const;

    std::vector<Entry> names_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;  // slots_.size() - 1
    std::size_t keys_ = 0;
    std::vector<std::size_t> keySizes_;
    std::vector<std::string_view> spellings_;   // by key
    std::vector<tag_bytes::Head16> spellingHeads_;  // by key: the first sixteen bytes, as spelt
    std::vector<std::uint32_t> nextSpelling_;   // by key: the next key equal but for letter case
    bool plain_ = true;
};

}  // namespace framework
