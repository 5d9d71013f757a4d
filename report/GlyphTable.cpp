/*
 * Keeps one raw font per family and style, loaded at a fixed reference point size, and caches each
 * character's glyph index and advance from it. Run lays a text out as those glyphs side by side
 * from x = 0 and hands back the factor that takes the reference size to the font's own size.
 */
#include "report/GlyphTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "report/Units.h"

namespace report {

GlyphTable::GlyphTable(const Font& font)
    : raw_(QRawFont::fromFont(LayoutFont(Font{font.name, kReferencePoints, font.bold, font.italic}))),
      pixelSize_(PixelSize(kReferencePoints))
{
}

GlyphTable& GlyphTable::Of(const Font& font)
{
    using Key = std::tuple<std::string, bool, bool>;
    // Size is not part of the key, so every size of a family and style shares one table;
    // unique_ptr keeps each table at a fixed address while references to it are handed out.
    static std::map<Key, std::unique_ptr<GlyphTable>> tables;
    auto& table = tables[Key{font.name, font.bold, font.italic}];
    if (!table)
        table.reset(new GlyphTable(font));
    return *table;
}

int GlyphTable::PixelSize(double points)
{
    // Points of zero or less count as 1, and the result is at least 1 pixel, so the division in
    // Run never divides by zero.
    return std::max(1, qRound(PointsToUnits(points > 0 ? points : 1.0) * kTextScale));
}

const GlyphTable::Glyph& GlyphTable::GlyphOf(QChar c)
{
    auto it = glyphs_.find(c.unicode());
    if (it == glyphs_.end()) {
        Glyph g;
        const QList<quint32> index = raw_.glyphIndexesForString(QString(c));
        if (!index.isEmpty()) {
            g.index = index.front();
            const QList<QPointF> advance = raw_.advancesForGlyphIndexes(index, QRawFont::UseDesignMetrics);
            g.advance = advance.isEmpty() ? 0 : advance.front().x();
        }
        // A character the font lacks is cached too, with index 0 and advance 0, so each character
        // is looked up in the raw font once.
        it = glyphs_.emplace(c.unicode(), g).first;
    }
    return it->second;
}

QGlyphRun GlyphTable::Run(const Font& font, const QString& text, double& scale)
{
    // The ratio of two rounded pixel sizes: a 20-point font against the 10-point reference gives
    // about 2.
    scale = static_cast<double>(PixelSize(font.size)) / pixelSize_;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    for (const QChar c : text) {
        const Glyph& g = GlyphOf(c);
        indexes.append(g.index);
        // Positions stay at the reference size; the caller applies `scale` when drawing.
        positions.append(QPointF(x, 0));
        x += g.advance;
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}

}  // namespace report
