#include "report/TrueTypeFont.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "report/QtText.h"
#include "report/ReportError.h"

namespace report {

namespace {

// Big-endian fields of the font's tables; reads past a table's end give 0.
quint32 U16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return (quint32(p[0]) << 8) | p[1];
}

qint16 S16(const QByteArray& data, qsizetype at) { return static_cast<qint16>(U16(data, at)); }

quint32 U32(const QByteArray& data, qsizetype at) { return (U16(data, at) << 16) | U16(data, at + 2); }

void PutU16(QByteArray& data, qsizetype at, quint32 value)
{
    data[at] = static_cast<char>((value >> 8) & 0xFF);
    data[at + 1] = static_cast<char>(value & 0xFF);
}

void PutU32(QByteArray& data, qsizetype at, quint32 value)
{
    PutU16(data, at, value >> 16);
    PutU16(data, at + 2, value & 0xFFFF);
}

void AppendU16(QByteArray& data, quint32 value)
{
    data.append(static_cast<char>((value >> 8) & 0xFF));
    data.append(static_cast<char>(value & 0xFF));
}

void AppendU32(QByteArray& data, quint32 value)
{
    AppendU16(data, value >> 16);
    AppendU16(data, value & 0xFFFF);
}

void PadTo4(QByteArray& data)
{
    while (data.size() % 4 != 0)
        data.append('\0');
}

quint32 Checksum(const QByteArray& data)
{
    // Big-endian words; a short last word is padded with zeros.
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype at = 0; at < data.size(); ++at)
        sum += quint32(p[at]) << (8 * (3 - at % 4));
    return sum;
}

// The PostScript name (name id 6), Windows or Macintosh record, keeping only
// the characters a PDF name may hold as they stand.
std::string PostScriptNameOf(const QByteArray& name)
{
    const quint32 count = U16(name, 2);
    const quint32 strings = U16(name, 4);
    std::string found;
    for (quint32 i = 0; i < count && found.empty(); ++i) {
        const qsizetype record = 6 + 12 * static_cast<qsizetype>(i);
        const quint32 platform = U16(name, record);
        if (U16(name, record + 6) != 6 || (platform != 1 && platform != 3))
            continue;
        const quint32 length = U16(name, record + 8);
        const qsizetype at = strings + U16(name, record + 10);
        const int step = platform == 3 ? 2 : 1;
        for (qsizetype c = 0; c + step <= length; c += step) {
            const quint32 ch = step == 2 ? U16(name, at + c) : static_cast<uchar>(name.at(std::min(at + c, name.size() - 1)));
            if (ch > 32 && ch < 127 && std::string_view("[](){}<>/%#").find(static_cast<char>(ch)) == std::string_view::npos)
                found += static_cast<char>(ch);
        }
    }
    return found;
}

// Flags of a composite glyph's component record.
constexpr quint32 kArgsAreWords = 0x0001;
constexpr quint32 kHaveScale = 0x0008;
constexpr quint32 kMoreComponents = 0x0020;
constexpr quint32 kHaveXYScale = 0x0040;
constexpr quint32 kHaveTwoByTwo = 0x0080;

}  // namespace

TrueTypeFont::TrueTypeFont(const QRawFont& font)
    : head_(font.fontTable("head")),
      hhea_(font.fontTable("hhea")),
      maxp_(font.fontTable("maxp")),
      hmtx_(font.fontTable("hmtx")),
      loca_(font.fontTable("loca")),
      glyf_(font.fontTable("glyf")),
      cvt_(font.fontTable("cvt ")),
      fpgm_(font.fontTable("fpgm")),
      prep_(font.fontTable("prep"))
{
    if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || loca_.isEmpty() || glyf_.isEmpty())
        throw EReportError("A fonte \"" + FromQString(font.familyName()) + " " + FromQString(font.styleName()) +
                           "\" não tem contornos TrueType para o PDF");
    unitsPerEm_ = std::max<int>(16, static_cast<int>(U16(head_, 18)));
    bbox_ = QRect(QPoint(S16(head_, 36), S16(head_, 38)), QPoint(S16(head_, 40), S16(head_, 42)));
    longOffsets_ = S16(head_, 50) != 0;
    ascent_ = S16(hhea_, 4);
    descent_ = S16(hhea_, 6);
    horizontalMetrics_ = static_cast<int>(U16(hhea_, 34));
    glyphCount_ = static_cast<int>(U16(maxp_, 4));
    const QByteArray os2 = font.fontTable("OS/2");
    capHeight_ = U16(os2, 0) >= 2 && os2.size() >= 90 ? S16(os2, 88) : ascent_ * 7 / 10;
    const QByteArray post = font.fontTable("post");
    italicAngle_ = static_cast<qint32>(U32(post, 4)) / 65536.0;
    fixedPitch_ = U32(post, 12) != 0;
    postScriptName_ = PostScriptNameOf(font.fontTable("name"));
    if (postScriptName_.empty()) {
        for (const QChar c : font.familyName() + font.styleName())
            if (c.unicode() > 32 && c.unicode() < 127)
                postScriptName_ += static_cast<char>(c.unicode());
    }
}

int TrueTypeFont::AdvanceOf(quint32 glyph) const
{
    if (horizontalMetrics_ <= 0)
        return 0;
    const quint32 entry = std::min<quint32>(glyph, static_cast<quint32>(horizontalMetrics_ - 1));
    return static_cast<int>(U16(hmtx_, 4 * static_cast<qsizetype>(entry)));
}

TrueTypeFont::Span TrueTypeFont::GlyphData(quint32 glyph) const
{
    if (glyph >= static_cast<quint32>(glyphCount_))
        return {};
    const quint32 start = longOffsets_ ? U32(loca_, 4 * qsizetype(glyph)) : 2 * U16(loca_, 2 * qsizetype(glyph));
    const quint32 end = longOffsets_ ? U32(loca_, 4 * qsizetype(glyph + 1)) : 2 * U16(loca_, 2 * qsizetype(glyph + 1));
    if (end <= start || end > static_cast<quint32>(glyf_.size()))
        return {};
    return {start, end - start};
}

QByteArray TrueTypeFont::Subset(std::vector<quint32>& glyphs) const
{
    std::unordered_map<quint32, quint32> subsetIndex;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        subsetIndex.emplace(glyphs[i], static_cast<quint32>(i));

    // Outlines, in subset order; composite glyphs point at their parts'
    // subset indexes, parts met for the first time joining the subset.
    QByteArray glyf;
    QByteArray loca;
    QByteArray hmtx;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        AppendU32(loca, static_cast<quint32>(glyf.size()));
        const quint32 glyph = glyphs[i];
        const int lastMetric = std::max(0, horizontalMetrics_ - 1);
        AppendU16(hmtx, static_cast<quint32>(AdvanceOf(glyph)));
        const qsizetype lsbAt = glyph < static_cast<quint32>(horizontalMetrics_)
                                    ? 4 * qsizetype(glyph) + 2
                                    : 4 * qsizetype(horizontalMetrics_) + 2 * qsizetype(glyph - lastMetric - 1);
        AppendU16(hmtx, U16(hmtx_, lsbAt));
        const Span span = GlyphData(glyph);
        if (span.length == 0)
            continue;
        const qsizetype start = glyf.size();
        glyf.append(glyf_.constData() + span.offset, span.length);
        if (S16(glyf, start) < 0) {
            qsizetype at = start + 10;
            quint32 flags = kMoreComponents;
            while ((flags & kMoreComponents) && at + 4 <= glyf.size()) {
                flags = U16(glyf, at);
                const quint32 part = U16(glyf, at + 2);
                auto [it, added] = subsetIndex.emplace(part, static_cast<quint32>(glyphs.size()));
                if (added)
                    glyphs.push_back(part);
                PutU16(glyf, at + 2, it->second);
                at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
                if (flags & kHaveScale)
                    at += 2;
                else if (flags & kHaveXYScale)
                    at += 4;
                else if (flags & kHaveTwoByTwo)
                    at += 8;
            }
        }
        PadTo4(glyf);
    }
    AppendU32(loca, static_cast<quint32>(glyf.size()));

    QByteArray head = head_;
    PutU32(head, 8, 0);     // checksum adjustment, set below
    PutU16(head, 50, 1);    // long offsets
    QByteArray hhea = hhea_;
    PutU16(hhea, 34, static_cast<quint32>(glyphs.size()));
    QByteArray maxp = maxp_;
    PutU16(maxp, 4, static_cast<quint32>(glyphs.size()));

    struct Table {
        const char* tag;
        const QByteArray* data;
    };
    // In the order of their tags, as the table directory wants them.
    std::array<Table, 9> all{{{"cvt ", &cvt_}, {"fpgm", &fpgm_}, {"glyf", &glyf}, {"head", &head},
                              {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp},
                              {"prep", &prep_}}};
    std::vector<Table> tables;
    for (const Table& t : all)
        if (!t.data->isEmpty())
            tables.push_back(t);

    const auto count = static_cast<quint32>(tables.size());
    quint32 power = 1;
    quint32 log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    AppendU32(file, 0x00010000);
    AppendU16(file, count);
    AppendU16(file, power * 16);
    AppendU16(file, log2);
    AppendU16(file, count * 16 - power * 16);
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const Table& t : tables) {
        file.append(t.tag, 4);
        AppendU32(file, Checksum(*t.data));
        AppendU32(file, offset);
        AppendU32(file, static_cast<quint32>(t.data->size()));
        if (t.data == &head)
            headAt = offset;
        offset += static_cast<quint32>((t.data->size() + 3) / 4 * 4);
    }
    for (const Table& t : tables) {
        file.append(*t.data);
        PadTo4(file);
    }
    PutU32(file, headAt + 8, 0xB1B0AFBAu - Checksum(file));
    return file;
}

}  // namespace report
