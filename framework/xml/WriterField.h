#pragma once
// One row of an XML writer's field table: the element name, its layout ID,
// kind, sizes, occurrence and description, exactly as TGerador::WriteField
// takes them. Writers keep the elements of a group as arrays of these rows
// and write them through WriteTableField; groups whose elements all come from
// members of one record use TMemberRow tables.
#include <span>
#include <string_view>

#include "framework/xml/Gerador.h"
#include "framework/xml/XmlValue.h"
#include "framework/xml/XmlValueKind.h"

namespace framework {

struct TWriterField {
    std::string_view tag;
    std::string_view id;
    TXmlValueKind kind;
    int minSize;
    int maxSize;
    int occurrence;  // 1 required, 0 optional
    std::string_view description;
};

// Writes the value as the row describes it (the text filter on, no attribute).
inline void WriteTableField(TGerador& gerador, const TWriterField& field, const TXmlValue& value) {
    gerador.WriteField(field.kind, field.id, field.tag, field.minSize, field.maxSize, field.occurrence,
                       value, field.description);
}

// The alert of a row's own field ("Conteúdo inválido" and the like).
inline void AddFieldAlert(TGerador& gerador, const TWriterField& field, std::string_view message,
                          std::string_view description = {}) {
    gerador.AddAlert(field.id, field.tag, description.empty() ? field.description : description, message);
}

// A row whose value is a member of a record.
template <class Record, class Member>
struct TMemberRow {
    TWriterField field;
    Member Record::*member;
};

template <class Record, class Member>
void WriteMemberRows(TGerador& gerador, std::span<const TMemberRow<Record, Member>> rows,
                     const Record& source) {
    for (const auto& row : rows) WriteTableField(gerador, row.field, source.*(row.member));
}

}  // namespace framework
