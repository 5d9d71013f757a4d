#include "framework/CanonicalXml.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "framework/TagNameBytes.h"
#include "framework/XmlText.h"
#include "rtl/Cp1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace framework {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The namespaces whose prefixes the readers do not see.
constexpr std::array<std::string_view, 3> kOwnNamespaces = {
    "http://www.portalfiscal.inf.br/nfe",
    "http://www.portalfiscal.inf.br/cte",
    "http://www.w3.org/2000/09/xmldsig#",
};

// The named references an XML text may hold, and the accented letters that
// older programs write as named references (not XML's, read all the same).
struct NamedReference {
    std::string_view name;
    char character;
};
constexpr std::array<NamedReference, 31> kNamedReferences = {{
    {"lt", '<'},          {"gt", '>'},          {"amp", '&'},         {"quot", '"'},        {"apos", '\''},
    {"aacute", '\xE1'},   {"Aacute", '\xC1'},   {"acirc", '\xE2'},    {"Acirc", '\xC2'},    {"atilde", '\xE3'},
    {"Atilde", '\xC3'},   {"agrave", '\xE0'},   {"Agrave", '\xC0'},   {"eacute", '\xE9'},   {"Eacute", '\xC9'},
    {"ecirc", '\xEA'},    {"Ecirc", '\xCA'},    {"iacute", '\xED'},   {"Iacute", '\xCD'},   {"oacute", '\xF3'},
    {"Oacute", '\xD3'},   {"otilde", '\xF5'},   {"Otilde", '\xD5'},   {"ocirc", '\xF4'},    {"Ocirc", '\xD4'},
    {"uacute", '\xFA'},   {"Uacute", '\xDA'},   {"uuml", '\xFC'},     {"Uuml", '\xDC'},     {"ccedil", '\xE7'},
    {"Ccedil", '\xC7'},
}};
constexpr std::size_t kLongestName = 6;

// Eight bytes at a time, as a word whose lowest byte is the first
// (tag_bytes::Word): the indentation of a pretty-printed file is runs of
// spaces, and names are runs of letters.
constexpr std::uint64_t kEachByte = 0x0101010101010101ull;

// The high bit of each byte of `word` that is not zero (no carry crosses
// bytes: each byte's low seven bits plus 0x7F stay below 0x100).
std::uint64_t NonZeroBytes(std::uint64_t word) {
    constexpr std::uint64_t low = 0x7F * kEachByte;
    return (((word & low) + low) | word) & ~low;
}

// The high bit of each byte of `word` that may not be part of a name as it
// stands: below "0", from 0x38 to 0x3F (":" to ">", and "8" and "9" with
// them) or from 0x80 on. Letters and the other digits never are.
std::uint64_t MayEndName(std::uint64_t word) {
    constexpr std::uint64_t low = 0x7F * kEachByte, high = 0x80 * kEachByte;
    const std::uint64_t below30 = ~((word & low) + 0x50 * kEachByte) & high;
    const std::uint64_t in38 = (word & (0xF8 * kEachByte)) ^ (0x38 * kEachByte);
    const std::uint64_t from38to3F = ~(((in38 & low) + low) | in38) & high;
    return below30 | from38to3F | (word & high);
}

// The runs of blanks and of a name's bytes are read sixteen at a time
// where the machine can (SSE2), else eight at a time (the words above), and byte by byte where
// fewer are left. The narrow steps alone (kWide false) give the same text,
// more slowly: tests compare the two (CanonicalXmlOfTextInNarrowSteps).
constexpr bool kHasWideSteps =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

// After the spaces from `from` on, as far as whole steps inside
// [from, end) see.
template <bool kWide>
std::size_t SpacesEnd(const char* base, std::size_t from, std::size_t end) {
#if defined(__SSE2__)
    if constexpr (kWide) {
        for (; from + 16 <= end; from += 16) {
            const __m128i spaces = _mm_cmpeq_epi8(tag_bytes::Bytes16(base + from), _mm_set1_epi8(' '));
            if (const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(spaces)) ^ 0xFFFFu)
                return from + static_cast<std::size_t>(std::countr_zero(other));
        }
        return from;
    }
#endif
    for (; from + 8 <= end; from += 8)
        if (const std::uint64_t other = NonZeroBytes(tag_bytes::Word(base + from) ^ (' ' * kEachByte)))
            return from + static_cast<std::size_t>(std::countr_zero(other)) / 8;
    return from;
}

// After the bytes from `from` on that are part of a name as they stand
// (those MayEndName does not flag), as far as whole steps inside
// [from, end) see.
template <bool kWide>
std::size_t LettersEnd(const char* base, std::size_t from, std::size_t end) {
#if defined(__SSE2__)
    if constexpr (kWide) {
        for (; from + 16 <= end; from += 16) {
            const __m128i bytes = tag_bytes::Bytes16(base + from);
            // Below "0" (and, compared as negative, from 0x80 on), or from
            // 0x38 to 0x3F.
            const __m128i may = _mm_or_si128(
                _mm_cmplt_epi8(bytes, _mm_set1_epi8('0')),
                _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xF8))), _mm_set1_epi8(0x38)));
            if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(may)))
                return from + static_cast<std::size_t>(std::countr_zero(found));
        }
        return from;
    }
#endif
    for (; from + 8 <= end; from += 8)
        if (const std::uint64_t may = MayEndName(tag_bytes::Word(base + from)))
            return from + static_cast<std::size_t>(std::countr_zero(may)) / 8;
    return from;
}

// After the blanks that begin at `from` in [from, end): byte by byte, and
// the spaces after a blank (an indentation) many at a time.
template <bool kWide>
std::size_t BlanksEnd(const char* base, std::size_t from, std::size_t end) {
    while (from < end && IsXmlBlank(base[from])) from = SpacesEnd<kWide>(base, from + 1, end);
    return from;
}

// What a stretch of input holds, byte by byte.
enum class Stretch { Text, Attribute, Literal };

// The bytes a stretch cannot copy as they stand: "&" (a reference; not in a
// literal), the four escaped characters, and in an attribute value the tab
// and line breaks; bytes from 0x80 on when the input is UTF-8.
using ByteTable = std::array<bool, 256>;
constexpr ByteTable MakeTable(Stretch stretch, bool utf8) {
    ByteTable t{};
    t['&'] = t['<'] = t['>'] = t['"'] = true;
    if (stretch == Stretch::Attribute) t['\t'] = t['\r'] = t['\n'] = true;
    if (utf8)
        for (int b = 0x80; b < 0x100; ++b) t[static_cast<std::size_t>(b)] = true;
    return t;
}
constexpr std::array<ByteTable, 6> kTables = {
    MakeTable(Stretch::Text, false),      MakeTable(Stretch::Attribute, false), MakeTable(Stretch::Literal, false),
    MakeTable(Stretch::Text, true),       MakeTable(Stretch::Attribute, true),  MakeTable(Stretch::Literal, true),
};

// The characters that end a name.
constexpr ByteTable kEndsName = [] {
    ByteTable t{};
    for (const char c : {' ', '\t', '\r', '\n', '/', '>', '<', '=', '"', '\'', '&'})
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// What a byte is to a name: part of it, its end, the colon of a prefix, or
// a byte of a UTF-8 sequence.
enum class NameByte : unsigned char { Plain, End, Colon, High };
constexpr std::array<NameByte, 256> kNameBytes = [] {
    std::array<NameByte, 256> t{};
    for (std::size_t b = 0; b < 256; ++b)
        t[b] = kEndsName[b] ? NameByte::End : b == ':' ? NameByte::Colon : b >= 0x80 ? NameByte::High : NameByte::Plain;
    return t;
}();

// The characters that begin a name: letters, "_", ":" and, as they are
// read, the bytes from 0x80 on.
constexpr ByteTable kStartsName = [] {
    ByteTable t{};
    for (std::size_t b = 0; b < 256; ++b)
        t[b] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':' || b >= 0x80;
    return t;
}();

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
    }
}

char CharOfCodePoint(char32_t codePoint) {
    if (codePoint == 0 || codePoint > 0x10FFFF) return '?';
    return rtl::UnicodeToCp1252(codePoint, '?');
}

// The next occurrence of a text at or after a position that only grows,
// each stretch of the input searched once.
class NextOf {
public:
    explicit NextOf(std::string_view what) : what_(what) {}
    std::size_t From(std::string_view text, std::size_t from) {
        if (!known_ || (found_ != npos && found_ < from)) {
            found_ = text.find(what_, from);
            known_ = true;
        }
        return found_;
    }

private:
    std::string_view what_;
    std::size_t found_ = npos;
    bool known_ = false;
};

// A namespace binding in scope: its prefix and the depth of the element
// that declared it.
struct Binding {
    std::string prefix;
    int depth;
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Where the input switches between UTF-8 and Windows-1252.
struct EncodingSwitch {
    std::size_t at;
    bool utf8;
};

template <bool kWide>
class Tokenizer {
public:
    Tokenizer(std::string_view input, std::string& out, std::span<const std::string_view> watched,
              std::vector<TCanonicalXml::Mark>* marks)
        : in_(input), text_(out), watched_(watched), marks_(marks) {
        if (marks_)
            for (const std::string_view name : watched_)
                watchedFirsts_[static_cast<unsigned char>(name.empty() ? '>' : name[0])] = true;
    }

    // Reads input[from, end); false when a UTF-8 stretch is not well formed
    // (only when no switches were given: the caller then reads again).
    bool Run(std::size_t from, bool utf8, std::span<const EncodingSwitch> switches = {}) {
        utf8_ = utf8;
        switches_ = switches;
        nextSwitch_ = switches_.empty() ? npos : switches_.front().at;
        from_ = from;
        std::size_t i = from;
        const char* const base = in_.data();
        const std::size_t n = in_.size();
        while (i < n) {
            MakeRoom(i);
            std::size_t lt = BlanksEnd<kWide>(base, i, n);
            if (lt < n && base[lt] != '<') {
                // Text: as it stands up to its first byte that is not
                // plain; when that is the next "<" (as in most values), the
                // text ends there.
                const std::size_t plainEnd = PlainEnd(lt, n, Stretch::Text);
                Verbatim(i, plainEnd);
                if (plainEnd < n && base[plainEnd] != '<') {
                    const void* found = std::memchr(base + plainEnd, '<', n - plainEnd);
                    lt = found ? static_cast<std::size_t>(static_cast<const char*>(found) - base) : n;
                    if (!Append(Out(), plainEnd, lt, Stretch::Text)) return false;
                } else {
                    lt = plainEnd;
                }
                afterTag_ = false;
            } else if (lt > i && !BetweenTags(lt)) {
                // Blanks alone next to a CDATA section, a comment or an
                // instruction may be part of a value ("A <![CDATA[&]]> B").
                Verbatim(i, lt);
                afterTag_ = false;
            }
            if (lt == n) break;
            if (lt >= nextSwitch_) Switch(lt);
            if (!Markup(lt, i)) return false;
        }
        Flush();
        return true;
    }

private:
    // The room kept ahead of the text's end while input is left.
    static constexpr std::size_t kRoomAhead = 4096;
    static constexpr std::size_t kMostWrittenPerByte = 8;

    // When the text's room runs short with input left (and less room than
    // input): room for the rest at the rate the input read so far was
    // written (blanks dropped, UTF-8 decoded), with a sixty-fourth to spare.
    // A text begun with a small room (CanonicalXmlOfBytes) is so moved once,
    // early, to a capacity close to its final size. A guess too short moves
    // it again, to half as much again at least, so that an input written
    // ever more densely moves it a few times only.
    //
    // A piece of input writes at most kMostWrittenPerByte bytes a byte (a
    // double quote of a text as "&quot;"), so room of kRoomAhead and more
    // lasts for a stretch of input that need not be looked at again.
    void MakeRoom(std::size_t at) {
        if (at < roomLastsTo_) return;
        const std::size_t room = text_.capacity() - Size();
        const std::size_t rest = in_.size() - at;
        if (room >= kRoomAhead) {
            roomLastsTo_ = at + (room - kRoomAhead) / kMostWrittenPerByte;
            return;
        }
        if (room >= rest) return;
        std::string& out = Out();
        const double rate = at > from_ ? static_cast<double>(out.size()) / static_cast<double>(at - from_) : 1.0;
        const auto expected = static_cast<std::size_t>(static_cast<double>(rest) * rate);
        std::size_t capacity = out.size() + expected + expected / 64 + kRoomAhead;
        if (moved_) capacity = std::max(capacity, out.size() + out.size() / 2);
        moved_ = true;
        // A new string: reserve on this one may double its capacity instead.
        std::string text;
        text.reserve(capacity);
        text.append(out);
        out.swap(text);
    }

    // The text's size, with the bytes still to be copied.
    std::size_t Size() const { return text_.size() + (verbatimEnd_ - verbatimFrom_); }

    // Writes input[from, to) as it stands. Pieces that follow one another
    // in the input (a start tag, its value and its end tag, as most are
    // written) are copied together, when something else is written.
    void Verbatim(std::size_t from, std::size_t to) {
        if (from != verbatimEnd_) {
            Flush();
            verbatimFrom_ = from;
        }
        verbatimEnd_ = to;
    }

    void Flush() {
        if (verbatimEnd_ == verbatimFrom_) return;
        text_.append(in_.data() + verbatimFrom_, verbatimEnd_ - verbatimFrom_);
        verbatimFrom_ = verbatimEnd_;
    }

    // The text, for anything else to be written to it or read from it.
    std::string& Out() {
        Flush();
        return text_;
    }

    void Switch(std::size_t at) {
        while (!switches_.empty() && switches_.front().at <= at) {
            utf8_ = switches_.front().utf8;
            switches_ = switches_.subspan(1);
        }
        nextSwitch_ = switches_.empty() ? npos : switches_.front().at;
    }

    // Whether blanks alone that end at `lt` stand outside every element or
    // between two tags (after one, before one), where they are no text of
    // any value and are dropped.
    bool BetweenTags(std::size_t lt) const {
        if (depth_ == 0) return true;
        return afterTag_ && lt + 1 < in_.size() && (in_.data()[lt + 1] == '/' || StartsName(in_.data()[lt + 1]));
    }

    const ByteTable& Table(Stretch stretch) const {
        return kTables[static_cast<std::size_t>(stretch) + (utf8_ ? 3 : 0)];
    }

    // Where the bytes from `from` on that a stretch copies as they stand
    // end, at `to` at the latest: byte by byte, since most values are a few
    // bytes long, where a sixteen-byte step takes more time than it saves
    // (though fewer instructions).
    std::size_t PlainEnd(std::size_t from, std::size_t to, Stretch stretch) const {
        const ByteTable& special = Table(stretch);
        const auto* const base = reinterpret_cast<const unsigned char*>(in_.data());
        while (from < to && !special[base[from]]) ++from;
        return from;
    }

    // Appends input[from, to) to `out` as canonical text.
    bool Append(std::string& out, std::size_t from, std::size_t to, Stretch stretch) {
        const char* const base = in_.data();
        std::size_t i = from;
        while (i < to) {
            const std::size_t j = PlainEnd(i, to, stretch);
            out.append(base + i, j - i);
            if (j == to) break;
            const char c = base[j];
            if (static_cast<unsigned char>(c) >= 0x80) {
                char32_t codePoint;
                std::size_t at = j;
                if (!rtl::NextUtf8CodePoint(in_.substr(0, to), at, codePoint)) return false;
                out += CharOfCodePoint(codePoint);
                i = at;
            } else if (c == '&' && stretch != Stretch::Literal) {
                char resolved;
                const std::size_t size = Reference(j, to, resolved);
                if (size == 0) {
                    out += "&amp;";
                    i = j + 1;
                } else {
                    AppendEscaped(out, resolved);
                    i = j + size;
                }
            } else if (c == '\r' || c == '\n' || c == '\t') {
                // An attribute value's tab or line break (CR LF as one) is a blank.
                out += ' ';
                i = j + (c == '\r' && j + 1 < to && base[j + 1] == '\n' ? 2 : 1);
            } else {
                AppendEscaped(out, c);
                i = j + 1;
            }
        }
        return true;
    }

    // The reference at input[amp] ("&") inside input[.., to): its size, and
    // its character in `resolved`; 0 when there is none there.
    std::size_t Reference(std::size_t amp, std::size_t to, char& resolved) const {
        std::size_t k = amp + 1;
        if (k < to && in_[k] == '#') {
            ++k;
            const bool hex = k < to && in_[k] == 'x';
            if (hex) ++k;
            const std::size_t digits = k;
            char32_t codePoint = 0;
            for (; k < to; ++k) {
                const char c = in_[k];
                int digit;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    break;
                if (codePoint <= 0x10FFFF) codePoint = codePoint * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            }
            if (k == digits || k >= to || in_[k] != ';') return 0;
            resolved = CharOfCodePoint(codePoint);
            return k + 1 - amp;
        }
        const std::size_t nameEnd = in_.substr(0, std::min(to, k + kLongestName + 1)).find(';', k);
        if (nameEnd == npos) return 0;
        const std::string_view name = in_.substr(k, nameEnd - k);
        for (const NamedReference& r : kNamedReferences)
            if (r.name == name) {
                resolved = r.character;
                return nameEnd + 1 - amp;
            }
        return 0;
    }

    std::size_t NameEnd(std::size_t from) const {
        bool plain;
        return NameEnd(from, plain);
    }

    // The same, and whether the name is written in the canonical text as it
    // stands: nothing to decode, no prefix to look up.
    std::size_t NameEnd(std::size_t from, bool& plain) const {
        const auto* const base = reinterpret_cast<const unsigned char*>(in_.data());
        const std::size_t n = in_.size();
        std::size_t k = from;
        plain = true;
        for (;;) {
            k = LettersEnd<kWide>(in_.data(), k, n);
            while (k < n && kNameBytes[base[k]] == NameByte::Plain) ++k;
            if (k == n) return k;
            const NameByte b = kNameBytes[base[k]];
            if (b == NameByte::End) return k;
            if (b == NameByte::Colon ? !bindings_.empty() : utf8_) plain = false;
            ++k;
        }
    }

    // The blanks inside a tag, a few at most: byte by byte (BlanksEnd's
    // eight-byte steps, made for indentation, cost more here).
    std::size_t SkipBlanks(std::size_t from) const {
        while (from < in_.size() && IsXmlBlank(in_[from])) ++from;
        return from;
    }

    static bool StartsName(char c) { return kStartsName[static_cast<unsigned char>(c)]; }

    // The markup at input[lt] ("<"); `next` is where reading goes on.
    bool Markup(std::size_t lt, std::size_t& next) {
        afterTag_ = false;  // until a tag is written
        const char second = lt + 1 < in_.size() ? in_.data()[lt + 1] : '<';
        if (StartsName(second)) {
            bool plain;
            const std::size_t nameEnd = NameEnd(lt + 1, plain);
            if (nameEnd < in_.size() && in_.data()[nameEnd] == '>' && plain) {
                // "<name>", as most are written.
                Verbatim(lt, nameEnd + 1);
                ++depth_;
                afterTag_ = true;
                next = nameEnd + 1;
                return true;
            }
            return StartTag(lt, nameEnd, next);
        }
        if (second == '/') return EndTag(lt, next);
        const std::string_view rest = in_.substr(lt);
        if (rest.starts_with("<?")) {
            next = InstructionEnd(lt);
        } else if (rest.starts_with("<!--")) {
            const std::size_t end = in_.find("-->", lt + 4);
            next = end == npos ? in_.size() : end + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t from = lt + 9;
            const std::size_t end = in_.find("]]>", from);
            if (!Append(Out(), from, end == npos ? in_.size() : end, Stretch::Literal)) return false;
            next = end == npos ? in_.size() : end + 3;
        } else if (rest.starts_with("<!DOCTYPE")) {
            next = DoctypeEnd(lt);
        } else {
            Out() += "&lt;";  // not markup: text
            next = lt + 1;
        }
        return true;
    }

    // After the processing instruction at `lt`: after its "?>"; one that
    // never closes (its "?" lost) ends at its own ">" before the next "<",
    // else at that "<", and never runs on to the "?>" of a later one.
    std::size_t InstructionEnd(std::size_t lt) {
        const std::size_t close = closeOfInstruction_.From(in_, lt + 2);
        if (close != npos && in_.substr(0, close).find("<?", lt + 2) == npos) return close + 2;
        const std::size_t nextLt = in_.find('<', lt + 2);
        const std::size_t gt = in_.substr(0, nextLt).find('>', lt + 2);
        if (gt != npos) return gt + 1;
        return nextLt == npos ? in_.size() : nextLt;
    }

    // After the document type declaration at `lt`, its internal subset
    // included.
    std::size_t DoctypeEnd(std::size_t lt) const {
        const std::size_t gt = in_.find('>', lt);
        const std::size_t subset = in_.substr(0, gt).find('[', lt);
        std::size_t end = gt;
        if (subset != npos) {
            const std::size_t subsetEnd = in_.find("]", subset);
            end = subsetEnd == npos ? npos : in_.find('>', subsetEnd);
        }
        return end == npos ? in_.size() : end + 1;
    }

    // The name as the canonical text spells it: without a prefix bound to
    // one of our namespaces.
    bool AppendName(std::size_t from, std::size_t to) {
        const std::string_view name = in_.substr(from, to - from);
        if (!bindings_.empty()) {
            if (const std::size_t colon = name.find(':'); colon != npos) {
                const auto scope = ownPrefixes_.find(name.substr(0, colon));
                if (scope != ownPrefixes_.end() && !scope->second.empty() && scope->second.back()) from += colon + 1;
            }
        }
        return Append(Out(), from, to, Stretch::Literal);
    }

    // An end tag written, with its name as written, ends in the input at
    // `inputEnd`.
    void Watch(std::string_view written, std::size_t inputEnd) {
        // Most end tags are none of those watched: their first letter tells.
        if (!watchedFirsts_[static_cast<unsigned char>(written.empty() ? '>' : written[0])]) return;
        for (const std::string_view name : watched_)
            if (name == written) {
                marks_->push_back({Size(), inputEnd});
                return;
            }
    }

    // (Inline: most elements close with nothing but the depth to undo.)
    [[gnu::always_inline]] void Close() {
        if (!bindings_.empty() && bindings_.back().depth >= depth_) Unbind();
        if (depth_ > 0) --depth_;
    }

    // The bindings of the element closed.
    void Unbind() {
        while (!bindings_.empty() && bindings_.back().depth >= depth_) {
            ownPrefixes_.find(bindings_.back().prefix)->second.pop_back();
            bindings_.pop_back();
        }
    }

    bool EndTag(std::size_t lt, std::size_t& next) {
        bool plain;
        const std::size_t nameEnd = NameEnd(lt + 2, plain);
        if (nameEnd < in_.size() && in_.data()[nameEnd] == '>' && nameEnd > lt + 2 && plain) {
            // "</name>", as most are written.
            Verbatim(lt, nameEnd + 1);
            Watch(std::string_view(in_.data() + lt + 2, nameEnd - lt - 2), nameEnd + 1);
            Close();
            afterTag_ = true;
            next = nameEnd + 1;
            return true;
        }
        const std::size_t gt = SkipBlanks(nameEnd);
        if (nameEnd == lt + 2 || gt >= in_.size() || in_[gt] != '>') {
            Out() += "&lt;";  // an end tag that does not close: text
            next = lt + 1;
            return true;
        }
        std::string& out = Out();
        out += "</";
        const std::size_t nameAt = out.size();
        if (!AppendName(lt + 2, nameEnd)) return false;
        out += '>';
        Watch(std::string_view(out).substr(nameAt, out.size() - 1 - nameAt), gt + 1);
        Close();
        afterTag_ = true;
        next = gt + 1;
        return true;
    }

    struct Attribute {
        std::size_t name, nameEnd, value, valueEnd;
    };

    // The start tag at `lt` whose name ends at `nameEnd`, but for a plain
    // "<name>" (Markup writes those).
    bool StartTag(std::size_t lt, std::size_t nameEnd, std::size_t& next) {
        const std::size_t n = in_.size();
        attributes_.clear();
        bool empty = false;
        std::size_t q = nameEnd;
        for (;;) {
            q = SkipBlanks(q);
            if (q >= n || in_[q] == '<') break;  // no ">": the tag ends here
            if (in_[q] == '>') {
                ++q;
                break;
            }
            if (in_[q] == '/' && q + 1 < n && in_[q + 1] == '>') {
                q += 2;
                empty = true;
                break;
            }
            const std::size_t attrEnd = NameEnd(q);
            if (attrEnd == q) {  // a stray character
                ++q;
                continue;
            }
            std::size_t v = SkipBlanks(attrEnd);
            if (v >= n || in_[v] != '=') {  // a name without value
                q = attrEnd;
                continue;
            }
            v = SkipBlanks(v + 1);
            if (v < n && (in_[v] == '"' || in_[v] == '\'')) {
                // A value holds no "<": a quote missing ends it at the tag's
                // end.
                const std::size_t close = in_.find(in_[v], v + 1);
                const std::size_t nextLt = in_.find('<', v + 1);
                if (close != npos && (nextLt == npos || close < nextLt)) {
                    attributes_.push_back({q, attrEnd, v + 1, close});
                    q = close + 1;
                    continue;
                }
                const std::size_t gt = in_.substr(0, nextLt).find('>', v + 1);
                const std::size_t end = std::min({gt, nextLt, n});
                attributes_.push_back({q, attrEnd, v + 1, end});
                q = end;
                continue;
            }
            // An unquoted value runs to a blank or the tag's end.
            std::size_t end = v;
            while (end < n && !IsXmlBlank(in_[end]) && in_[end] != '>' && in_[end] != '<') ++end;
            attributes_.push_back({q, attrEnd, v, end});
            q = end;
        }
        next = q;

        ++depth_;
        for (const Attribute& a : attributes_) {
            const std::string_view name = in_.substr(a.name, a.nameEnd - a.name);
            if (!name.starts_with("xmlns:")) continue;
            std::string uri;
            if (!Append(uri, a.value, a.valueEnd, Stretch::Attribute)) return false;
            const bool own = std::find(kOwnNamespaces.begin(), kOwnNamespaces.end(), uri) != kOwnNamespaces.end();
            const std::string_view prefix = name.substr(6);
            auto scope = ownPrefixes_.find(prefix);
            if (scope == ownPrefixes_.end()) scope = ownPrefixes_.emplace(std::string(prefix), std::vector<bool>()).first;
            scope->second.push_back(own);
            bindings_.push_back({std::string(prefix), depth_});
        }

        std::string& out = Out();
        out += '<';
        const std::size_t nameAt = out.size();
        if (!AppendName(lt + 1, nameEnd)) return false;
        const std::size_t nameSize = out.size() - nameAt;
        for (const Attribute& a : attributes_) {
            const std::string_view name = in_.substr(a.name, a.nameEnd - a.name);
            if (name == "xmlns" || name.starts_with("xmlns:")) continue;
            out += ' ';
            if (!Append(out, a.name, a.nameEnd, Stretch::Literal)) return false;
            out += "=\"";
            if (!Append(out, a.value, a.valueEnd, Stretch::Attribute)) return false;
            out += '"';
        }
        out += '>';
        if (empty) {
            out += "</";
            out.append(out, nameAt, nameSize);
            out += '>';
            Watch(std::string_view(out).substr(out.size() - 1 - nameSize, nameSize), q);
            Close();
        }
        afterTag_ = true;
        return true;
    }

    std::string_view in_;
    std::string& text_;  // the text written, but for the bytes to copy as they stand:
    std::size_t verbatimFrom_ = 0, verbatimEnd_ = 0;  // input[from, end)
    std::span<const std::string_view> watched_;
    std::vector<TCanonicalXml::Mark>* marks_;
    ByteTable watchedFirsts_{};  // the first letters of the watched names
    bool utf8_ = false;
    std::span<const EncodingSwitch> switches_;
    std::vector<Binding> bindings_;
    // By prefix: whether each of its bindings in scope, innermost last,
    // names one of our namespaces.
    std::unordered_map<std::string, std::vector<bool>, TextHash, std::equal_to<>> ownPrefixes_;
    std::vector<Attribute> attributes_;
    int depth_ = 0;
    bool afterTag_ = false;  // the last markup written was a tag
    std::size_t from_ = 0;   // where Run began
    bool moved_ = false;     // MakeRoom moved the text
    std::size_t roomLastsTo_ = 0;  // MakeRoom need not look before there
    std::size_t nextSwitch_ = npos;  // where switches_ next switches
    // The next "?>", found once however many instructions are left
    // unclosed.
    NextOf closeOfInstruction_{"?>"};
};

// The stretches of bytes read as it stands that are read as UTF-8 all the
// same: from each XML declaration ("<?xml") to the next, when it declares
// UTF-8 in its first 50 characters and is well formed.
std::vector<EncodingSwitch> Utf8Stretches(std::string_view bytes, std::size_t from) {
    std::vector<EncodingSwitch> switches;
    std::size_t at = bytes.find("<?xml", from);
    bool utf8 = false;
    while (at != npos) {
        const std::size_t next = bytes.find("<?xml", at + 5);
        const std::string_view stretch = bytes.substr(at, next == npos ? npos : next - at);
        const bool stretchUtf8 = IsUtf8Declared(stretch) && rtl::IsWellFormedUtf8(stretch);
        if (stretchUtf8 != utf8) switches.push_back({at, stretchUtf8});
        utf8 = stretchUtf8;
        at = next;
    }
    return switches;
}

// The room a file's text begins with: the whole file's when small; for a
// large one, the room its first stretch then shows the rest needs
// (Tokenizer::MakeRoom), so that the text is not made in room for the whole
// file and then copied to give the room back. Small enough to come from the
// heap, whose pages the allocations after it use again, rather than pages
// of its own given back when the text moves.
constexpr std::size_t kFirstRoom = 64 * 1024;

}  // namespace

TCanonicalXml CanonicalXmlOfBytes(std::string_view bytes, std::span<const std::string_view> watchedEnds) {
    TCanonicalXml result;
    result.text.reserve(std::min(bytes.size() + 64, kFirstRoom));
    const XmlBytesForm form = XmlBytesFormOf(bytes);
    bool read = false;
    if (form.tryUtf8) {
        Tokenizer<kHasWideSteps> tokenizer(bytes, result.text, watchedEnds, &result.marks);
        read = result.utf8 = tokenizer.Run(form.bomSize, true);
        if (!read) {
            result.text.clear();
            result.marks.clear();
        }
    }
    if (!read) {
        const std::vector<EncodingSwitch> switches = Utf8Stretches(bytes, form.bomSize);
        Tokenizer<kHasWideSteps> tokenizer(bytes, result.text, watchedEnds, &result.marks);
        tokenizer.Run(form.bomSize, false, switches);
    }
    // Room left over (a small file's, a guess too long) is given back when
    // it is more than a sixteenth of the text.
    if (result.text.capacity() - result.text.size() > result.text.size() / 16) result.text.shrink_to_fit();
    return result;
}

namespace {

template <bool kWide>
std::string CanonicalXmlOfTextInSteps(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 64);
    const bool utf8 = IsUtf8Declared(text) && rtl::IsWellFormedUtf8(text);
    Tokenizer<kWide>(text, out, {}, nullptr).Run(0, utf8);
    return out;
}

}  // namespace

std::string CanonicalXmlOfText(std::string_view text) { return CanonicalXmlOfTextInSteps<kHasWideSteps>(text); }

std::string CanonicalXmlOfTextInNarrowSteps(std::string_view text) { return CanonicalXmlOfTextInSteps<false>(text); }

std::string UnescapeCanonical(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::size_t from = 0;
    for (std::size_t amp = value.find('&'); amp != npos; amp = value.find('&', from)) {
        out.append(value, from, amp - from);
        const std::string_view rest = value.substr(amp);
        char c = '&';
        std::size_t size = 1;
        for (const auto& [escape, character] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                                {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}})
            if (rest.starts_with(escape)) {
                c = character;
                size = escape.size();
                break;
            }
        out += c;
        from = amp + size;
    }
    out.append(value, from);
    return out;
}

}  // namespace framework
