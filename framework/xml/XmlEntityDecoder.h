#pragma once
// The field-level entity decoder of the XML reader: every text field and
// attribute value that TLeitor gives back passes through it.
#include <string>
#include <string_view>

namespace framework {

// 1. "&amp;" becomes "&" first, then "&lt;", "&gt;", "&quot;" and "&#39;"
//    become their characters (so "&amp;lt;" ends as "<").
// 2. Character references become the character of their code point in
//    Windows-1252, "?" where the code page has none: "&#x" + hexadecimal
//    digits up to the next ";" (or the end of the text), and "&#" + decimal
//    digits + ";". A "&#x" reference without digits, or with characters that
//    are not hexadecimal digits, raises EConvertError; a "&#" not followed by
//    a well-formed decimal reference stays as it is.
// 3. Trimmed.
std::string DecodeXmlEntities(std::string_view text);

}  // namespace framework
