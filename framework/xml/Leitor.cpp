#include "framework/xml/Leitor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "framework/AsciiSearch.h"
#include "framework/TextConcat.h"
#include "framework/Util.h"
#include "framework/xml/CanonicalXml.h"
#include "framework/xml/Unreadable.h"
#include "framework/xml/XmlEntityDecoder.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// rtl::TrimView, without the call for a name that has nothing to trim.
std::string_view Trimmed(std::string_view name) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    return name.empty() || (!blank(name.front()) && !blank(name.back())) ? name : rtl::TrimView(name);
}

TXmlValue DateTimeValue(rtl::TDateTime value) { return TXmlValue::FromDateTime(value); }

// Whether a raw text holds an '&' (a reference of the canonical text).
// Most values are a few bytes long: up to sixteen are read as two words,
// overlapping where shorter, each tested for an '&' in all its bytes at
// once, inline; longer ones are left to memchr.
[[gnu::always_inline]] inline bool HoldsReference(std::string_view raw) {
    const char* const d = raw.data();
    const std::size_t n = raw.size();
    if (n > 16) return std::memchr(d, '&', n) != nullptr;
    if (n < 4) return (n > 0 && d[0] == '&') || (n > 1 && d[1] == '&') || (n > 2 && d[2] == '&');
    std::uint64_t first = 0, last = 0;
    if (n >= 8) {
        std::memcpy(&first, d, 8);
        std::memcpy(&last, d + n - 8, 8);
    } else {
        // (The words' upper bytes stay zero, which is no '&'.)
        std::memcpy(&first, d, 4);
        std::memcpy(&last, d + n - 4, 4);
    }
    // A byte of v is zero exactly where the word held an '&'; the test for
    // a zero byte below is exact (it has no false hits).
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const auto hasAmpersand = [](std::uint64_t word) {
        const std::uint64_t v = word ^ (kOnes * '&');
        return ((v - kOnes) & ~v & kHighs) != 0;
    };
    return hasAmpersand(first) || hasAmpersand(last);
}

// The raw text of a document's canonical text unescaped (into `decoded`
// when it holds a reference); another text's raw text as it stands.
std::string_view Unescaped(std::string_view raw, bool documentText, std::string& decoded) {
    if (!documentText || !HoldsReference(raw)) return raw;
    decoded = UnescapeCanonical(raw);
    return decoded;
}

// A text field's value: a document's value is the text the XML holds;
// another text's value is decoded by the field decoder.
std::string TextValue(std::string_view raw, bool documentText) {
    if (raw.empty()) return {};
    if (!documentText) return DecodeXmlEntities(raw);
    return HoldsReference(raw) ? UnescapeCanonical(raw) : std::string(raw);
}

// A plain decimal taken apart: its sign, its digits as one whole number and
// how many of them follow the separator ("-12.50": negative, 1250, 2).
struct PlainDecimal {
    bool negative = false;
    std::uint64_t digits = 0;
    std::size_t places = 0;
};

// Whether the text is a plain decimal (a sign, digits and at most one '.'
// or ',' among them, at most fifteen significant digits and fifteen
// places), then taken apart into `decimal`; false for any other text, and
// under a decimal separator other than '.' and ','.
[[gnu::always_inline]] inline bool ReadPlainDecimal(std::string_view text, PlainDecimal& decimal) {
    const char separator = rtl::FormatSettings().DecimalSeparator;
    if (separator != '.' && separator != ',') return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    decimal.negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const first = p;
    const char* point = nullptr;
    std::uint64_t digits = 0;  // past fifteen significant digits it may wrap: the text is then refused
    for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit <= 9)
            digits = digits * 10 + digit;
        else if ((*p == '.' || *p == ',') && point == nullptr)
            point = p;
        else
            return false;
    }
    const std::size_t count = static_cast<std::size_t>(end - first) - (point != nullptr ? 1 : 0);
    decimal.places = point != nullptr ? static_cast<std::size_t>(end - point - 1) : 0;
    if (count == 0 || decimal.places > 15) return false;
    if (count > 15) {
        // The significant digits begin at the first that is not zero.
        std::size_t zeros = 0;
        for (const char* z = first; z < end && (*z == '0' || z == point); ++z) zeros += z == point ? 0 : 1;
        if (count - zeros > 15) return false;
    }
    decimal.digits = digits;
    return true;
}

// The value of a plain decimal, the same as ParseFloatOrDefault gives it,
// without its copies.
double PlainDecimalValue(const PlainDecimal& decimal) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(decimal.digits) / kPowersOfTen[decimal.places];
    return decimal.negative ? -v : v;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the sign it may begin with.
std::string_view Unsigned(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return text;
}

// Whether the text is a whole number as the readers take one: a sign, then
// decimal digits only.
bool IsWholeNumber(std::string_view text) {
    text = Unsigned(text);
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// A whole-number field's value (unescaped) as a T; 0 when empty. A present
// value that is no whole number, or whose number T cannot hold, is refused
// naming the field `name`, never read as 0.
template <class T>
T WholeValue(std::string_view value, std::string_view name) {
    T number = 0;
    if (!value.empty() && !TryWholeNumber(value, number)) RaiseUnreadable(TConversion::cvInteger, value, name);
    return number;
}

// Whether the text is a decimal as the readers take one: a sign, then
// digits with at most one '.' or ',' among them (the decimal mark), at
// least one digit. No exponent and no thousands separator: "1e400" and
// "1.234,56" are no decimal of the layouts.
bool IsDecimalNumber(std::string_view text) {
    bool digit = false, mark = false;
    for (const char c : Unsigned(text)) {
        if (IsAsciiDigit(c))
            digit = true;
        else if ((c == '.' || c == ',') && !mark)
            mark = true;
        else
            return false;
    }
    return digit;
}

// A decimal value other than a plain one (apart from which most are):
// unescaped, a decimal whose value a double holds; any other is refused
// naming the field `name`.
[[gnu::noinline]] double GeneralDecimal(std::string_view raw, bool documentText, std::string_view name) {
    std::string decoded;
    raw = Unescaped(raw, documentText, decoded);
    if (raw.empty()) return 0.0;
    const double value = IsDecimalNumber(raw) ? ParseFloatOrDefault(raw, std::numeric_limits<double>::quiet_NaN())
                                              : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(value)) RaiseUnreadable(TConversion::cvDecimal, raw, name);
    return value;
}

// A decimal field's value; 0 when empty. A present value that is no
// decimal is refused naming the field `name`.
double DecimalValue(std::string_view raw, bool documentText, std::string_view name) {
    // A plain decimal holds no reference to unescape.
    if (raw.empty()) return 0.0;
    PlainDecimal decimal;
    if (ReadPlainDecimal(raw, decimal)) return PlainDecimalValue(decimal);
    return GeneralDecimal(raw, documentText, name);
}

// The amount of any other decimal field's value (apart from the plain
// ones, which most are); a value beyond the range of four places is refused.
[[gnu::noinline]] rtl::Currency GeneralAmount(std::string_view raw, bool documentText, std::string_view name) {
    const double value = DecimalValue(raw, documentText, name);
    try {
        return rtl::Currency::FromDouble(value);
    } catch (const rtl::EConvertError&) {
        std::string decoded;
        RaiseUnreadable(TConversion::cvDecimal, Unescaped(raw, documentText, decoded), name);
    }
}

// A decimal field's amount: rtl::Currency::FromDouble of its value. A plain
// decimal of at most four places and digits below 2^52 / 10^4 is its count
// of ten-thousandths N itself: its double, the nearest to N / 10^4, lies
// within N * 2^-53 < 1/2 of N once multiplied by 10^4, so rounding to the
// nearest ten-thousandth gives N again.
rtl::Currency AmountValue(std::string_view raw, bool documentText, std::string_view name) {
    if (raw.empty()) return rtl::Currency();
    PlainDecimal decimal;
    if (ReadPlainDecimal(raw, decimal) && decimal.places <= 4) {
        static constexpr std::uint64_t kScale[] = {10000, 1000, 100, 10, 1};
        constexpr std::uint64_t kExact = std::uint64_t{1} << 52;
        if (decimal.digits < kExact / 10000) {
            const auto count = static_cast<std::int64_t>(decimal.digits * kScale[decimal.places]);
            return rtl::Currency::FromRaw(decimal.negative ? -count : count);
        }
    }
    return GeneralAmount(raw, documentText, name);
}

// Where the numbers of a date or time kind stand in its value: each part
// as its first character (1-based) and its count; a kind without a date
// (or without a time) has none. With the conversion a value that does not
// convert is refused by, and where the ':' between the hours, minutes and
// seconds stand (0: the layout has none), so that a time written without
// its seconds is refused rather than read with the digits after it (a UTC
// offset's hours) as its seconds.
struct TDatePart {
    int index = 0, count = 0;
};
struct TDateLayout {
    TXmlValueKind kind;
    TConversion conversion;
    TDatePart year, month, day, hour, minute, second;
    int colons[2] = {0, 0};
};
constexpr TDateLayout kDateLayouts[] = {
    {TXmlValueKind::vkDate, TConversion::cvDate, {1, 4}, {6, 2}, {9, 2}, {}, {}, {}},
    // A UTC offset after the seconds is not read.
    {TXmlValueKind::vkDateTime, TConversion::cvDateTime, {1, 4}, {6, 2}, {9, 2}, {12, 2}, {15, 2}, {18, 2}, {14, 17}},
    {TXmlValueKind::vkTime, TConversion::cvTime, {}, {}, {}, {1, 2}, {4, 2}, {7, 2}, {3, 6}},
    {TXmlValueKind::vkCompactDate, TConversion::cvDate, {1, 4}, {5, 2}, {7, 2}, {}, {}, {}},
    {TXmlValueKind::vkCompactTime, TConversion::cvTime, {}, {}, {}, {1, 2}, {3, 2}, {5, 2}},
    {TXmlValueKind::vkSlashDate, TConversion::cvDate, {7, 4}, {4, 2}, {1, 2}, {}, {}, {}},
};

// The value of a present field of a date or time kind, each part all the
// decimal digits its place holds ("2018-$8-16" and "2018-+8-16" make no
// month) making a date or time that exists, its time's parts apart by ':';
// otherwise the field's value is refused, naming it and the field.
TXmlValue DateValue(const TDateLayout& layout, std::string_view raw, std::string_view name) {
    bool ok = true;
    for (const int at : layout.colons)
        if (at > 0 && (raw.size() < static_cast<std::size_t>(at) || raw[static_cast<std::size_t>(at) - 1] != ':')) ok = false;
    const auto part = [&](TDatePart at) {
        const std::string digits = rtl::Copy(raw, at.index, at.count);
        int value = 0;
        if (ok && !(static_cast<int>(digits.size()) == at.count &&
                    std::all_of(digits.begin(), digits.end(), IsAsciiDigit) && rtl::TryStrToInt(digits, value)))
            ok = false;
        return value;
    };
    rtl::TDateTime date = 0, time = 0;
    if (layout.year.count > 0) {
        const int year = part(layout.year), month = part(layout.month), day = part(layout.day);
        ok = ok && rtl::TryEncodeDate(year, month, day, date);
    }
    if (layout.hour.count > 0) {
        const int hour = part(layout.hour), minute = part(layout.minute), second = part(layout.second);
        ok = ok && rtl::TryEncodeTime(hour, minute, second, 0, time);
    }
    if (!ok) RaiseUnreadable(layout.conversion, raw, name);
    return DateTimeValue(layout.year.count == 0 ? time : rtl::DateWithTime(date, time));
}

// Converts the raw (trimmed) text of a present field by its kind; the raw
// text of a document's canonical text is first unescaped into the value the
// XML holds, which is then read as it stands. A value that does not convert
// is refused naming the field `name`.
TXmlValue ConvertRawValue(TXmlValueKind kind, std::string_view raw, bool documentText, std::string_view name) {
    using K = TXmlValueKind;
    switch (kind) {
        case K::vkText: return TXmlValue(TextValue(raw, documentText));
        case K::vkDecimal2:
        case K::vkDecimal3:
        case K::vkDecimal4:
        case K::vkDecimal6:
        case K::vkDecimal10: return TXmlValue(DecimalValue(raw, documentText, name));
        default: break;
    }
    std::string decoded;
    raw = Unescaped(raw, documentText, decoded);
    switch (kind) {
        case K::vkDigits: return TXmlValue(raw);
        case K::vkInteger: return TXmlValue(WholeValue<std::int64_t>(raw, name));
        default: break;
    }
    if (raw.empty()) return DateTimeValue(0);
    for (const TDateLayout& layout : kDateLayouts)
        if (layout.kind == kind) return DateValue(layout, raw, name);
    return TXmlValue();
}

bool IsKnownKind(TXmlValueKind kind) {
    return static_cast<unsigned>(kind) <= static_cast<unsigned>(TXmlValueKind::vkSlashDate);
}

}  // namespace

bool TryWholeNumber(std::string_view text, int& value) { return IsWholeNumber(text) && rtl::TryStrToInt(text, value); }

bool TryWholeNumber(std::string_view text, std::int64_t& value) {
    return IsWholeNumber(text) && rtl::TryStrToInt64(text, value);
}

// The searches for tags in a text of the reader: through the text's tag
// index where the name allows it, else by plain substring search; both give
// the same answer.
class TLeitor::Search {
public:
    Search(const Text& text, const std::shared_ptr<TTagNames>& names) : text_(text.bytes) {
        // The index's entries are 32-bit positions; the empty text needs none
        // (and is shared by every reader).
        if (text_.empty() || text_.size() >= std::numeric_limits<std::uint32_t>::max()) return;
        index_ = text.index ? text.index.get() : Index(text, names);
    }

    std::size_t TextSize() const { return text_.size(); }

    // The first "<" + name + delimiter wholly inside text[from, to).
    std::size_t Find(std::string_view name, char delimiter, std::size_t from, std::size_t to) const {
        std::size_t found;
        if (FindInIndex(name, delimiter, from, to, found)) return found;
        return FindExact(text_, Concat({"<", name, std::string_view(&delimiter, 1)}), from, to);
    }

    // Find answered by the text's index, whose time does not grow with the
    // stretch searched; false when it cannot answer (no index, or a name it
    // cannot hold).
    bool FindInIndex(std::string_view name, char delimiter, std::size_t from, std::size_t to,
                     std::size_t& found) const {
        return index_ && index_->Find(name, delimiter, from, to, found);
    }

    // The first "<" + prefix wholly inside text[from, to).
    std::size_t FindBeginning(std::string_view prefix, std::size_t from, std::size_t to) const {
        std::size_t found;
        if (index_ && index_->FindBeginning(prefix, from, to, found)) return found;
        return FindExact(text_, Concat({"<", prefix}), from, to);
    }

    // The first "<" + name + ">" wholly inside text[from, to), ASCII letter
    // case ignored.
    std::size_t FindNoCase(std::string_view name, std::size_t from, std::size_t to) const {
        std::size_t found;
        if (index_ && index_->FindNoCase(name, from, to, found)) return found;
        return framework::FindNoCase(text_.substr(0, to), Concat({"<", rtl::UpperCase(name), ">"}), from);
    }

    // Where the field `name` stands inside text[from, to)
    // (framework::FindField): spelt exactly, else in any letter case.
    void FindField(std::string_view name, std::size_t from, std::size_t to, std::size_t& opening,
                   std::size_t& closing) const {
        if (index_ && index_->FindField(name, from, to, opening, closing)) return;
        framework::FindField(text_, name, from, to, opening, closing);
    }

private:
    // The text's index, made now (apart from the searches, which most often
    // find it made).
    [[gnu::noinline]] static const TTagIndex* Index(const Text& text, const std::shared_ptr<TTagNames>& names) {
        text.index = std::make_unique<const TTagIndex>(text.bytes, names);
        return text.index.get();
    }

    std::string_view text_;
    const TTagIndex* index_ = nullptr;
};

const TLeitor::Buffer& TLeitor::EmptyBuffer() {
    static const Buffer empty = std::make_shared<const Text>();
    return empty;
}

TLeitor::TLeitor() : names_(std::make_shared<TTagNames>()) {
    arquivo_.buffer = EmptyBuffer();
    root_.buffer = EmptyBuffer();
    grupo_.buffer = EmptyBuffer();
    for (TextRange& level : levels_) level.buffer = EmptyBuffer();
    for (OccurrenceCursor& cursor : cursors_) cursor.source.buffer = EmptyBuffer();
}

const std::string& TLeitor::Arquivo() const {
    const std::string& bytes = arquivo_.buffer->bytes;
    if (arquivo_.begin == 0 && arquivo_.end == bytes.size()) return bytes;
    if (!arquivoPartMade_) {
        arquivoPart_.assign(arquivo_.View());
        arquivoPartMade_ = true;
    }
    return arquivoPart_;
}

void TLeitor::SetArquivoPart(const TLeitor& source, std::size_t begin, std::size_t end) {
    const TextRange from = source.arquivo_;
    begin = std::min(begin, from.end - from.begin);
    end = std::max(begin, std::min(end, from.end - from.begin));
    arquivo_ = TextRange{from.buffer, from.begin + begin, from.begin + end};
    root_ = arquivo_;
    documentText_ = source.documentText_;
    arquivoPart_.clear();
    arquivoPartMade_ = false;
    ForgetAbsentClosings();
}

void TLeitor::SetArquivo(std::string text) {
    auto buffer = std::make_shared<const Text>(Text{std::move(text), nullptr});
    arquivo_ = TextRange{buffer, 0, buffer->bytes.size()};
    root_ = arquivo_;
    documentText_ = false;
    arquivoPart_.clear();
    arquivoPartMade_ = false;
    ForgetAbsentClosings();
    // Texts of one kind share a few hundred names; a reader fed texts of
    // every kind starts its dictionary afresh now and then (the indexes made
    // keep theirs).
    if (names_->Count() > kMostNames) names_ = std::make_shared<TTagNames>();
}

void TLeitor::SetDocumentText(std::string text) {
    SetArquivo(std::move(text));
    documentText_ = true;
}

TLeitor::SharedText TLeitor::ShareText(std::string text) {
    return std::make_shared<const Text>(Text{std::move(text), nullptr});
}

void TLeitor::SetDocumentPart(const SharedText& text, std::size_t begin, std::size_t end) {
    end = std::min(end, text->bytes.size());
    begin = std::min(begin, end);
    arquivo_ = TextRange{text, begin, end};
    root_ = arquivo_;
    documentText_ = true;
    arquivoPart_.clear();
    arquivoPartMade_ = false;
    ForgetAbsentClosings();
}

void TLeitor::SetRootToGrupo() {
    // An empty group (none found) narrows the root to nothing, at the end.
    if (grupo_.buffer == arquivo_.buffer && grupo_.end > grupo_.begin)
        root_.Assign(grupo_);
    else
        root_.Assign(arquivo_.buffer, arquivo_.end, arquivo_.end);
}

void TLeitor::SetRootToArquivo() { root_ = arquivo_; }

void TLeitor::SetGrupo(std::string text) {
    if (text.empty()) {
        // Empty in the text read (no field is sought in an empty group).
        grupo_.Assign(arquivo_.buffer, 0, 0);
        return;
    }
    // The whole text again (a reader going back to it) shares its buffer and
    // so its index.
    if (text.size() == arquivo_.end - arquivo_.begin && text == arquivo_.View()) {
        grupo_ = WholeText();
        return;
    }
    auto buffer = std::make_shared<const Text>(Text{std::move(text), nullptr});
    grupo_ = TextRange{buffer, 0, buffer->bytes.size()};
}

bool TLeitor::LoadTextFile(const std::string& path) {
    const std::string bytes = rtl::ReadFileBytes(path);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32 + 2);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        text.append(bytes, i, j - i);
        text += "\r\n";
        if (j < bytes.size() && bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    SetArquivo(std::move(text));
    return true;
}

TLeitor::TextRange TLeitor::WholeText() const { return arquivo_; }

void TLeitor::SeekClosing(NextClosing& next, const Search& search, std::string_view closingName, char delimiter,
                          std::size_t from, std::size_t to) {
    // Through the index to the end of the text, else a plain search of the
    // stretch only.
    const std::size_t textEnd = search.TextSize();
    std::size_t at;
    if (search.FindInIndex(closingName, delimiter, from, textEnd, at))
        next = NextClosing{from, textEnd, at};
    else
        next = NextClosing{from, to, search.Find(closingName, delimiter, from, to)};
}

inline std::size_t TLeitor::FindClosing(NextClosing& next, const Search& search, std::string_view closingName,
                                        char delimiter, std::size_t from, std::size_t to) {
    if (!next.Answers(from, to)) SeekClosing(next, search, closingName, delimiter, from, to);
    return next.at != npos && next.at + closingName.size() + 2 <= to ? next.at : npos;
}

inline std::size_t TLeitor::SkipClosings(OccurrenceCursor& cursor, const TextRange& source, const Search& search,
                                  std::string_view end, std::string_view closingName, int occurrence) {
    std::size_t rest = source.begin;
    int done = 1;
    if (cursor.occurrence >= 1 && cursor.occurrence <= occurrence && cursor.source.SameAs(source)) {
        rest = cursor.rest;
        done = cursor.occurrence;
    }
    while (done < occurrence) {
        const std::size_t p = FindClosing(cursor.closing, search, closingName, '>', rest, source.end);
        if (p != npos) {
            rest = p + closingName.size() + 2;
            ++done;
            continue;
        }
        // No closing tag left: every remaining skip drops length(end) + 2
        // characters of what is left.
        const std::size_t step = end.size() + 2;
        const std::size_t remaining = static_cast<std::size_t>(occurrence - done);
        const std::size_t left = source.end - rest;
        rest = remaining >= left / step + 1 ? source.end : rest + remaining * step;
        done = occurrence;
    }
    cursor.source.Assign(source);
    cursor.occurrence = occurrence;
    cursor.rest = rest;
    return rest;
}

void TLeitor::RememberIfAbsent(const Buffer& text, const Search& search, std::string_view end,
                               std::string_view closingName) {
    if (text != arquivo_.buffer) return;
    if (absentText_ != text || closingsHeld_.Count() >= kMostClosingsKnown) {
        absentText_ = text;
        closingsHeld_.Clear();
    } else if (closingsHeld_.Find(end) != TClosingsKnown::Answer::kUnknown) {
        return;
    }
    const std::size_t size = text->bytes.size();
    const bool held = search.Find(closingName, '>', 0, size) != npos || search.Find(closingName, ':', 0, size) != npos;
    closingsHeld_.Add(end, held);
}

[[gnu::always_inline]] inline TLeitor::TClosingsKnown::Key TLeitor::TClosingsKnown::KeyOf(std::string_view end) {
    const char* const d = end.data();
    const std::size_t n = end.size();
    Key key;
    key.size = static_cast<std::uint32_t>(n);
    if (n >= 8) {
        std::memcpy(&key.first, d, 8);
        std::memcpy(&key.last, d + n - 8, 8);
    } else if (std::endian::native == std::endian::little && n >= 4) {
        // Two four-byte reads inside the name, overlapping where it is short.
        std::uint32_t head, tail;
        std::memcpy(&head, d, 4);
        std::memcpy(&tail, d + n - 4, 4);
        key.first = head | static_cast<std::uint64_t>(tail) << (8 * (n - 4));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            key.first |= static_cast<std::uint64_t>(static_cast<unsigned char>(d[i])) << (8 * i);
    }
    return key;
}

[[gnu::always_inline]] inline std::size_t TLeitor::TClosingsKnown::SlotOf(const Key& key, std::size_t mask) {
    std::uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ key.last * 0xC2B2AE3D27D4EB4Full ^ key.size;
    h ^= h >> 29;
    return static_cast<std::size_t>(h ^ (h >> 32)) & mask;
}

template <class SameRest>
TLeitor::TClosingsKnown::Answer TLeitor::TClosingsKnown::Probe(const Key& key, SameRest sameRest) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        const Entry& entry = slots_.data()[i];
        if (!entry.used) return Answer::kUnknown;
        if (entry.key == key && sameRest(entry)) return entry.held ? Answer::kHeld : Answer::kHeldNowhere;
    }
}

TLeitor::TClosingsKnown::Answer TLeitor::TClosingsKnown::Find(std::string_view end) const {
    if (count_ == 0) return Answer::kUnknown;
    // The key is the whole of a name of up to sixteen bytes (the usual
    // look-up, which then calls nothing).
    if (end.size() > 16) return FindLong(end);
    return Probe(KeyOf(end), [](const Entry&) { return true; });
}

// A longer name's bytes between its first and last eight are compared too.
TLeitor::TClosingsKnown::Answer TLeitor::TClosingsKnown::FindLong(std::string_view end) const {
    return Probe(KeyOf(end), [&](const Entry& entry) {
        return std::memcmp(names_.data() + entry.name + 8, end.data() + 8, end.size() - 16) == 0;
    });
}

void TLeitor::TClosingsKnown::Add(std::string_view end, bool held) {
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<Entry> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Entry& entry : old)
            if (entry.used) Place(entry);
    }
    Place(Entry{KeyOf(end), static_cast<std::uint32_t>(names_.size()), true, held});
    names_.append(end);
    ++count_;
}

void TLeitor::TClosingsKnown::Place(const Entry& entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = SlotOf(entry.key, mask);
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = entry;
}

void TLeitor::TClosingsKnown::Clear() {
    if (count_ == 0) return;
    for (Entry& entry : slots_) entry = Entry{};
    names_.clear();
    count_ = 0;
}

void TLeitor::ForgetAbsentClosings() {
    if (absentText_ == arquivo_.buffer) return;
    absentText_.reset();
    closingsHeld_.Clear();
}

std::string TLeitor::ExtractGroup(int level, std::string_view startTag, std::string_view endTag,
                                  int occurrence) {
    return CutGroup(level, startTag, endTag, occurrence) ? std::string(Grupo()) : std::string();
}

bool TLeitor::CutGroup(int level, std::string_view startTag, std::string_view endTag, int occurrence) {
    if (level < 1 || level >= kLevelCount)
        throw rtl::EListError(Concat({"Índice da lista fora dos limites (",
                                      std::to_string(level < 1 ? level - 1 : level), ")"}));
    levels_[0].Assign(root_);
    const std::string_view start = Trimmed(startTag);
    std::string_view end = Trimmed(endTag);
    if (end.empty()) end = start;

    const TextRange& source = levels_[static_cast<std::size_t>(level - 1)];
    // Grupo is empty until the group is found (kept in the text cut, whose
    // share the reader holds anyway).
    grupo_.Assign(source.buffer, 0, 0);
    OccurrenceCursor& cursor = cursors_[static_cast<std::size_t>(level)];
    const bool follows = cursor.Follows(end, source.buffer);
    // An end tag that the whole text does not hold closes no group (the
    // groups a layout has and a document leaves out). Asked of first
    // occurrences only (the later ones are a repeated group's, which the
    // text holds), unless the level's cursor follows the end tag already
    // (it knows where its closings are).
    if (occurrence <= 1 && !follows && source.buffer == absentText_ &&
        closingsHeld_.Find(end) == TClosingsKnown::Answer::kHeldNowhere) {
        cursor.occurrence = 0;
        return false;
    }
    const Search search(*source.buffer, names_);
    if (!follows) cursor.Start(end, source);

    // Skip the closings of the earlier occurrences. "/" + end: the cursor's,
    // or the reader's for a name too long to keep there.
    const std::string_view closingName =
        cursor.Kept() ? cursor.ClosingName() : std::string_view(longClosingName_ = Concat({"/", end}));
    const std::size_t rest = SkipClosings(cursor, source, search, end, closingName, std::max(occurrence, 1));

    // Cut right after the next closing tag "</end>", else "</end:" (keeping
    // one more character).
    const std::size_t closingSize = closingName.size() + 2;
    std::size_t close = FindClosing(cursor.closing, search, closingName, '>', rest, source.end);
    if (close == npos) close = FindClosing(cursor.colonClosing, search, closingName, ':', rest, source.end);
    // No closing tag of either form after rest: whatever opening tag the
    // short cut holds, the group has no closing tag.
    if (close == npos) {
        if (occurrence <= 1) RememberIfAbsent(source.buffer, search, end, closingName);
        return false;
    }
    const std::size_t cutEnd = std::min(close + closingSize + 1, source.end);

    // The opening tag before that closing tag: "<start>", else "<start "
    // (with attributes), else "<start:".
    std::size_t open = search.Find(start, '>', rest, cutEnd);
    if (open == npos) open = search.Find(start, ' ', rest, cutEnd);
    if (open == npos) open = search.Find(start, ':', rest, cutEnd);
    if (open == npos) return false;

    // The closing tag again, from the opening tag: the one found above,
    // unless the opening tag lies behind it.
    std::size_t groupClose = close;
    if (open > close) {
        groupClose = search.Find(closingName, '>', open, cutEnd);
        if (groupClose == npos) groupClose = search.Find(closingName, ':', open, cutEnd);
        if (groupClose == npos) return false;
    }

    const std::string_view text = source.buffer->bytes;
    std::size_t groupEnd = groupClose + closingSize;
    while (groupEnd > open && static_cast<unsigned char>(text[groupEnd - 1]) <= ' ') --groupEnd;
    levels_[static_cast<std::size_t>(level)].Assign(source.buffer, open, groupEnd);
    grupo_.Assign(source.buffer, open, groupEnd);
    return true;
}

// `find` (a Search's, over text positions) inside range[from, to), its
// answer as a position in the range; npos when none or out of the range.
template <class Find>
std::size_t TLeitor::FindWithin(const TextRange& range, std::size_t from, std::size_t to, Find find) const {
    // No tag lies wholly inside an empty stretch (nor an empty group).
    if (from >= to || to > range.end - range.begin) return npos;
    const std::size_t found = find(Search(*range.buffer, names_), range.begin + from, range.begin + to);
    return found == npos ? npos : found - range.begin;
}

std::size_t TLeitor::FindTag(std::string_view name, char delimiter, std::size_t from, std::size_t to) const {
    return FindWithin(arquivo_, from, to, [&](const Search& search, std::size_t b, std::size_t e) {
        return search.Find(name, delimiter, b, e);
    });
}

std::size_t TLeitor::FindTagBeginning(std::string_view prefix, std::size_t from, std::size_t to) const {
    return FindWithin(arquivo_, from, to, [&](const Search& search, std::size_t b, std::size_t e) {
        return search.FindBeginning(prefix, b, e);
    });
}

std::string_view TLeitor::RawField(std::string_view name, std::string_view stopTag) const {
    const std::string_view text = grupo_.buffer->bytes;
    const std::size_t begin = grupo_.begin, end = grupo_.end;
    if (begin == end) return {};  // no group
    // <tag> and </tag> spelt exactly, else in any letter case.
    const Search search(*grupo_.buffer, names_);
    std::size_t opening, closing;
    search.FindField(name, begin, end, opening, closing);
    if (opening == npos) return {};
    // A <stop> that starts before the field hides it. It is sought as the
    // field was found (framework::FindField): spelt exactly when the field
    // is, else in any letter case; so in a document whose names are spelt
    // exactly another element in other letters (a <LOCCOLETA>) hides
    // nothing.
    const std::string_view stop = Trimmed(stopTag);
    if (!stop.empty()) {
        const bool exact = text.compare(opening + 1, name.size(), name) == 0;
        const std::size_t stopAt = exact ? search.Find(stop, '>', begin, end) : search.FindNoCase(stop, begin, end);
        if (stopAt != npos && stopAt < opening) return {};
    }
    // The value runs to the first </tag> of the group.
    const std::size_t valueStart = opening + name.size() + 2;
    if (closing == npos || closing <= valueStart) return {};
    return Trimmed(text.substr(valueStart, closing - valueStart));
}

std::size_t TLeitor::FindTagInGrupo(std::string_view name, char delimiter, std::size_t from) const {
    return FindWithin(grupo_, from, grupo_.end - grupo_.begin,
                      [&](const Search& search, std::size_t b, std::size_t e) { return search.Find(name, delimiter, b, e); });
}

TXmlValue TLeitor::ReadField(TXmlValueKind kind, std::string_view tag,
                             std::string_view stopTag) const {
    const std::string_view name = Trimmed(tag);
    const std::string_view raw = RawField(name, stopTag);
    if (!IsKnownKind(kind))
        throw rtl::Exception(Concat({"Tag <", rtl::UpperCase(name), "> com conteúdo inválido. ", raw}));
    return ConvertRawValue(kind, raw, documentText_, name);
}

std::string TLeitor::ReadText(std::string_view tag, std::string_view stopTag) const {
    return RawValue(tag, stopTag).Text();
}

double TLeitor::ReadDecimal(std::string_view tag) const { return RawValue(tag).Decimal(); }

TRawValue TLeitor::RawValue(std::string_view tag, std::string_view stopTag) const {
    const std::string_view name = Trimmed(tag);
    return TRawValue(RawField(name, stopTag), documentText_, name);
}

void TLeitor::RawValues(const TFieldNames& names, std::string_view* raws) const {
    const std::size_t size = grupo_.end - grupo_.begin;
    if (!names.Plain() || size == 0 || size > TFieldNames::kLargest) {
        for (std::size_t i = 0; i < names.Count(); ++i) raws[names.Key(i)] = RawField(Trimmed(names.Name(i)), {});
        return;
    }
    std::uint32_t positions[2 * TFieldNames::kMost];
    const std::string_view text = grupo_.buffer->bytes;
    names.Find(text, grupo_.begin, grupo_.end, positions);
    // As RawField: the value runs from the field's <name> to its </name>
    // (spelt exactly, else in any letter case).
    // (An absent start tag, kNone, puts the value's start past every end
    // tag.)
    const char* const group = text.data() + grupo_.begin;
    for (std::size_t key = 0; key < names.Keys(); ++key) {
        const std::uint32_t closing = positions[2 * key + 1];
        const std::size_t valueStart = std::size_t{positions[2 * key]} + names.KeySize(key) + 2;
        raws[key] = closing != TFieldNames::kNone && closing > valueStart
                        ? Trimmed(std::string_view(group + valueStart, closing - valueStart))
                        : std::string_view();
    }
}

std::string TRawValue::Text() const { return TextValue(raw_, documentText_); }

void TRawValue::AssignText(std::string& into) const {
    if (raw_.empty()) {
        into.clear();
    } else if (documentText_ && !HoldsReference(raw_)) {
        // A document's value without a reference is its text as it stands,
        // appended to the emptied string (the general assignment, which
        // allows for a value inside the string itself, costs twice as much).
        into.clear();
        into.append(raw_);
    } else {
        into = Text();
    }
}

double TRawValue::Decimal() const { return DecimalValue(raw_, documentText_, name_); }

int TRawValue::DigitsNumber() const {
    std::string decoded;
    int value = 0;
    const std::string digits = ExtractDigits(Unescaped(raw_, documentText_, decoded));
    return !digits.empty() && rtl::TryStrToInt(digits, value) ? value : 0;
}

int TRawValue::Integer() const {
    std::string decoded;
    return WholeValue<int>(Unescaped(raw_, documentText_, decoded), name_);
}

std::int64_t TRawValue::Int64() const {
    std::string decoded;
    return WholeValue<std::int64_t>(Unescaped(raw_, documentText_, decoded), name_);
}

double TRawValue::DecimalOrZero() const {
    if (raw_.empty()) return 0.0;
    PlainDecimal decimal;
    if (ReadPlainDecimal(raw_, decimal)) return PlainDecimalValue(decimal);
    std::string decoded;
    const std::string_view value = Unescaped(raw_, documentText_, decoded);
    return value.empty() ? 0.0 : ParseFloatOrDefault(value, 0);
}

rtl::Currency TRawValue::Amount() const { return AmountValue(raw_, documentText_, name_); }

TXmlValue TRawValue::Value(TXmlValueKind kind) const {
    if (!IsKnownKind(kind)) throw rtl::Exception(Concat({"Tipo de valor inválido. ", raw_}));
    return ConvertRawValue(kind, raw_, documentText_, name_);
}

std::string TLeitor::ReadCnpjCpfField(std::string_view stopTag) const {
    std::string value = ReadText("CNPJ", stopTag);
    if (rtl::TrimView(value).empty()) value = ReadText("CPF", stopTag);
    return value;
}

std::string TLeitor::ReadAttribute(std::string_view attribute, std::string_view tag) const {
    const std::string_view group = Grupo();
    const std::string_view name = rtl::TrimView(attribute);
    const std::string_view element = rtl::TrimView(tag);
    if (name.empty()) return {};
    if (documentText_) return ReadCanonicalAttribute(name, element);

    const std::size_t tagPos = element.empty() ? npos : group.find(element);
    std::size_t at = group.find(name);
    if (tagPos != npos && at != npos && at < tagPos) at = group.find(name, tagPos);
    if (at == npos) return {};

    const std::string_view rest = rtl::TrimView(group.substr(at + name.size()));
    const std::size_t dq = rest.find('"');
    const std::size_t sq = rest.find('\'');
    if (dq == npos && sq == npos) return {};
    const char quote = sq == npos || (dq != npos && dq < sq) ? '"' : '\'';
    const std::string_view value = rtl::TrimView(rest.substr(std::min(dq, sq) + 1));
    const std::size_t closing = value.find(quote);
    if (closing == 0 || closing == npos) return {};
    // Decoded as a text field's value is.
    return TextValue(value.substr(0, closing), documentText_);
}

std::string TLeitor::ReadCanonicalAttribute(std::string_view attribute, std::string_view tag) const {
    // "Reference URI=": the attribute URI of the element Reference.
    std::string_view owner;
    if (const std::size_t blank = attribute.rfind(' '); blank != npos) {
        owner = rtl::TrimView(attribute.substr(0, blank));
        attribute = attribute.substr(blank + 1);
    }
    if (attribute.ends_with('=')) attribute.remove_suffix(1);
    if (attribute.empty() || grupo_.begin == grupo_.end) return {};

    std::string_view group = Grupo();
    const auto find = [&group](std::string_view what, std::size_t from = 0) {
        return FindExact(group, what, from, group.size());
    };
    const std::size_t tagPos = tag.empty() ? npos : find(tag);
    if (tagPos != npos) group.remove_prefix(tagPos);
    if (!owner.empty()) {
        // Inside the first start tag of the owner ("<owner "), found through
        // the index of the group's text.
        const std::size_t groupBegin = grupo_.begin + (tagPos == npos ? 0 : tagPos);
        const std::size_t found = Search(*grupo_.buffer, names_).Find(owner, ' ', groupBegin, grupo_.end);
        if (found == npos) return {};
        const std::size_t at = found - groupBegin;
        group = group.substr(at, group.find('>', at) - at);
    }
    // In the canonical text ' name="' stands only inside a start tag, and the
    // value runs to the next double quote.
    const std::string key = Concat({" ", attribute, "=\""});
    const std::size_t at = find(key);
    if (at == npos) return {};
    const std::size_t from = at + key.size();
    const std::size_t closing = group.find('"', from);
    if (closing == npos) return {};
    return TextValue(rtl::TrimView(group.substr(from, closing - from)), true);
}

}  // namespace framework
