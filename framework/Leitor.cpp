#include "framework/Leitor.h"

#include <algorithm>

#include "framework/AsciiSearch.h"
#include "framework/TextConcat.h"
#include "framework/Util.h"
#include "framework/XmlEntityDecoder.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

const std::shared_ptr<const std::string>& EmptyBuffer() {
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

// First occurrence of `needle` in text[from, to) (the whole needle inside),
// as an index of `text`; npos when absent.
std::size_t FindBetween(std::string_view text, std::string_view needle, std::size_t from,
                        std::size_t to) {
    return FindExact(text, needle, from, to);
}

// The first "</end>" of text[from, to) and, found in the same pass, the
// first "</end:" before it (which matters only when there is no "</end>").
// `prefix` is "</end".
struct ClosingTags {
    std::size_t plain = npos;
    std::size_t colon = npos;
};

ClosingTags FindClosingTags(std::string_view text, std::string_view prefix, std::size_t from,
                            std::size_t to) {
    ClosingTags found;
    if (to == 0) return found;
    for (std::size_t at = from;;) {
        // The prefix and the character after it inside [from, to).
        const std::size_t p = FindExact(text, prefix, at, to - 1);
        if (p == npos) return found;
        const char next = text[p + prefix.size()];
        if (next == '>') {
            found.plain = p;
            return found;
        }
        if (next == ':' && found.colon == npos) found.colon = p;
        at = p + 1;
    }
}

// The opening tag of text[from, to) in one pass: the first "<start>", else
// the first "<start " (with attributes), else the first "<start:". `prefix`
// is "<start".
std::size_t FindOpeningTag(std::string_view text, std::string_view prefix, std::size_t from,
                           std::size_t to) {
    std::size_t withBlank = npos, withColon = npos;
    if (to == 0) return npos;
    for (std::size_t at = from;;) {
        const std::size_t p = FindExact(text, prefix, at, to - 1);
        if (p == npos) break;
        const char next = text[p + prefix.size()];
        if (next == '>') return p;
        if (next == ' ' && withBlank == npos) withBlank = p;
        if (next == ':' && withColon == npos) withColon = p;
        at = p + 1;
    }
    return withBlank != npos ? withBlank : withColon;
}

// The first "<TAG>" of the text and the first "</TAG>" of the text (letter
// case ignored).
struct FieldTags {
    std::size_t opening = npos;
    std::size_t closing = npos;
};

FieldTags FindFieldTags(std::string_view text, std::string_view upperTag) {
    FieldTags found;
    found.opening = FindNoCase(text, Concat({"<", upperTag, ">"}));
    if (found.opening != npos) found.closing = FindNoCase(text, Concat({"</", upperTag, ">"}));
    return found;
}

int PartToInt(std::string_view raw, int index, int count) {
    return rtl::StrToInt(rtl::Copy(raw, index, count));
}

TXmlValue DateTimeValue(rtl::TDateTime value) { return TXmlValue::FromDateTime(value); }

// Converts the raw (trimmed) text of a present field by its kind.
TXmlValue ConvertRawValue(TXmlValueKind kind, std::string_view raw) {
    using K = TXmlValueKind;
    switch (kind) {
        case K::vkText: return raw.empty() ? TXmlValue() : TXmlValue(DecodeXmlEntities(raw));
        case K::vkDigits: return TXmlValue(raw);
        case K::vkInteger: {
            int value = 0;
            const std::string digits = ExtractDigits(raw);
            if (digits.empty() || !rtl::TryStrToInt(digits, value)) value = 0;
            return TXmlValue(value);
        }
        case K::vkDecimal2:
        case K::vkDecimal3:
        case K::vkDecimal4:
        case K::vkDecimal6:
        case K::vkDecimal10: return TXmlValue(raw.empty() ? 0.0 : ParseFloatOrDefault(raw, 0));
        default: break;
    }
    if (raw.empty()) return DateTimeValue(0);
    switch (kind) {
        case K::vkDate:
            return DateTimeValue(rtl::EncodeDate(PartToInt(raw, 1, 4), PartToInt(raw, 6, 2),
                                                 PartToInt(raw, 9, 2)));
        case K::vkDateTime: {
            const rtl::TDateTime date =
                rtl::EncodeDate(PartToInt(raw, 1, 4), PartToInt(raw, 6, 2), PartToInt(raw, 9, 2));
            return DateTimeValue(date + rtl::EncodeTime(PartToInt(raw, 12, 2), PartToInt(raw, 15, 2),
                                                        PartToInt(raw, 18, 2)));
        }
        case K::vkTime:
            return DateTimeValue(
                rtl::EncodeTime(PartToInt(raw, 1, 2), PartToInt(raw, 4, 2), PartToInt(raw, 7, 2)));
        case K::vkCompactDate:
            return DateTimeValue(rtl::EncodeDate(PartToInt(raw, 1, 4), PartToInt(raw, 5, 2),
                                                 PartToInt(raw, 7, 2)));
        case K::vkCompactTime:
            return DateTimeValue(
                rtl::EncodeTime(PartToInt(raw, 1, 2), PartToInt(raw, 3, 2), PartToInt(raw, 5, 2)));
        case K::vkSlashDate:
            return DateTimeValue(rtl::EncodeDate(PartToInt(raw, 7, 4), PartToInt(raw, 4, 2),
                                                 PartToInt(raw, 1, 2)));
        default: return TXmlValue();
    }
}

bool IsKnownKind(TXmlValueKind kind) {
    return static_cast<unsigned>(kind) <= static_cast<unsigned>(TXmlValueKind::vkSlashDate);
}

}  // namespace

TLeitor::TLeitor() : arquivo_(EmptyBuffer()) {
    grupo_.buffer = EmptyBuffer();
    for (TextRange& level : levels_) level.buffer = EmptyBuffer();
    for (OccurrenceCursor& cursor : cursors_) cursor.source.buffer = EmptyBuffer();
}

void TLeitor::SetArquivo(std::string text) {
    arquivo_ = std::make_shared<const std::string>(std::move(text));
}

void TLeitor::SetGrupo(std::string text) {
    auto buffer = std::make_shared<const std::string>(std::move(text));
    grupo_ = TextRange{buffer, 0, buffer->size()};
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

TLeitor::TextRange TLeitor::WholeText() const { return TextRange{arquivo_, 0, arquivo_->size()}; }

std::size_t TLeitor::SkipClosings(int level, const TextRange& source, std::string_view end,
                                  int occurrence) {
    const std::string closing = Concat({"</", end, ">"});
    const std::string_view text = *source.buffer;
    OccurrenceCursor& cursor = cursors_[static_cast<std::size_t>(level)];

    std::size_t rest = source.begin;
    std::size_t knownClosing = kUnknown;
    int done = 1;
    if (cursor.occurrence >= 1 && cursor.occurrence <= occurrence && cursor.endTag == end &&
        cursor.source.SameAs(source)) {
        rest = cursor.rest;
        knownClosing = cursor.closingAfterRest;
        done = cursor.occurrence;
    }
    while (done < occurrence) {
        const std::size_t p =
            knownClosing != kUnknown ? knownClosing : FindBetween(text, closing, rest, source.end);
        knownClosing = kUnknown;
        if (p != npos) {
            rest = p + closing.size();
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
    if (!cursor.source.SameAs(source)) cursor.source = source;
    if (cursor.endTag != end) cursor.endTag.assign(end);
    cursor.occurrence = occurrence;
    cursor.rest = rest;
    cursor.closingAfterRest = knownClosing;
    return rest;
}

std::string TLeitor::ExtractGroup(int level, std::string_view startTag, std::string_view endTag,
                                  int occurrence) {
    if (level < 1 || level >= kLevelCount)
        throw rtl::EListError(Concat({"Índice da lista fora dos limites (",
                                      std::to_string(level < 1 ? level - 1 : level), ")"}));
    levels_[0] = WholeText();
    const std::string start(rtl::TrimView(startTag));
    std::string end(rtl::TrimView(endTag));
    if (end.empty()) end = start;

    const TextRange source = levels_[static_cast<std::size_t>(level - 1)];
    grupo_ = TextRange{EmptyBuffer(), 0, 0};
    const std::string_view text = *source.buffer;

    // Skip the closings of the earlier occurrences.
    const std::size_t rest = SkipClosings(level, source, end, std::max(occurrence, 1));

    // Cut right after the next closing tag (keeping one more character).
    const std::string closing = Concat({"</", end, ">"});
    const std::string_view closingPrefix = std::string_view(closing).substr(0, closing.size() - 1);
    OccurrenceCursor& cursor = cursors_[static_cast<std::size_t>(level)];
    if (cursor.closingAfterRest == kUnknown) {
        const ClosingTags found = FindClosingTags(text, closingPrefix, rest, source.end);
        cursor.closingAfterRest = found.plain;
        cursor.colonClosingAfterRest = found.colon;
    }
    std::size_t close = cursor.closingAfterRest;
    if (close == npos) close = cursor.colonClosingAfterRest;
    // No closing tag of either form after rest: whatever opening tag the
    // short cut holds, the group has no closing tag.
    if (close == npos) return {};
    const std::size_t cutEnd = std::min(close + closing.size() + 1, source.end);

    // The opening tag before that closing tag.
    const std::string opening = Concat({"<", start});
    const std::size_t open = FindOpeningTag(text, opening, rest, cutEnd);
    if (open == npos) return {};

    // The closing tag again, from the opening tag: the one found above,
    // unless the opening tag lies behind it.
    std::size_t groupClose = close;
    if (open > close) {
        const std::string closingColon = Concat({"</", end, ":"});
        groupClose = FindBetween(text, closing, open, cutEnd);
        if (groupClose == npos) groupClose = FindBetween(text, closingColon, open, cutEnd);
        if (groupClose == npos) return {};
    }

    std::size_t groupEnd = groupClose + closing.size();
    while (groupEnd > open && static_cast<unsigned char>(text[groupEnd - 1]) <= ' ') --groupEnd;
    const TextRange group{source.buffer, open, groupEnd};
    levels_[static_cast<std::size_t>(level)] = group;
    grupo_ = group;
    return std::string(group.View());
}

TXmlValue TLeitor::ReadField(TXmlValueKind kind, std::string_view tag,
                             std::string_view stopTag) const {
    const std::string_view group = Grupo();
    const std::string upperTag = rtl::UpperCase(rtl::TrimView(tag));

    std::string_view raw;
    const FieldTags found = FindFieldTags(group, upperTag);
    if (found.opening != npos) {
        bool cutOff = false;
        const std::string_view stop = rtl::TrimView(stopTag);
        if (!stop.empty()) {
            const std::string stopOpening = Concat({"<", rtl::UpperCase(stop), ">"});
            // Only an occurrence that starts before the field matters.
            const std::size_t limit = std::min(group.size(), found.opening + stopOpening.size() - 1);
            cutOff = FindNoCase(group.substr(0, limit), stopOpening) != npos;
        }
        const std::size_t valueStart = found.opening + upperTag.size() + 2;
        if (!cutOff && found.closing != npos && found.closing > valueStart)
            raw = rtl::TrimView(group.substr(valueStart, found.closing - valueStart));
    }
    if (!IsKnownKind(kind))
        throw rtl::Exception(Concat({"Tag <", upperTag, "> com conteúdo inválido. ", raw}));
    return ConvertRawValue(kind, raw);
}

std::string TLeitor::ReadCnpjCpfField(std::string_view stopTag) const {
    std::string value = ReadField(TXmlValueKind::vkText, "CNPJ", stopTag).AsString();
    if (rtl::TrimView(value).empty()) value = ReadField(TXmlValueKind::vkText, "CPF", stopTag).AsString();
    return value;
}

std::string TLeitor::ReadAttribute(std::string_view attribute, std::string_view tag) const {
    const std::string_view group = Grupo();
    const std::string_view name = rtl::TrimView(attribute);
    const std::string_view element = rtl::TrimView(tag);
    if (name.empty()) return {};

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
    return DecodeXmlEntities(value.substr(0, closing));
}

}  // namespace framework
