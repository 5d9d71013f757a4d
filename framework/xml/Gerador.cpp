/*
 * Formats values by kind, escapes them and writes them through TGerador, which appends tags to
 * ArquivoFormatoXML and turns size, occurrence and content problems into alert lines. WriteField
 * is the hub: it converts the value (IntegerOf, NumberOf, DateTimeOf), decides whether it counts
 * as empty, pads it, checks its size, raises alerts, fills the TXT field and then writes the
 * element unless SomenteValidar is set. WriteGroupTag keeps openTagPath_ and Opcoes.indentLevel_
 * in step, so each closing tag must follow its opening one. The CNPJ/CPF writers normalise the
 * number, go through WriteField and then add their own check-digit alerts.
 */
#include "framework/xml/Gerador.h"

#include <cmath>

#include "framework/TextConcat.h"
#include "framework/Util.h"
#include "framework/codes/CheckDigits.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "framework/xml/XmlText.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

using K = TXmlValueKind;

constexpr std::string_view kNoValue = "Nenhum valor informado";
constexpr std::string_view kTooShort = "Tamanho menor que o mínimo permitido";
constexpr std::string_view kTooLong = "Tamanho maior que o máximo permitido";
constexpr std::string_view kInvalidContent = "Conteúdo inválido";
// The kind's number of places is appended to this one, giving for example "...permitidas 2".
constexpr std::string_view kTooManyDecimals = "Numero máximo de casas decimais permitidas ";
constexpr int kBrazil = 1058;

// ---- Values by kind --------------------------------------------------------

bool RoundToInt64(double value, std::int64_t& result) {
    // A NaN or infinity is refused before the cast, whose result would otherwise be undefined.
    if (!std::isfinite(value)) return false;
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);  // ties to even
    // The bounds are -2^63 and 2^63: only a result inside [-2^63, 2^63) fits an int64 and may be
    // cast.
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) return false;
    result = static_cast<std::int64_t>(r);
    return true;
}

// The value as a whole number; 0 when it does not convert.
std::int64_t IntegerOf(const TXmlValue& value) {
    std::int64_t result = 0;
    switch (value.Type()) {
        case TXmlValue::TType::vtInteger: return value.AsInt64();
        case TXmlValue::TType::vtText: {
            const std::string text = value.AsString();
            // The trimmed text is read as an integer first; "12.6" fails that, then parses as 12.6
            // and rounds to 13.
            if (rtl::TryStrToInt64(rtl::TrimView(text), result)) return result;
            double number = 0;
            if (rtl::TryStrToFloat(text, number) && RoundToInt64(number, result)) return result;
            return 0;
        }
        // Floats and any other type go through AsFloat; a result that is not finite or is out of
        // range gives 0.
        default: return RoundToInt64(value.AsFloat(), result) ? result : 0;
    }
}

// The value as a number; 0 when it does not convert.
double NumberOf(const TXmlValue& value) {
    double result = 0;
    // Text that does not parse gives 0, as does a non-finite number of another type.
    if (value.IsText()) return rtl::TryStrToFloat(value.AsString(), result) ? result : 0;
    result = value.AsFloat();
    return std::isfinite(result) ? result : 0;
}

// The value as a date-time of the years 1 to 9999; raises EConvertError.
rtl::TDateTime DateTimeOf(const TXmlValue& value) {
    const rtl::TDateTime result = value.AsDateTime();
    constexpr double kFirstDay = -693593;    // 0001-01-01
    constexpr double kPastLastDay = 2958466; // 10000-01-01
    // Outside these bounds the date cannot be decoded into a four-digit year; this exception is
    // the only one that can leave WriteField.
    if (!std::isfinite(result) || result < kFirstDay || result >= kPastLastDay)
        throw rtl::EConvertError("Argumento de data inválido");
    return result;
}

std::string TwoDigits(int n) { return FormatIntZeroFilled(2, n); }

// vkCompactDate gives yyyymmdd, vkSlashDate gives dd/mm/yyyy, and every other kind (vkDateTime
// included) gives yyyy-mm-dd.
std::string DateText(rtl::TDateTime dt, K kind) {
    int y, m, d;
    rtl::DecodeDate(dt, y, m, d);
    const std::string year = FormatIntZeroFilled(4, y);
    switch (kind) {
        case K::vkCompactDate: return year + TwoDigits(m) + TwoDigits(d);
        case K::vkSlashDate: return Concat({TwoDigits(d), "/", TwoDigits(m), "/", year});
        default: return Concat({year, "-", TwoDigits(m), "-", TwoDigits(d)});
    }
}

// Milliseconds are dropped; an empty separator gives the compact form hhnnss.
std::string TimeText(rtl::TDateTime dt, std::string_view separator) {
    int h, n, s, ms;
    rtl::DecodeTime(dt, h, n, s, ms);
    return Concat({TwoDigits(h), separator, TwoDigits(n), separator, TwoDigits(s)});
}

// Only the date parts are compared, so any time on the empty date also counts as null.
bool IsNullDateOf(rtl::TDateTime dt) {
    int y, m, d;
    rtl::DecodeDate(dt, y, m, d);
    return IsNullDate(y, m, d);
}

// Milliseconds are ignored, so 00:00:00.500 counts as midnight.
bool IsMidnight(rtl::TDateTime dt) {
    int h, n, s, ms;
    rtl::DecodeTime(dt, h, n, s, ms);
    return h == 0 && n == 0 && s == 0;
}

// ---- Escaping ---------------------------------------------------------------

// A text that is one CDATA section is markup-safe as it stands.
bool IsSingleCDataSection(std::string_view text) {
    constexpr std::string_view open = "<![CDATA[", close = "]]>";
    if (!rtl::StartsWith(text, open) || !rtl::EndsWith(text, close) ||
        text.size() < open.size() + close.size())
        return false;
    // The inner text must not hold "]]>", because a second section end would leave text outside
    // the section; "<![CDATA[a]]>b]]>" is therefore escaped whole.
    return text.substr(open.size(), text.size() - open.size() - close.size()).find(close) ==
           std::string_view::npos;
}

// Only the space character is collapsed, not tabs; "a   b" becomes "a b", and a leading run keeps
// one blank, which the caller's trim removes.
std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

}  // namespace

// So that no value can break the document; a single CDATA section (the NFC-e
// QR code) stays as it is.
std::string EscapeMarkup(std::string_view text) {
    // The fast path returns text free of all four characters unchanged; the apostrophe is never
    // escaped here.
    if (text.find_first_of("&<>\"") == std::string_view::npos || IsSingleCDataSection(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string EscapeAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string AsCDataSection(std::string_view text) {
    // The text is returned as it stands so that the caller's escaping handles it.
    if (text.find("]]>") != std::string_view::npos) return std::string(text);
    return "<![CDATA[" + std::string(text) + "]]>";
}

// ---- Free functions -------------------------------------------------------------

namespace {

// A written number made of zeros only (its sign and decimal mark aside).
bool ShowsZero(std::string_view text, char decimalChar) {
    // For "-0.00" or "0,00" with ',' this is true and for "0.01" it is false; an empty text also
    // counts as zero.
    return text.find_first_not_of(std::string{'-', '0', decimalChar}) == std::string_view::npos;
}

}  // namespace

std::string CleanXmlText(bool collapseBlanks, std::string_view text, bool stripAccents,
                         bool replaceLineBreaks) {
    // Order matters: accents, then blank runs, then line breaks, then the trim. A blank text skips
    // the line-break replacement and goes straight to the trim.
    std::string s = stripAccents ? StripAccents(text) : std::string(text);
    if (collapseBlanks) s = CollapseBlanks(s);
    if (replaceLineBreaks && !rtl::TrimView(s).empty()) s = ReplaceLineBreaks(s, ";");
    return rtl::Trim(s);
}

// Escaping makes and takes no blank, line break or accent: doing it last
// gives what doing it second would.
std::string FilterXmlText(bool collapseBlanks, std::string_view text, bool stripAccents,
                          bool replaceLineBreaks) {
    return ConvertXmlEntities(CleanXmlText(collapseBlanks, text, stripAccents, replaceLineBreaks), false, false);
}

bool TagStartsWithListItem(std::string_view tagText, std::string_view itemList) {
    std::size_t start = 0;
    // Using <= lets a last item without a trailing bar still be tested. The empty items around the
    // bars are skipped, so the leading "|" never matches every tag. With "|det|infAdic|", the tag
    // "detExport" matches "det".
    while (start <= itemList.size()) {
        std::size_t bar = itemList.find('|', start);
        if (bar == std::string_view::npos) bar = itemList.size();
        const std::string_view item = itemList.substr(start, bar - start);
        if (!item.empty() && rtl::StartsWith(tagText, item)) return true;
        start = bar + 1;
    }
    return false;
}

bool IsNullDate(int year, int month, int day) { return year == 1899 && month == 12 && day == 30; }

// ---- TGerador -------------------------------------------------------------------

std::string TGerador::CleanText(std::string_view text) const {
    // Line breaks are always replaced, as in the filtered path of WriteField, so emptiness is
    // decided on the text that will actually be written.
    return CleanXmlText(Opcoes.RetirarEspacos, text, Opcoes.RetirarAcentos, true);
}

std::string TGerador::Indentation() const {
    // A level that drops to zero or below gives no indentation at all.
    const int blanks = Opcoes.TamanhoIdentacao * Opcoes.indentLevel_;
    return blanks > 0 ? std::string(static_cast<std::size_t>(blanks), ' ') : std::string();
}

void TGerador::AddAlert(std::string_view id, std::string_view tag, std::string_view description,
                        std::string_view message) {
    if (rtl::TrimView(message).empty()) return;
    // The path is taken at the moment of the call, so an alert raised inside a group names every
    // group open around it.
    std::string line = rtl::ReplaceAll(Opcoes.FormatoAlerta, "%TAGNIVEL%", openTagPath_);
    line = rtl::ReplaceAll(line, "%TAG%", tag);
    line = rtl::ReplaceAll(line, "%ID%", id);
    line = rtl::ReplaceAll(line, "%MSG%", message);
    line = rtl::ReplaceAll(line, "%DESCRICAO%", rtl::TrimView(description));
    ListaDeAlertas.push_back(std::move(line));
}

void TGerador::WriteGroupTag(std::string_view tagText, std::string_view id, bool indent) {
    const bool closing = rtl::StartsWith(tagText, "/");

    if (TxtActive()) {
        StartTxtLine(id);
        // In the TXT output, the first attribute's name and the text between the first two quotes
        // become one field. For example, `ide x="1"` fills field "x" with "1".
        if (tagText.find("=\"") != std::string_view::npos ||
            tagText.find("= \"") != std::string_view::npos) {
            const std::size_t blank = tagText.find(' ');
            const std::size_t equals =
                blank == std::string_view::npos ? blank : tagText.find('=', blank + 1);
            const std::size_t q1 = tagText.find('"');
            const std::size_t q2 = q1 == std::string_view::npos ? q1 : tagText.find('"', q1 + 1);
            if (equals != std::string_view::npos && q2 != std::string_view::npos)
                FillTxtField(tagText.substr(blank + 1, equals - blank - 1),
                             tagText.substr(q1 + 1, q2 - q1 - 1));
        }
    }

    if (!TagStartsWithListItem(tagText, PathSkipList)) {
        if (!closing) {
            openTagPath_.append("<").append(tagText).append(">");
        } else {
            const std::string_view name = tagText.substr(1);
            // A closing det tag cuts the path from the first "<det" onward, since its opening
            // entry may carry attributes and so would not match "<det>" exactly.
            if (rtl::StartsWith(name, "det")) {
                const std::size_t det = openTagPath_.find("<det");
                if (det != std::string::npos) openTagPath_.erase(det);
            } else {
                // Other closings remove only an entry written exactly as "<name>".
                const std::string open = Concat({"<", name, ">"});
                const std::size_t at = openTagPath_.find(open);
                if (at != std::string::npos) openTagPath_.erase(at, open.size());
            }
        }
    }

    // The level is lowered before a closing tag is written, so that the tag lines up with its
    // opening tag.
    if (indent && closing) --Opcoes.indentLevel_;
    // A tag that begins with an IndentSkipList item is written one level further out.
    if (TagStartsWithListItem(tagText, IndentSkipList)) --Opcoes.indentLevel_;

    if (Opcoes.IdentarXML) ArquivoFormatoXML += Indentation();
    ArquivoFormatoXML += '<';
    ArquivoFormatoXML += tagText;
    ArquivoFormatoXML += '>';
    if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";

    // The level is raised after an opening tag, so its children sit one level deeper.
    if (indent && !closing) ++Opcoes.indentLevel_;
}

void TGerador::WriteField(TXmlValueKind kind, std::string_view idText, std::string_view tagText,
                          int minSize, int maxSize, int occurrence, const TXmlValue& value,
                          std::string_view description, bool filter,
                          std::string_view attributeText) {
    const std::string id(rtl::TrimView(idText));
    const std::string tag(rtl::TrimView(tagText));
    const std::string_view attribute = rtl::TrimView(attributeText);

    // The text by kind, and whether the value counts as empty.
    std::string t;
    bool empty = false;
    const int places = DecimalPlacesOf(kind);
    switch (kind) {
        case K::vkText:
            // Filtered first: a text the filter empties is empty, and so
            // read back.
            t = filter ? CleanText(value.AsString()) : rtl::Trim(value.AsString());
            empty = t.empty();
            break;
        case K::vkDigits: {
            const std::string text = value.AsString();
            t = rtl::Trim(text);
            // Emptiness is judged on the untrimmed text.
            empty = text.empty();
            break;
        }
        case K::vkInteger: {
            const std::int64_t n = IntegerOf(value);
            t = rtl::IntToStr(n);
            // A required zero counts as a value and is written as "0"; only an optional zero is
            // left out.
            empty = n == 0 && occurrence == 0;
            break;
        }
        case K::vkDate:
        case K::vkCompactDate:
        case K::vkSlashDate: {
            const rtl::TDateTime dt = DateTimeOf(value);
            t = DateText(dt, kind);
            empty = IsNullDateOf(dt);
            break;
        }
        case K::vkDateTime: {
            const rtl::TDateTime dt = DateTimeOf(value);
            // vkDateTime takes the default date form, giving yyyy-mm-ddThh:nn:ss.
            t = Concat({DateText(dt, kind), "T", TimeText(dt, ":")});
            empty = IsNullDateOf(dt);
            break;
        }
        case K::vkTime:
        case K::vkCompactTime: {
            const rtl::TDateTime dt = DateTimeOf(value);
            t = TimeText(dt, kind == K::vkTime ? ":" : "");
            // A time kind counts as empty at midnight.
            empty = IsMidnight(dt);
            break;
        }
        case K::vkDecimal2:
        case K::vkDecimal3:
        case K::vkDecimal4:
        case K::vkDecimal6:
        case K::vkDecimal10: {
            const double number = NumberOf(value);
            const bool whole = Opcoes.SuprimirDecimais && number == std::trunc(number);
            // Without suppression the written text has one more character than the given sizes
            // count, which leaves room for the decimal mark.
            if (!Opcoes.SuprimirDecimais) {
                ++minSize;
                ++maxSize;
            }
            if (whole) {
                // With SuprimirDecimais set, 15.0 is written as "15".
                t = FormatFloatWithDecimalChar(Opcoes.DecimalChar, "0", number);
            } else {
                t = FormatFloatWithDecimalChar(Opcoes.DecimalChar, DecimalPicture(places), number);
                // Places beyond the kind's only show in the exponent form.
                const std::size_t point = t.find(Opcoes.DecimalChar);
                const std::size_t from =
                    (point == std::string::npos ? 0 : point + 1) + static_cast<std::size_t>(places);
                int beyond = 0;
                // Whatever follows the kind's places, if it parses as a positive integer, raises
                // the alert; the value is still written as formatted.
                if (from < t.size() && rtl::TryStrToInt(t.substr(from, 10), beyond) && beyond > 0)
                    AddAlert(id, tag, description, Concat({kTooManyDecimals, rtl::IntToStr(places)}));
            }
            // Empty as it is written: 0.004 shows 0.00 and reads back as 0.
            empty = occurrence == 0 && ShowsZero(t, Opcoes.DecimalChar);
            break;
        }
        default:
            break;  // an unknown kind writes an empty text that never counts as empty
    }
    // Integer and decimal kinds are zero-filled on the left up to minSize; an integer 7 with
    // minSize 3 becomes "007".
    if ((kind == K::vkInteger || places > 0) && static_cast<int>(t.size()) < minSize)
        t = FillLeftToWidth(t, minSize, '0');
    // For example, an alphanumeric CNPJ in a digits field keeps its letters and raises this alert.
    if (kind == K::vkDigits && !IsAllDigits(t)) AddAlert(id, tag, description, kInvalidContent);

    // The size and occurrence message.
    std::string message;
    const int length = static_cast<int>(t.size());
    // A length of 0 or 1 is never reported as too short. A too-long length overrides either
    // message.
    if (occurrence == 1 && empty && minSize > 0) message = kNoValue;
    else if (length < minSize && length > 1) message = kTooShort;
    if (length > maxSize) message = kTooLong;
    if (!message.empty() && message != kNoValue && !empty)
        message.append(" [").append(value.AsString()).append("]");
    AddAlert(id, tag, description, message);

    // Validation only: alerts are kept, but neither TXT nor XML is written.
    if (Opcoes.SomenteValidar) return;
    FillTxtField(tag, empty ? std::string_view() : std::string_view(t));

    std::string attr = attribute.empty() ? std::string() : Concat({" ", attribute});
    // A required empty value still gives an empty element; when indenting, its attribute is
    // dropped.
    if (occurrence == 1 && empty) {
        if (Opcoes.IdentarXML) {
            ArquivoFormatoXML += Indentation();
            attr.clear();
        }
        if (Opcoes.TagVaziaNoFormatoResumido) ArquivoFormatoXML += Concat({"<", tag, attr, "/>"});
        else ArquivoFormatoXML += Concat({"<", tag, attr, "></", tag, ">"});
        if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
        return;
    }
    if (empty) return;  // optional and empty: nothing

    // The filter also escapes. An unfiltered value goes through EscapeMarkup, which keeps a single
    // CDATA section such as a QR code as it is.
    const std::string content =
        filter ? FilterXmlText(Opcoes.RetirarEspacos, t, Opcoes.RetirarAcentos, true) : EscapeMarkup(t);
    if (Opcoes.IdentarXML) ArquivoFormatoXML += Indentation();
    ArquivoFormatoXML += Concat({"<", tag, attr, ">", content, "</", tag, ">"});
    if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
}

bool WritesAsZero(TXmlValueKind kind, double number) {
    // The test always uses '.', whatever Opcoes.DecimalChar is; the result is the same for any
    // mark.
    return ShowsZero(FormatFloatWithDecimalChar('.', DecimalPicture(DecimalPlacesOf(kind)), number), '.');
}

void TGerador::WriteCnpjCpfField(std::string_view cnpjId, std::string_view cpfId,
                                 std::string_view value, bool required, bool pad) {
    // An alphanumeric CNPJ keeps its letters; the CNPJ check then reports
    // that the layout takes digits only.
    std::string digits = CnpjCharacters(rtl::TrimView(value));
    // Padding follows the one rule that the access key follows too.
    std::size_t count = digits.size();
    // An optional empty value is not padded and stays empty.
    if (pad && (required || count > 0)) {
        digits = PaddedCnpjOrCpf(digits);
        // After padding, "123" counts as 11 and goes to CPF. A 15-character number counts as 14,
        // so only WriteField's too-long alert names it.
        count = digits.size() <= 11 ? 11 : 14;  // a longer number is reported by its size
    }
    const int occurrence = required ? 1 : 0;
    // Counts 0 and 12 and up go to the CNPJ branch. A required empty value there gives an empty
    // CNPJ element with no alert, since minSize is 0.
    if (count >= 1 && count <= 11) {
        WriteField(K::vkText, cpfId, "CPF", 0, 11, occurrence, digits, "", true);
        if (!ValidateCpfText(digits).empty()) AddAlert(cpfId, "CPF", "CPF", kInvalidContent);
    } else {
        // A number longer than 14 is written whole, so that the size check
        // reports it instead of losing digits.
        WriteField(K::vkText, cnpjId, "CNPJ", 0, 14, occurrence, digits, "", true);
        // The check-digit test is skipped for an empty number.
        if (count > 0 && !ValidateCnpjText(digits).empty()) AddAlert(cnpjId, "CNPJ", "CNPJ", kInvalidContent);
    }
    // Without padding, a 12-character number gets this alert, under an ID that joins both IDs.
    if (count != 0 && count != 11 && count != 14)
        AddAlert(Concat({cnpjId, "-", cpfId}), "CNPJ-CPF", "CNPJ/CPF", kInvalidContent);
}

void TGerador::WriteCnpjForCountry(std::string_view id, std::string_view cnpj, int country,
                                   bool required) {
    if (country != kBrazil) {
        // A foreign party always gets a required empty element; maxSize 0 allows no content.
        WriteField(K::vkText, id, "CNPJ", 0, 0, 1, "", "CNPJ(MF)", true);
        return;
    }
    // An alphanumeric CNPJ keeps its letters: the kind's check reports them.
    const std::string digits = CnpjCharacters(rtl::TrimView(cnpj));
    // A Brazilian CNPJ must be exactly 14 characters.
    WriteField(K::vkDigits, id, "CNPJ", 14, 14, required ? 1 : 0, digits, "CNPJ(MF)", true);
    if (!ValidateCnpjText(digits).empty()) AddAlert(id, "CNPJ", "CNPJ(MF)", kInvalidContent);
}

void TGerador::AppendRawText(std::string_view text) { ArquivoFormatoXML += text; }

}  // namespace framework
