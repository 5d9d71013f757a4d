#pragma once
// The NF-e reader's view of TLeitor: cuts groups level by level and reads
// typed fields from the group cut out last, converted into the model's types.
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
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/Leitor.h"
#include "framework/XmlValueKind.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace nfe {

class TNFeGroupReader {
public:
    explicit TNFeGroupReader(framework::TLeitor& leitor) : leitor_(leitor) { Reset(); }

    // Forgets every group found so far (after Arquivo changed).
    void Reset();

    // Cuts out occurrence `occurrence` of the group `tag` (end tag `endTag`,
    // the start tag when empty) from the group found at level - 1 (level 1:
    // the whole text). True when found; then it is Grupo and the group of
    // this level. Not found, or the parent level holds no group: Grupo is
    // empty and this level and every deeper one hold no group.
    bool Cut(int level, std::string_view tag, std::string_view endTag = {}, int occurrence = 1);

    // Grupo := the whole text (Arquivo). Levels are left as they are.
    void UseWholeText();

    // Field reads from Grupo; an absent or empty field gives "", 0 or the
    // date-time 0.
    std::string Text(std::string_view tag) const;     // entity-decoded
    std::string Digits(std::string_view tag) const;   // as written
    int Integer(std::string_view tag) const;          // the field's digits as a number
    // The whole number of the digits as text ("0" when absent), for
    // enumerations that a numeric field carries.
    std::string IntegerText(std::string_view tag) const;
    // A decimal field as a whole-number text when it holds a whole number
    // ("0" when absent), else its general number text.
    std::string DecimalText(std::string_view tag) const;
    double Number(std::string_view tag) const;             // decimal, as read
    rtl::Currency Amount(std::string_view tag) const;      // decimal, to four places
    rtl::TDateTime Date(std::string_view tag) const;       // yyyy-mm-dd
    rtl::TDateTime DateTime(std::string_view tag) const;   // first 19 characters
    rtl::TDateTime Time(std::string_view tag) const;       // hh:nn:ss
    std::string CnpjCpf() const;
    std::string Attribute(std::string_view attribute, std::string_view tag) const;

    // A group's amount fields as data: each tag with the member it goes to.
    template <class T>
    struct AmountField {
        std::string_view tag;
        rtl::Currency T::*member;
    };
    template <class T, std::size_t N>
    void ReadAmounts(T& target, const AmountField<T> (&fields)[N]) const {
        for (const AmountField<T>& f : fields) target.*(f.member) = Amount(f.tag);
    }

    // Reads every occurrence of a repeated group at `level` into a new item
    // of the cleared collection: for n = 1, 2 ... until occurrence n is not
    // found, add an item and call read(item) with the occurrence as Grupo.
    template <class Collection, class ReadItem>
    void ReadRepeated(int level, std::string_view tag, Collection& collection, ReadItem read) {
        collection.Clear();
        for (int n = 1; Cut(level, tag, {}, n); ++n) read(collection.AddItem());
    }

    framework::TLeitor& Leitor() { return leitor_; }

private:
    framework::TLeitor& leitor_;
    // found_[n]: level n holds a group found for the current chain of parents.
    std::array<bool, framework::TLeitor::kLevelCount> found_{};
};

}  // namespace nfe
