#pragma once
// The kinds of XML field values: the writer (TGerador) checks and formats a
// value by its kind, the reader (TLeitor) converts the text it finds by the
// same kind. The numbers are part of the contract between both sides.
#include <cstdint>

namespace framework {

enum class TXmlValueKind : std::uint8_t {
    vkText = 0,         // text, entity-decoded when read
    vkInteger = 1,      // whole number
    vkDate = 2,         // yyyy-mm-dd
    vkDateTime = 3,     // yyyy-mm-ddThh:nn:ss
    vkDigits = 4,       // text of digits, taken as it stands
    vkDecimal2 = 5,     // decimal number with 2 places
    vkDecimal3 = 6,     // 3 places
    vkDecimal4 = 7,     // 4 places
    vkDecimal10 = 8,    // 10 places
    vkTime = 9,         // hh:nn:ss
    vkDecimal6 = 10,    // 6 places
    vkCompactDate = 11, // yyyymmdd
    vkCompactTime = 12, // hhnnss
    vkSlashDate = 13,   // dd/mm/yyyy
};

// The number of decimal places of a decimal kind; -1 for the other kinds.
constexpr int DecimalPlacesOf(TXmlValueKind kind) {
    switch (kind) {
        case TXmlValueKind::vkDecimal2: return 2;
        case TXmlValueKind::vkDecimal3: return 3;
        case TXmlValueKind::vkDecimal4: return 4;
        case TXmlValueKind::vkDecimal6: return 6;
        case TXmlValueKind::vkDecimal10: return 10;
        default: return -1;
    }
}

}  // namespace framework
