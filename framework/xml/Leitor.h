#pragma once
// TLeitor: reads an XML document by substring search, without building a
// tree. A reader cuts a group (the text of one element, tags included) out
// of the enclosing group, level by level, and then reads typed field values
// and attributes from the group cut out last (Grupo).
//
// The texts are kept in shared immutable buffers and the groups are ranges
// of them, so cutting a group never copies the enclosing text. Each buffer is
// indexed once, on its first search (framework/xml/TagIndex.h): where every tag
// of it stands, by name. Cutting a group, finding a field or finding that an
// optional group is absent is then a look-up, not a scan of the enclosing
// group, whatever its size; asking for occurrence n + 1 right after
// occurrence n at the same level continues where the search for n stopped.
// Since even its const reads may build an index, a TLeitor is used by one
// thread at a time.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/xml/FieldNames.h"
#include "framework/xml/TagIndex.h"
#include "framework/xml/XmlValue.h"
#include "framework/xml/XmlValueKind.h"
#include "rtl/Currency.h"

namespace framework {

// The whole number `text` holds as the readers take one: a sign, then
// decimal digits only (no blank, no "$" or "0x" of a hexadecimal number),
// whose number `value`'s type holds. False for any other text.
bool TryWholeNumber(std::string_view text, int& value);
bool TryWholeNumber(std::string_view text, std::int64_t& value);

// The text of a field as a group holds it (trimmed; empty when the field
// is absent), converted as TLeitor::ReadField converts it. A present value
// that does not convert is refused naming the field `name`
// (framework/xml/Unreadable.h).
class TRawValue {
public:
    TRawValue(std::string_view raw, bool documentText, std::string_view name)
        : raw_(raw), name_(name), documentText_(documentText) {}
    std::string_view Raw() const { return raw_; }
    std::string Text() const;                   // ReadText
    // into := Text(), in the room `into` has (`into` is not the text the
    // raw value views).
    void AssignText(std::string& into) const;
    double Decimal() const;                     // ReadDecimal
    // The whole number of ReadField's vkInteger as an int or as 64 bits;
    // 0 when empty. A present value that is no whole number, or whose number
    // the type cannot hold, is refused (EConvertError).
    int Integer() const;
    std::int64_t Int64() const;
    // The whole number the value's digits make, whatever else it holds; 0
    // when it holds none (or too many for an int). For a code that a table
    // decodes (a code newer than the table must not stop a document) and a
    // field whose layout allows text.
    int DigitsNumber() const;
    // Decimal(), with 0 for a value that is no decimal: for a code that a
    // table decodes.
    double DecimalOrZero() const;
    // Decimal() to four places (rtl::Currency::FromDouble); 0 when empty;
    // a value beyond the range of four places is refused (EConvertError).
    rtl::Currency Amount() const;
    TXmlValue Value(TXmlValueKind kind) const;  // ReadField (a kind outside 0..13 raises)

private:
    std::string_view raw_;
    std::string_view name_;
    bool documentText_;
};

class TLeitor {
public:
    static constexpr int kLevelCount = 10;  // entry 0 is the whole text, groups use 1..9

    TLeitor();

    // A text and the index of its tags, made on its first search; shared
    // by the readers of its parts.
    struct Text {
        std::string bytes;
        mutable std::unique_ptr<const TTagIndex> index;
    };
    using SharedText = std::shared_ptr<const Text>;
    static SharedText ShareText(std::string text);

    // The whole document text to read.
    const std::string& Arquivo() const;
    // The same without making a string of a part (SetArquivoPart).
    std::string_view ArquivoView() const { return arquivo_.View(); }
    void SetArquivo(std::string text);
    // Arquivo := a document's text in canonical spelling
    // (framework/xml/CanonicalXml.h): its markup
    // in one spelling, every reference resolved and only "&", "<", ">" and
    // the double quote escaped. A value read from it is the value the XML
    // holds (unescaped once, never decoded again), read as its kind says;
    // attributes are found by their whole name. (A text given to
    // SetArquivo is read as it stands: its text values and attributes are
    // decoded by framework::DecodeXmlEntities.)
    void SetDocumentText(std::string text);
    // The same for the part [begin, end) of a shared canonical text: the
    // readers of a file's documents share its text and its index.
    void SetDocumentPart(const SharedText& text, std::size_t begin, std::size_t end);
    bool IsDocumentText() const { return documentText_; }
    // Arquivo := source.Arquivo().substr(begin, end - begin), sharing the
    // source's copy of the text and the index of its tags (kept alive here
    // whatever the source reads next): a reader of the parts of a large
    // text, one after the other, copies and indexes nothing again.
    void SetArquivoPart(const TLeitor& source, std::size_t begin, std::size_t end);

    // Where level-1 searches look: the whole text unless narrowed to the
    // group cut out last (SetRootToGrupo), so that a document's groups are
    // read from inside its own element only. Setting Arquivo resets it.
    void SetRootToGrupo();
    void SetRootToArquivo();
    // The root as offsets in Arquivo: [begin, end).
    std::size_t RootBegin() const { return root_.begin - arquivo_.begin; }
    std::size_t RootEnd() const { return root_.end - arquivo_.begin; }

    // The group cut out last (empty after a search that found nothing); field
    // and attribute reads look only in it. It may also be assigned directly.
    std::string_view Grupo() const { return grupo_.View(); }
    void SetGrupo(std::string text);
    // Grupo := Arquivo, the same as SetGrupo(Arquivo()) without copying it.
    void SetGrupoToArquivo() { grupo_ = WholeText(); }

    // Arquivo := the file's lines (CR, LF or CR LF breaks) joined with CR LF,
    // with a CR LF after the last line. Raises EFOpenError. Returns true.
    bool LoadTextFile(const std::string& path);

    // Cuts out occurrence `occurrence` (1 = first) of the group `startTag` ..
    // `endTag` (an empty end tag means the start tag) from the group last cut
    // out at level - 1 (level 1: Arquivo). The n-th group is the one whose
    // closing tag is the n-th closing tag of that name; its opening tag is
    // "<start>", "<start " (with attributes) or "<start:". Found: the group
    // becomes Grupo and the entry of this level, and is returned. Not found:
    // Grupo and the result are empty and the entry of this level keeps the
    // group an earlier search at this level found. Levels 1 to 9 (EListError
    // otherwise).
    std::string ExtractGroup(int level, std::string_view startTag, std::string_view endTag = {},
                             int occurrence = 1);
    // The same search without the copy of the group: true when found (the
    // group is then Grupo).
    bool CutGroup(int level, std::string_view startTag, std::string_view endTag = {}, int occurrence = 1);

    // The value of the first element <tag> of Grupo (the tag spelt exactly;
    // where Grupo holds no such element, the first in any letter case; an
    // element written with attributes is not found), converted by kind:
    // text for vkText (entity-decoded, see SetDocumentText) and vkDigits (as
    // written), a whole number (of 64 bits) for vkInteger, a float for the
    // decimal kinds, a date-time for the date and time kinds. An absent or
    // empty element gives "" or 0. When `stopTag` is not empty and <stopTag>
    // occurs before the field (sought as the field was found: spelt exactly,
    // or in any letter case), the field counts as absent. A present value
    // that is no number of its kind (a whole number: a sign and digits,
    // within 64 bits; a decimal: a sign and digits with one "." or "," among
    // them) and a present date or time out of its layout (the time with its
    // seconds) raise EConvertError naming the value and the field
    // (framework/xml/Unreadable.h); a kind outside 0..13 raises
    // rtl::Exception.
    TXmlValue ReadField(TXmlValueKind kind, std::string_view tag, std::string_view stopTag = {}) const;

    // ReadField(vkText, tag, stopTag).AsString() and
    // ReadField(vkDecimal10, tag).AsFloat(), without the TXmlValue.
    std::string ReadText(std::string_view tag, std::string_view stopTag = {}) const;
    double ReadDecimal(std::string_view tag) const;

    // The field as ReadField finds it, to be converted.
    TRawValue RawValue(std::string_view tag, std::string_view stopTag = {}) const;
    // The fields `names` of Grupo, found in one pass over it when it is
    // small (framework/xml/FieldNames.h), else one at a time: raws[k] is
    // what RawValue(name).Raw() gives for the names of key k.
    void RawValues(const TFieldNames& names, std::string_view* raws) const;

    // The CNPJ field (vkText), or the CPF field when the CNPJ is blank.
    std::string ReadCnpjCpfField(std::string_view stopTag = {}) const;

    // The first "<" + name + delimiter (delimiter '>', ' ' or ':') lying
    // wholly inside Arquivo()[from, to), as an offset in Arquivo; npos when
    // none. Answered by the text's index, as the reader's own searches.
    std::size_t FindTag(std::string_view name, char delimiter, std::size_t from, std::size_t to) const;
    // The same for the first "<" + prefix: a tag whose name begins with it.
    std::size_t FindTagBeginning(std::string_view prefix, std::size_t from, std::size_t to) const;
    // FindTag inside Grupo: the first "<" + name + delimiter lying wholly
    // inside Grupo() from offset `from` on, as an offset in Grupo; npos when
    // none.
    std::size_t FindTagInGrupo(std::string_view name, char delimiter, std::size_t from) const;

    // The value of the attribute `attribute` (written with its "=", as in
    // "Id="; "Reference URI=" is the attribute URI of the element
    // Reference) at or after the first occurrence of `tag` in Grupo
    // (anywhere when the tag does not occur), in double quotes or
    // apostrophes, entity-decoded; "" when absent or empty.
    std::string ReadAttribute(std::string_view attribute, std::string_view tag) const;

private:
    using Buffer = SharedText;

    // A range of a shared text buffer.
    struct TextRange {
        Buffer buffer;
        std::size_t begin = 0;
        std::size_t end = 0;
        std::string_view View() const {
            return std::string_view(buffer->bytes).substr(begin, end - begin);
        }
        bool SameAs(const TextRange& other) const {
            return buffer == other.buffer && begin == other.begin && end == other.end;
        }
        // [from, to) of `text`, taking a share of the text only when it is
        // another one: the groups of a reader lie in one text, and a cut
        // moves them on every call.
        void Assign(const Buffer& text, std::size_t from, std::size_t to) {
            if (buffer != text) buffer = text;
            begin = from;
            end = to;
        }
        void Assign(const TextRange& other) { Assign(other.buffer, other.begin, other.end); }
    };

    // Where a search for a closing tag "</end" + delimiter found the first
    // one at or after `from` lying wholly before `to`: at `at` (npos: none).
    // A later search from any point in [from, at] that ends before `to`
    // finds the same one without asking again.
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-2);
    struct NextClosing {
        std::size_t from = kUnknown;  // nothing known
        std::size_t to = 0;
        std::size_t at = static_cast<std::size_t>(-1);
        bool Answers(std::size_t begin, std::size_t end) const {
            return from != kUnknown && from <= begin && end <= to && (at == static_cast<std::size_t>(-1) || begin <= at);
        }
    };

    // Where the search for occurrence `occurrence` of the groups closed by
    // `endTag` in `source` started: `rest` is the offset (in the buffer) after
    // the occurrence - 1 closing tags that it skipped. `closing` and
    // `colonClosing` keep the last searches for "</end>" and "</end:" in
    // the source's text; where the index answers, a search runs to the end
    // of the text, so that after the last occurrence in a parent group is
    // missed the first one in the next parent is known (a repeated group
    // inside a repeated group), and a form the text does not hold after a
    // point is sought once.
    struct OccurrenceCursor {
        TextRange source;
        // "/" + the end tag, kept when it fits (a longer one is never
        // followed; the layouts' names have at most 22 bytes).
        std::array<char, 32> closingName{};
        std::size_t endSize = static_cast<std::size_t>(-1);
        // Whether the cursor follows the end tag `end` in `text`.
        bool Follows(std::string_view end, const Buffer& text) const {
            return endSize == end.size() && source.buffer == text &&
                   std::equal(end.begin(), end.end(), closingName.begin() + 1);
        }
        // Follows `end` in the text of `from` from now on, knowing nothing.
        void Start(std::string_view end, const TextRange& from) {
            endSize = end.size() < closingName.size() ? end.size() : static_cast<std::size_t>(-1);
            if (endSize == end.size()) {
                closingName[0] = '/';
                std::copy(end.begin(), end.end(), closingName.begin() + 1);
            }
            source.Assign(from);
            occurrence = 0;
            closing = colonClosing = NextClosing{};
        }
        // "/" + the end tag, when kept.
        bool Kept() const { return endSize != static_cast<std::size_t>(-1); }
        std::string_view ClosingName() const { return std::string_view(closingName.data(), endSize + 1); }
        int occurrence = 0;
        std::size_t rest = 0;
        NextClosing closing, colonClosing;
    };

    class Search;
    static constexpr std::uint32_t kMostNames = 1u << 16;

    static const Buffer& EmptyBuffer();
    // The trimmed text between <name> and the first </name> of Grupo (spelt
    // exactly, else in any letter case: framework::FindField), as ReadField
    // finds it; empty when absent or hidden by <stopTag>.
    std::string_view RawField(std::string_view name, std::string_view stopTag) const;
    // ReadAttribute in a document's canonical text.
    std::string ReadCanonicalAttribute(std::string_view attribute, std::string_view tag) const;
    TextRange WholeText() const;
    // A search of the range's text inside range[from, to), in the range's
    // positions (defined where it is used).
    template <class Find>
    std::size_t FindWithin(const TextRange& range, std::size_t from, std::size_t to, Find find) const;
    std::size_t SkipClosings(OccurrenceCursor& cursor, const TextRange& source, const Search& search,
                             std::string_view end, std::string_view closingName, int occurrence);
    // The first "<" + closingName + delimiter lying wholly inside
    // text[from, to) of the cursor's source, known in `next` or sought and
    // kept there (SeekClosing).
    static std::size_t FindClosing(NextClosing& next, const Search& search, std::string_view closingName,
                                   char delimiter, std::size_t from, std::size_t to);
    [[gnu::noinline]] static void SeekClosing(NextClosing& next, const Search& search, std::string_view closingName,
                                              char delimiter, std::size_t from, std::size_t to);

    TextRange arquivo_;                 // the whole text or a part of a shared one
    TextRange root_;                    // where level-1 searches look
    bool documentText_ = false;         // values entity-encoded as a file holds them
    mutable std::string arquivoPart_;    // a part as a string of its own, made on demand
    mutable bool arquivoPartMade_ = false;
    // The tag names of every text this reader indexed: the texts of one
    // document kind share them.
    std::shared_ptr<TTagNames> names_;
    TextRange grupo_;
    std::array<TextRange, kLevelCount> levels_;
    std::array<OccurrenceCursor, kLevelCount> cursors_;
    // "/" + an end tag too long for a cursor to keep, for the cut that seeks it.
    std::string longClosingName_;
    // For the end tags of the cuts that found no group, whether the text of
    // Arquivo (absentText_) holds them anywhere ("</end>" or "</end:"),
    // each sought once in the whole text: a cut by a tag it holds nowhere
    // finds nothing without a search. Forgotten when Arquivo moves to
    // another text. A small open-addressed table: a cut asks it on every
    // first occurrence.
    class TClosingsKnown {
    public:
        enum class Answer { kUnknown, kHeld, kHeldNowhere };
        Answer Find(std::string_view end) const;
        void Add(std::string_view end, bool held);  // `end` not known yet
        void Clear();
        std::size_t Count() const { return count_; }

    private:
        // A name's size and its first and last eight bytes (zero-padded
        // when shorter), as words: compared at once, and the whole of a
        // name of up to sixteen bytes (the end tags of the layouts are).
        struct Key {
            std::uint64_t first = 0, last = 0;
            std::uint32_t size = 0;
            bool operator==(const Key&) const = default;
        };
        struct Entry {
            Key key;
            std::uint32_t name = 0;  // where its bytes begin in names_
            bool used = false;
            bool held = false;
        };
        static Key KeyOf(std::string_view end);
        static std::size_t SlotOf(const Key& key, std::size_t mask);
        void Place(const Entry& entry);
        // The answer for `key`, whose entry also passes `sameRest`.
        template <class SameRest>
        Answer Probe(const Key& key, SameRest sameRest) const;
        // Find for a name of over sixteen bytes.
        [[gnu::noinline]] Answer FindLong(std::string_view end) const;
        std::vector<Entry> slots_;
        std::string names_;  // the names known, one after the other
        std::size_t count_ = 0;
    };
    static constexpr std::size_t kMostClosingsKnown = 1024;
    Buffer absentText_;
    TClosingsKnown closingsHeld_;
    void RememberIfAbsent(const Buffer& text, const Search& search, std::string_view end,
                          std::string_view closingName);
    void ForgetAbsentClosings();
};

}  // namespace framework
