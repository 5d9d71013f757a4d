#pragma once
// The document readers' view of TLeitor: cuts groups level by level and
// reads typed fields from the group cut out last, converted into the models'
// types. Every value is read as the XML writes it ("." decimals, yyyy-mm-dd,
// hh:mm:ss), whatever the machine's locale.
//
// TLeitor keeps, for each level, the last group found there, also after a
// search at that level found nothing. Read through it directly, a group
// sought inside a parent that this document (or this item) does not have
// would be sought in a group left over from an earlier search: an item
// without prod would read the previous item's medicines, an item without its
// det group the previous item's whole product. This class remembers which
// levels hold a group found for the current parent chain and refuses to
// search below a level whose last search found nothing, so a group is only
// ever found inside its own parent.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "framework/codes/Conversions.h"
#include "framework/xml/Leitor.h"
#include "framework/xml/SignatureXml.h"
#include "framework/xml/Unreadable.h"
#include "framework/xml/XmlValueKind.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace framework {

// A whole number written as text in a field the layout requires (a tag's
// text or an attribute's value), blanks around it aside;
// rtl::EVariantTypeCastError naming the value and the field
// (framework/xml/Unreadable.h) when it is absent, empty or not a whole
// number as the readers take one (TryWholeNumber). `conversion`: what the
// number is, for the message (a whole number, or a code of a table written
// as one).
int WholeNumberOf(std::string_view text, std::string_view field,
                  TConversion conversion = TConversion::cvInteger);

// A field's value as the models take it, converted from its text as the
// readers read it (TLeitor::ReadField).
class TField {
public:
    explicit TField(const TRawValue& raw) : raw_(raw) {}
    std::string Text() const { return raw_.Text(); }  // entity-decoded
    void AssignText(std::string& into) const { raw_.AssignText(into); }
    std::string Digits() const;                       // as written
    int Integer() const { return raw_.Integer(); }    // a whole number
    std::int64_t Int64() const { return raw_.Int64(); }  // one of 64 bits
    // The number of the field's digits, whatever else it holds (0 when
    // none): a field whose layout allows text.
    int DigitsNumber() const { return raw_.DigitsNumber(); }
    // The codes a table decodes, read leniently (a value that is no number
    // reads "0"): the number of the digits, and a decimal as a whole-number
    // text when it holds a whole number.
    std::string IntegerText() const;
    std::string DecimalText() const;
    double Number() const { return raw_.Decimal(); }
    rtl::Currency Amount() const { return raw_.Amount(); }
    rtl::TDateTime Date() const;
    rtl::TDateTime DateTime() const;
    rtl::TDateTime Time() const;

private:
    TRawValue raw_;
};

// The fields a reader reads from one group, as data: each name with what is
// done with its value (a function taking the target and the field), in the
// order they are read. TGroupReader::ReadFields reads them all in one pass
// over the group (framework/xml/FieldNames.h).
template <class T>
class TFieldTable {
public:
    struct Row {
        std::string_view tag;
        void (*read)(T& target, const TField& field);
    };
    TFieldTable(std::initializer_list<Row> rows) : rows_(rows), names_(NamesOf(rows)) {}
    const std::vector<Row>& Rows() const { return rows_; }
    const TFieldNames& Names() const { return names_; }

private:
    static TFieldNames NamesOf(std::initializer_list<Row> rows) {
        std::vector<std::string_view> names;
        for (const Row& row : rows) names.push_back(row.tag);
        return TFieldNames(names);
    }
    std::vector<Row> rows_;
    TFieldNames names_;
};

// Row readers that put a field, converted by its kind, into a member:
// {"vBC", AmountInto<&TICMS::vBC>}.
template <class>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
    using Class = C;
};
template <auto Member>
void AmountInto(typename MemberOf<decltype(Member)>::Class& target, const TField& field) {
    target.*Member = field.Amount();
}
template <auto Member>
void TextInto(typename MemberOf<decltype(Member)>::Class& target, const TField& field) {
    field.AssignText(target.*Member);
}
template <auto Member>
void NumberInto(typename MemberOf<decltype(Member)>::Class& target, const TField& field) {
    target.*Member = field.Number();
}

class TGroupReader {
public:
    explicit TGroupReader(TLeitor& leitor) : leitor_(leitor) { Reset(); }

    // Forgets every group found so far (after Arquivo changed).
    void Reset();

    // Cuts out occurrence `occurrence` of the group `tag` (end tag `endTag`,
    // the start tag when empty) from the group found at level - 1 (level 1:
    // the whole text). True when found; then it is Grupo and the group of
    // this level. Not found, or the parent level holds no group: Grupo is
    // empty and this level and every deeper one hold no group.
    // (Inline: a reader makes a score of cuts per NF-e item, half of them
    // for groups the item does not hold, which are answered quickly.)
    bool Cut(int level, std::string_view tag, std::string_view endTag = {}, int occurrence = 1) {
        // Level 1..9 below a level that holds a group (level 0 always does);
        // any other level is refused by CutOutside.
        const bool inRange = level >= 1 && level < TLeitor::kLevelCount;
        if (!inRange || (found_ >> (level - 1) & 1u) == 0) return CutOutside(level, tag, endTag, occurrence);
        const bool found = leitor_.CutGroup(level, tag, endTag, occurrence);
        // This level and every deeper one forgotten, then this level's answer.
        found_ &= (1u << level) - 1u;
        if (found) found_ |= 1u << level;
        return found;
    }

    // Where level-1 cuts look: inside the element `tag` of the whole text
    // (ScopeTo; when the text has none, nothing is found at level 1), or the
    // whole text (ScopeToWholeText). Every level is forgotten.
    bool ScopeTo(std::string_view tag);
    void ScopeToWholeText();

    // Field reads from Grupo; an absent or empty field gives "", 0 or the
    // date-time 0. With a stop tag, a field met only after <stopTag> counts
    // as absent. A present number, date or time that does not convert
    // refuses the document (rtl::EConvertError, framework/xml/Unreadable.h),
    // save the lenient reads below.
    std::string Text(std::string_view tag, std::string_view stopTag = {}) const;  // entity-decoded
    std::string Digits(std::string_view tag) const;   // as written
    int Integer(std::string_view tag) const;          // a whole number an int holds
    // A whole number of 64 bits: a field whose layout allows more digits
    // than an int holds.
    std::int64_t Int64(std::string_view tag) const;
    // The number of the field's digits, whatever else it holds (0 when
    // none), for a field whose layout allows text.
    int DigitsNumber(std::string_view tag) const;
    // The whole number of the digits as text ("0" when absent or when it
    // holds none), for enumerations that a numeric field carries: a code
    // is decoded by its table, leniently.
    std::string IntegerText(std::string_view tag) const;
    // A decimal field as a whole-number text when it holds a whole number
    // ("0" when absent or no number), else its general number text: a code
    // too.
    std::string DecimalText(std::string_view tag) const;
    double Number(std::string_view tag) const;             // decimal, as read
    rtl::Currency Amount(std::string_view tag) const;      // decimal, to four places
    rtl::TDateTime Date(std::string_view tag) const;       // yyyy-mm-dd
    rtl::TDateTime DateTime(std::string_view tag) const;   // first 19 characters
    rtl::TDateTime Time(std::string_view tag) const;       // hh:nn:ss
    std::string CnpjCpf(std::string_view stopTag = {}) const;
    std::string Attribute(std::string_view attribute, std::string_view tag) const;

    // The fields of the table from Grupo, each as its row reads it, row by
    // row: the same values as reading each field by itself.
    template <class T>
    void ReadFields(T& target, const TFieldTable<T>& table) const {
        // Room for a value per key, left as it is (RawValues sets each key's):
        // sixty-four views made empty first would cost more than most
        // tables' conversions.
        alignas(std::string_view) std::byte room[sizeof(std::string_view) * TFieldNames::kMost];
        std::string_view* const raws = std::launder(reinterpret_cast<std::string_view*>(room));
        leitor_.RawValues(table.Names(), raws);
        const bool documentText = leitor_.IsDocumentText();
        const auto& rows = table.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].read(target, TField(TRawValue(raws[table.Names().Key(i)], documentText, rows[i].tag)));
    }

    // The street, number, complement, district, municipality (code and
    // name), postal code and state that every address of the layouts has,
    // whatever else it holds.
    template <class Address>
    void ReadAddressLines(Address& ender) const {
        ender.xLgr = Text("xLgr");
        ender.nro = Text("nro");
        ender.xCpl = Text("xCpl");
        ender.xBairro = Text("xBairro");
        ender.cMun = Integer("cMun");
        ender.xMun = Text("xMun");
        ender.CEP = Integer("CEP");
        ender.UF = Text("UF");
    }

    // Reads every occurrence of a repeated group at `level` into a new item
    // appended to the collection: for n = 1, 2 ... until occurrence n is not
    // found, add an item and call read(item) with the occurrence as Grupo.
    template <class Collection, class ReadItem>
    void ReadEach(int level, std::string_view tag, Collection& collection, ReadItem read) {
        for (int n = 1; Cut(level, tag, {}, n); ++n) read(collection.AddItem());
    }
    // The same into the cleared collection.
    template <class Collection, class ReadItem>
    void ReadRepeated(int level, std::string_view tag, Collection& collection, ReadItem read) {
        collection.Clear();
        ReadEach(level, tag, collection, read);
    }

    // The document's frame: the Id and versao attributes of the opening tag
    // of the group `infTag`, which becomes the scope of every level-1 cut
    // that follows (the document's groups are read from inside it only).
    // Raises rtl::Exception "Não encontrei o atributo: Id" when the Id holds
    // no digit (or the group is absent) and "Não encontrei o atributo:
    // versao" when versao is missing or not a number.
    struct Frame {
        std::string id;
        double versao = 0;
    };
    Frame ReadFrame(std::string_view infTag);

    // The signature values inside the document's element `documentTag`
    // (Grupo := that element): the Reference URI as written, the first
    // DigestValue, SignatureValue and X509Certificate. Empty when the
    // document is not signed. The scope becomes that element.
    SignatureValues ReadSignature(std::string_view documentTag);

    TLeitor& Leitor() { return leitor_; }

private:
    TField Field(std::string_view tag) const { return TField(leitor_.RawValue(tag)); }
    // Cut for a level out of range (raises) or below a level that holds no
    // group (finds nothing).
    [[gnu::noinline]] bool CutOutside(int level, std::string_view tag, std::string_view endTag, int occurrence);

    TLeitor& leitor_;
    // Bit n: level n holds a group found for the current chain of parents
    // (bit 0, the whole text, always).
    std::uint32_t found_ = 1;
    static_assert(TLeitor::kLevelCount <= 32);
};

}  // namespace framework
