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

namespace {

// Advances of single characters, per font. Text is laid out without kerning
// (ToQFont), so a text's width is the sum of its characters' advances, and
// measuring a text costs a few table look-ups instead of shaping it (which
// loads every glyph outline again at the layout size). Characters beyond the
// table (none of Windows-1252's) are measured by shaping.
class AdvanceTable {
public:
    static constexpr char16_t kSize = 0x2200;  // Windows-1252 ends at U+2122
    double Width(const QFontMetricsF& metrics, const QString& text)
    {
        double width = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= kSize)
                return metrics.horizontalAdvance(text);
            double& advance = advances_[code];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

private:
    std::vector<double> advances_ = std::vector<double>(kSize, -1.0);
};

}  // namespace

double MeasureText(const Font& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    using Key = std::tuple<std::string, double, bool, bool>;
    static std::map<Key, AdvanceTable> tables;  // GUI thread only
    AdvanceTable& table = tables[Key{font.name, font.size, font.bold, font.italic}];
    return table.Width(MetricsOf(font), text) * (1.0 / kTextScale);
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
    if (line.isEmpty() || width <= 0 || MeasureText(font, line) <= width) {
        result.append(line);
        return result;
    }
    // Words keep the blanks that precede them, so that a wrapped line can be
    // measured as it will print; a new line drops its leading blanks.
    QString current;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        qsizetype start = i;
        while (i < n && line[i] == u' ')
            ++i;
        while (i < n && line[i] != u' ')
            ++i;
        const QString piece = line.mid(start, i - start);
        const QString candidate = current + piece;
        if (current.isEmpty() || MeasureText(font, candidate) <= width) {
            current = candidate;
        } else {
            result.append(current);
            current = piece;
            while (current.startsWith(u' '))
                current.remove(0, 1);
        }
        // A word wider than the whole line is broken between characters.
        while (MeasureText(font, current) > width && current.size() > 1) {
            qsizetype fit = 1;
            while (fit < current.size() && MeasureText(font, current.left(fit + 1)) <= width)
                ++fit;
            result.append(current.left(fit));
            current = current.mid(fit);
        }
    }
    result.append(current);
    return result;
}

}  // namespace report
