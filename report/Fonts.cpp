#include "report/Fonts.h"

#include <QFontMetricsF>
#include <vector>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "report/QtText.h"
#include "report/Units.h"

namespace report {

namespace {

struct FamilyAlias {
    const char* name;
    const char* family;
};

// Families the printed layouts name, and the installed families that have
// the same metrics.
constexpr FamilyAlias kFamilyAliases[] = {
    {"times new roman", "Liberation Serif"},
    {"arial", "Liberation Sans"},
    {"courier new", "Liberation Mono"},
};

// Metrics objects are costly to build, and so is each of their answers (a
// font look-up every time): a report uses a handful of fonts, each measured
// once.
struct MeasuredFont {
    explicit MeasuredFont(const QFont& font) : metrics(font)
    {
        measured.ascent = metrics.ascent() * (1.0 / kTextScale);
        measured.descent = metrics.descent() * (1.0 / kTextScale);
        measured.lineHeight = measured.ascent + measured.descent;
    }
    QFontMetricsF metrics;
    FontMetrics measured;
};

const MeasuredFont& Measured(const Font& font)
{
    using Key = std::tuple<std::string, double, bool, bool>;
    static std::map<Key, std::unique_ptr<MeasuredFont>> cache;  // GUI thread only
    Key key{font.name, font.size, font.bold, font.italic};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::make_unique<MeasuredFont>(LayoutFont(font))).first;
    return *it->second;
}

const QFontMetricsF& MetricsOf(const Font& font) { return Measured(font).metrics; }

}  // namespace

QString ResolveFontFamily(const std::string& name)
{
    const QString requested = ToQString(name).trimmed();
    for (const auto& alias : kFamilyAliases)
        if (requested.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(alias.family);
    return requested;
}

QFont ToQFont(const Font& font)
{
    QFont result(ResolveFontFamily(font.name));
    result.setPointSizeF(font.size > 0 ? font.size : 1.0);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    result.setStyleStrategy(QFont::ForceOutline);
    return result;
}

QFont LayoutFont(const Font& font)
{
    QFont result = ToQFont(font);
    result.setPixelSize(std::max(1, qRound(PointsToUnits(font.size > 0 ? font.size : 1.0) * kTextScale)));
    return result;
}

FontMetrics MeasureFont(const Font& font) { return Measured(font).measured; }

// Advances of single characters, per font. Text is laid out without kerning
// (ToQFont), so a text's width is the sum of its characters' advances, and
// measuring a text costs a few table look-ups instead of shaping it (which
// loads every glyph outline again at the layout size). Characters beyond the
// table (none of Windows-1252's) are measured by shaping.
class AdvanceTable {
public:
    static constexpr char16_t kSize = 0x2200;  // Windows-1252 ends at U+2122
    explicit AdvanceTable(const QFontMetricsF& metrics) : metrics_(metrics) {}

    // In layout pixels (kTextScale to a unit).
    double Width(const QString& text)
    {
        double width = 0;
        for (const QChar c : text) {
            if (c.unicode() >= kSize)
                return metrics_.horizontalAdvance(text);
            width += Advance(c);
        }
        return width;
    }
    double Advance(QChar c)
    {
        const char16_t code = c.unicode();
        if (code >= kSize)
            return metrics_.horizontalAdvance(c);
        double& advance = advances_[code];
        if (advance < 0)
            advance = metrics_.horizontalAdvance(c);
        return advance;
    }

private:
    const QFontMetricsF& metrics_;
    std::vector<double> advances_ = std::vector<double>(kSize, -1.0);
};

namespace {

AdvanceTable& AdvancesOf(const Font& font)
{
    using Key = std::tuple<std::string, double, bool, bool>;
    static std::map<Key, std::unique_ptr<AdvanceTable>> tables;  // GUI thread only
    auto& table = tables[Key{font.name, font.size, font.bold, font.italic}];
    if (!table)
        table = std::make_unique<AdvanceTable>(MetricsOf(font));
    return *table;
}

bool IsBlank(QChar c) { return c == u' '; }

// Word-wraps a line (see WrapLine), handing each printed line to `take` as
// its start and length, until `take` answers false. Widths are sums of
// advances added from a line's first character on, as MeasureText adds
// them (characters beyond Windows-1252 one at a time rather than shaped),
// so each character is measured about twice however long the line.
template <class Take>
void WrapLineInto(const Font& font, const QString& line, double width, Take take)
{
    AdvanceTable& advances = AdvancesOf(font);
    const auto fits = [width](double pixels) { return pixels * (1.0 / kTextScale) <= width; };
    // `pixels` and the width of [from, to), or of its start once that is
    // too wide: a long text is measured only as far as a line takes.
    const auto widthUntilTooWide = [&](qsizetype from, qsizetype to, double pixels) {
        for (qsizetype k = from; k < to && fits(pixels); ++k)
            pixels += advances.Advance(line[k]);
        return pixels;
    };
    if (line.isEmpty() || width <= 0 || fits(widthUntilTooWide(0, line.size(), 0))) {
        take(0, line.size());
        return;
    }
    // The line being filled is [start, end), `pixels` wide. Words keep the
    // blanks that precede them, so that a wrapped line is measured as it
    // will print; a new line drops its leading blanks.
    qsizetype start = 0, end = 0;
    double pixels = 0;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype piece = i;
        while (i < n && IsBlank(line[i]))
            ++i;
        while (i < n && !IsBlank(line[i]))
            ++i;
        const double joined = widthUntilTooWide(piece, i, end == start ? 0 : pixels);
        if (end == start || fits(joined)) {
            end = i;
            pixels = joined;
        } else {
            if (!take(start, end - start))
                return;
            start = piece;
            while (start < i && IsBlank(line[start]))
                ++start;
            end = i;
            pixels = widthUntilTooWide(start, end, 0);
        }
        // A word wider than the whole line is broken between characters:
        // each part takes the most characters that fit, one at least.
        while (!fits(pixels) && end - start > 1) {
            qsizetype cut = start + 1;
            double part = advances.Advance(line[start]);
            while (cut < end && fits(part + advances.Advance(line[cut])))
                part += advances.Advance(line[cut++]);
            if (!take(start, cut - start))
                return;
            start = cut;
            pixels = widthUntilTooWide(start, end, 0);
        }
    }
    take(start, end - start);
}

}  // namespace

CharAdvances::CharAdvances(const Font& font) : table_(&AdvancesOf(font)) {}

double CharAdvances::operator()(QChar c) const { return table_->Advance(c) * (1.0 / kTextScale); }

double MeasureText(const Font& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return AdvancesOf(font).Width(text) * (1.0 / kTextScale);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A text without line breaks is its own single line, shared rather than
    // copied.
    lines.append(start == 0 ? text : text.sliced(start));
    return lines;
}

QStringList WrapLine(const Font& font, const QString& line, double width)
{
    QStringList result;
    WrapLineInto(font, line, width, [&](qsizetype start, qsizetype length) {
        result.append(start == 0 && length == line.size() ? line : line.sliced(start, length));
        return true;
    });
    return result;
}

qsizetype CountWrappedLines(const Font& font, const QString& line, double width, qsizetype limit)
{
    qsizetype count = 0;
    WrapLineInto(font, line, width, [&](qsizetype, qsizetype) { return ++count < limit; });
    return count;
}

}  // namespace report
