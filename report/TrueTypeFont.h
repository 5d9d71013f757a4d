#pragma once
// A TrueType font as a PDF embeds it: the metrics its font descriptor gives
// and subsets holding only the glyphs a document draws.
#include <QByteArray>
#include <QRawFont>
#include <QRect>
#include <QtGlobal>
#include <string>
#include <vector>

namespace report {

class TrueTypeFont {
public:
    // Reads the font's tables. Raises EReportError when the font has no
    // TrueType outlines.
    explicit TrueTypeFont(const QRawFont& font);

    const std::string& PostScriptName() const { return postScriptName_; }
    int UnitsPerEm() const { return unitsPerEm_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int CapHeight() const { return capHeight_; }
    QRect BoundingBox() const { return bbox_; }  // font units, y upwards
    double ItalicAngle() const { return italicAngle_; }
    bool FixedPitch() const { return fixedPitch_; }
    int GlyphCount() const { return glyphCount_; }

    // Advance width of a glyph in font units.
    int AdvanceOf(quint32 glyph) const;

    // A TrueType file with the given glyphs, numbered in the subset by their
    // place in `glyphs` (its first entry should be glyph 0, the missing
    // glyph). Glyphs that composite glyphs are built of are appended to
    // `glyphs`. Indexes beyond the font are drawn empty.
    QByteArray Subset(std::vector<quint32>& glyphs) const;

private:
    struct Span {
        quint32 offset = 0;
        quint32 length = 0;
    };
    Span GlyphData(quint32 glyph) const;

    QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_, cvt_, fpgm_, prep_;
    std::string postScriptName_;
    int unitsPerEm_ = 1000;
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    QRect bbox_;
    double italicAngle_ = 0;
    bool fixedPitch_ = false;
    int glyphCount_ = 0;
    int horizontalMetrics_ = 0;
    bool longOffsets_ = false;
};

}  // namespace report
