#include "framework/xml/Unreadable.h"

#include <cstddef>
#include <iterator>

#include "framework/TextConcat.h"
#include "rtl/Exceptions.h"

namespace framework {

namespace {

// What each conversion reads, as its message names it (in TConversion's
// order).
constexpr std::string_view kWhatItReads[] = {
    "um valor inteiro válido",   // cvInteger
    "um valor decimal válido",   // cvDecimal
    "uma data válida",           // cvDate
    "uma hora válida",           // cvTime
    "uma data e hora válida",    // cvDateTime
    "um código válido",          // cvCode
};
static_assert(std::size(kWhatItReads) == static_cast<std::size_t>(TConversion::cvCode) + 1);

}  // namespace

std::string UnreadableMessage(TConversion conversion, std::string_view value, std::string_view field) {
    return Concat({"'", value, "' não é ", kWhatItReads[static_cast<std::size_t>(conversion)], " no campo ", field});
}

void RaiseUnreadable(TConversion conversion, std::string_view value, std::string_view field) {
    throw rtl::EConvertError(UnreadableMessage(conversion, value, field));
}

}  // namespace framework
