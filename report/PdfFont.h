#pragma once
// One font of a PDF file: the glyphs its texts draw, numbered in order of
// first use (0 stays the missing glyph), written at the end as a Type 0 font
// over a TrueType subset of those glyphs, with a map back to the characters.
#include <QByteArray>
#include <QString>
#include <unordered_map>
#include <vector>

namespace report {
class GlyphTable;
class TrueTypeFont;
}  // namespace report

namespace report::pdf {

class PdfFile;

class PdfFont {
public:
    // `name` is the font's resource name on the pages ("F1").
    PdfFont(GlyphTable& table, QByteArray name);

    const QByteArray& Name() const { return name_; }

    // The text as a hexadecimal string of subset glyph numbers.
    QByteArray Encode(const QString& text);

    // Writes the font as object `fontObject`, with its descendant font,
    // descriptor, font program and character map.
    void Write(PdfFile& file, int fontObject) const;

private:
    QByteArray ToUnicodeMap() const;

    GlyphTable& table_;
    const TrueTypeFont& program_;
    QByteArray name_;
    std::vector<quint32> glyphs_;       // subset number -> glyph of the font
    std::vector<char16_t> characters_;  // subset number -> character
    std::unordered_map<quint32, quint32> subsetIndex_;
};

}  // namespace report::pdf
