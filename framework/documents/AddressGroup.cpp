/*
 * Writes an address group's elements from a table of rows, switching on each row's part to pick
 * the value and its treatment, so every writer gets the same checks for the same parts.
 */
#include "framework/documents/AddressGroup.h"

#include "framework/Util.h"
#include "framework/codes/CodeChecks.h"
#include "framework/codes/UfCodes.h"

namespace framework {

namespace {
constexpr std::string_view kInvalidContent = "Conteúdo inválido";
}

void WriteAddressElements(TGerador& gerador, std::span<const TAddressRow> rows,
                          const TAddressValues& a, bool adjustNumber) {
    for (const TAddressRow& row : rows) {
        switch (row.part) {
            case TAddressPart::xLgr: WriteTableField(gerador, row.field, a.xLgr); break;
            case TAddressPart::nro:  // padded as it is written, after the filter
                // CleanText runs before PadStreetNumber, so the zero fill is decided on the text
                // that is written, not on the raw input.
                WriteTableField(gerador, row.field, PadStreetNumber(adjustNumber, gerador.CleanText(a.nro)));
                break;
            case TAddressPart::xCpl: WriteTableField(gerador, row.field, a.xCpl); break;
            case TAddressPart::xBairro: WriteTableField(gerador, row.field, a.xBairro); break;
            case TAddressPart::cMun:
                // The code is written even when invalid; the alert comes after it, so the element
                // stays in the output and the alert names its field.
                WriteTableField(gerador, row.field, a.cMun);
                if (!IsValidMunicipalityCode(a.cMun)) AddFieldAlert(gerador, row.field, kInvalidContent);
                break;
            case TAddressPart::xMun: WriteTableField(gerador, row.field, a.xMun); break;
            case TAddressPart::CEP: WriteTableField(gerador, row.field, a.CEP); break;
            case TAddressPart::UF:
                WriteTableField(gerador, row.field, a.UF);
                if (!IsValidUfAbbreviation(a.UF)) AddFieldAlert(gerador, row.field, kInvalidContent);
                break;
            case TAddressPart::cPais: WriteTableField(gerador, row.field, a.cPais); break;
            case TAddressPart::xPais: WriteTableField(gerador, row.field, a.xPais); break;
            // Only the digits are written, so a number given as (11) 5555-1234 becomes 1155551234.
            case TAddressPart::fone: WriteTableField(gerador, row.field, ExtractDigits(a.fone)); break;
        }
    }
}

}  // namespace framework
