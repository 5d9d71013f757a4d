#pragma once
// An index of where the markup of a text stands, built in one pass, so that
// the reader finds a tag in any stretch of the text without scanning it.
//
// A "tag piece" is "<" + name + delimiter, where the name holds none of the
// four characters < > blank colon and the delimiter is ">", a blank or ":".
// Every occurrence of such a piece in the text is indexed: each '<' begins at
// most one (the name runs to the first of the four characters after it), so
// the index answers exactly what a substring search for "<name>", "<name "
// or "<name:" would. A name holding one of the four characters cannot be
// answered from the index (Indexable says so); searches for it stay plain.
//
// The distinct pieces are numbered in a dictionary (TTagNames) that the
// indexes of many texts can share: texts of one kind hold the same few
// hundred tags, so each new text only looks its tags up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

namespace tag_index {
// The first sixteen bytes of a name, zero-padded, as two words.
struct Head {
    std::uint64_t word0 = 0, word1 = 0;
    bool operator==(const Head&) const = default;
};
}  // namespace tag_index

// The distinct pieces met so far, each with a number, and the pieces with
// the delimiter ">" grouped by their name in upper case.
class TTagNames {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    TTagNames();

    // The number of the piece, added when new.
    std::uint32_t Intern(std::string_view name, char delimiter);
    // The same, with the first sixteen bytes of the name already read.
    std::uint32_t Intern(std::string_view name, const tag_index::Head& head, char delimiter);
    // The number of the piece; kNone when never met.
    std::uint32_t Find(std::string_view name, char delimiter) const;
    // The first "<name>" piece whose name equals `name`, ASCII letters
    // compared without regard to case; kNone when none. NextVariant gives
    // the others, then kNone.
    std::uint32_t FindNoCase(std::string_view name) const;
    std::uint32_t NextVariant(std::uint32_t piece) const { return keys_.data()[piece].nextVariant; }
    // FindNoCase("/" + name), for the `group` that FindNoCase(name) gave;
    // remembered once found.
    std::uint32_t FindClosingNoCase(std::uint32_t group, std::string_view name) const;
    // The piece of `group` (a FindNoCase answer) whose name is `name`
    // exactly, after a "/" when `closing`; kNone when none.
    std::uint32_t SpeltAs(std::uint32_t group, std::string_view name, bool closing) const;
    std::uint32_t Count() const { return static_cast<std::uint32_t>(keys_.size()); }
    // The name of the piece (without "<" and the delimiter).
    std::string_view Name(std::uint32_t piece) const {
        return std::string_view(names_).substr(keys_[piece].nameBegin, keys_[piece].nameSize);
    }

private:
    friend class TTagIndex;
    // Gives back the room kept for pieces to come (an index calls it once
    // it has met the pieces of its text, of `textSize` bytes: most texts of
    // a kind add none).
    void Fit(std::size_t textSize);

    using Head = tag_index::Head;
    struct Key {
        Head head;
        Head upperHead;
        std::uint32_t hash = 0;
        std::uint32_t nameBegin = 0;  // in names_
        std::uint32_t nameSize = 0;
        char delimiter = 0;
        std::uint32_t nextVariant = kNone;
    };

    // What Find(name, delimiter), or FindNoCase(name) for the delimiter 0,
    // answers, and whether the name is one that a piece can have.
    struct Answer {
        std::uint32_t piece;
        bool indexable;
    };
    Answer Ask(std::string_view name, char delimiter) const;

    bool Is(const Key& key, std::string_view name, const Head& head, char delimiter) const;
    // Whether the '>' piece's name is `name`, letter case ignored, given the
    // upper-case head and hash of `name`.
    bool SameNoCase(std::uint32_t piece, std::string_view name, const Head& upperHead,
                    std::uint32_t upperHash) const;
    // FindNoCase, given the head of `name`.
    std::uint32_t FindNoCase(std::string_view name, const Head& head) const;

    std::uint32_t Lookup(std::string_view name, const Head& head, char delimiter,
                         std::uint32_t hash) const;
    std::uint32_t Add(std::string_view name, const Head& head, char delimiter, std::uint32_t hash);
    void LinkUpper(std::uint32_t piece);
    static void Place(std::vector<std::uint32_t>& slots, std::uint32_t hash, std::uint32_t piece);

    std::string names_;
    std::vector<Key> keys_;
    std::vector<std::uint32_t> slots_;       // open addressing over keys_, by exact piece
    std::vector<std::uint32_t> upperSlots_;  // the first '>' key of each upper-case name
    std::vector<std::uint32_t> upperHashes_; // by key, for the '>' keys
    std::size_t upperGroups_ = 0;
    // By key: the group of "/" + its name, and how many keys there were
    // when it was looked up (a group not found then may be added later).
    mutable std::vector<std::uint32_t> closingGroups_;
    mutable std::vector<std::uint32_t> closingSoughtAt_;
};

class TTagIndex {
public:
    // Indexes `text`, which must outlive the index and stay unchanged; the
    // pieces are numbered in `names` (a dictionary of its own when null).
    explicit TTagIndex(std::string_view text, std::shared_ptr<TTagNames> names = nullptr);

    // Whether a search for "<" + name + delimiter can be answered here.
    static bool Indexable(std::string_view name);

    // The first "<" + name + delimiter (exact) lying wholly inside
    // text[from, to); npos when none. `delimiter` is one of '>', ' ', ':'.
    // False when the name is not Indexable (the answer is left to a plain
    // search).
    bool Find(std::string_view name, char delimiter, std::size_t from, std::size_t to,
              std::size_t& found) const;

    // The first "<" + name + ">" lying wholly inside text[from, to), ASCII
    // letters compared without regard to case; npos when none. False when
    // the name is not Indexable.
    bool FindNoCase(std::string_view name, std::size_t from, std::size_t to, std::size_t& found) const;
    // Where the field `name` stands inside text[from, to), as
    // framework::FindField (AsciiSearch.h) answers: its start tag spelt
    // exactly (in `opening`) and its end tag spelt exactly (in `closing`);
    // where the stretch holds no exact start tag, the first start tag and
    // the first end tag of the name in any letter case. False when the name
    // is not Indexable.
    bool FindField(std::string_view name, std::size_t from, std::size_t to, std::size_t& opening,
                   std::size_t& closing) const;

    // The first "<" + prefix lying wholly inside text[from, to): the first
    // piece whose name begins with `prefix`; npos when none. False when a
    // '<' of the text begins no piece or the prefix is not Indexable (the
    // answer is left to a plain search).
    bool FindBeginning(std::string_view prefix, std::size_t from, std::size_t to, std::size_t& found) const;

    // The heap the index holds (its dictionary apart).
    std::size_t SizeInBytes() const;

private:
    std::size_t NameSizeAt(std::size_t at) const;
    std::size_t FirstAtOrAfter(std::uint32_t piece, std::size_t from, std::size_t pieceSize,
                               std::size_t to) const;
    // The piece's first position at or after `from`; kNoPosition when none
    // (its cursor moves there).
    std::size_t FirstPosition(std::uint32_t piece, std::size_t from) const;
    // Moves the piece's cursor to its first position at or after `from`.
    void Seek(std::uint32_t piece, std::size_t from) const;
    // The number of the piece's first position at or after `from` (the end
    // of its numbers when none), by binary search.
    std::uint32_t FirstNumberAtOrAfter(std::uint32_t piece, std::size_t from) const;
    // The first of the pieces of `group` and its other spellings.
    std::size_t FirstOfGroup(std::uint32_t group, std::size_t from, std::size_t pieceSize,
                             std::size_t to) const;

    std::string_view text_;
    std::shared_ptr<TTagNames> names_;
    // Each piece's positions, in order, piece after piece: numbered by
    // firsts_, by piece number (those met in this text), where a piece's
    // positions start, and where the next piece's start.
    std::vector<std::uint32_t> firsts_;
    std::vector<std::uint32_t> positions_;
    // By piece, the answer its last search gave: the number of that
    // position (the end of its numbers for none), the position (kNoPosition
    // for none) and one past the position before it (0 for none); the
    // answer for every `from` in [previousEnd, position].
    static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
    struct Cursor {
        std::uint32_t index = 0;
        std::size_t position = kNoPosition;
        std::size_t previousEnd = kNoPosition;  // none known yet
    };
    mutable std::vector<Cursor> cursors_;
    bool everyOpeningIndexed_ = true;  // each '<' of the text begins a piece
};

}  // namespace framework
