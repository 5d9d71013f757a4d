#pragma once
// Glyphs and advances of one font family and style, looked up once per
// character at one reference size. Every size of a family is drawn with this
// one font, scaled: the layout draws without kerning, so a text is its
// characters' glyphs side by side and drawing needs no shaping. The painter
// (screen, paper) and the PDF writer both draw through these tables, so they
// place the same glyphs at the same advances.
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QtGlobal>
#include <unordered_map>

#include "report/Fonts.h"

namespace report {

class GlyphTable {
public:
    static constexpr double kReferencePoints = 10;

    struct Glyph {
        quint32 index = 0;  // 0: the font lacks the character
        double advance = 0;  // at the reference size, in pixels
    };

    // The table of a font's family and style, made on first use and kept
    // for the program's life (GUI thread only).
    static GlyphTable& Of(const Font& font);

    const QRawFont& RawFont() const { return raw_; }

    // The size of a font's em square in report units.
    static double EmUnits(const Font& font) { return PixelSize(font.size) / kTextScale; }

    const Glyph& GlyphOf(QChar c);

    // The run at the reference size; `scale` takes it to the font's size.
    QGlyphRun Run(const Font& font, const QString& text, double& scale);

private:
    explicit GlyphTable(const Font& font);

    // The pixel size LayoutFont gives a font of that many points.
    static int PixelSize(double points);

    QRawFont raw_;
    int pixelSize_;
    std::unordered_map<char16_t, Glyph> glyphs_;
};

}  // namespace report
