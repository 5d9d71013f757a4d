#pragma once
// The NF-e writer's field tables: one row per element (tag, layout ID, kind,
// sizes, occurrence, description), written through TGerador by one routine.
// Shared by the writer's units only.
#include <span>
#include <string_view>

#include "framework/xml/Gerador.h"
#include "framework/xml/WriterField.h"
#include "framework/xml/XmlValueKind.h"
#include "rtl/Currency.h"

namespace nfe::writer {

using framework::TXmlValueKind;

// A percentage: four places and up to 7 digits from layout 3.10 on, two
// places and up to 5 digits before.
inline constexpr auto kPct = static_cast<TXmlValueKind>(200);

// One element of a table (framework/xml/WriterField.h).
using TField = framework::TWriterField;

inline void WriteField(framework::TGerador& g, const TField& f, const framework::TXmlValue& value,
                       bool v310, int occurrence = -1) {
    TXmlValueKind kind = f.kind;
    int minSize = f.minSize;
    int maxSize = f.maxSize;
    if (kind == kPct) {
        kind = v310 ? TXmlValueKind::vkDecimal4 : TXmlValueKind::vkDecimal2;
        minSize = 1;
        maxSize = v310 ? 7 : 5;
    }
    g.WriteField(kind, f.id, f.tag, minSize, maxSize, occurrence < 0 ? f.occurrence : occurrence, value,
                 f.description);
}

// A group's amounts as data: each row with the member it writes.
template <class T>
struct TAmountRow {
    TField field;
    rtl::Currency T::*member;
};

template <class T>
void WriteAmounts(framework::TGerador& g, std::span<const TAmountRow<T>> rows, const T& source, bool v310) {
    for (const TAmountRow<T>& row : rows) WriteField(g, row.field, source.*(row.member), v310);
}

// True when any of the members holds a value above 0.
template <class T>
bool AnyAboveZero(std::span<const TAmountRow<T>> rows, const T& source) {
    for (const TAmountRow<T>& row : rows)
        if (source.*(row.member) > rtl::Currency()) return true;
    return false;
}

}  // namespace nfe::writer
