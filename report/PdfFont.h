#pragma once
// One font of a PDF file: the glyphs its texts draw, numbered in order of
// first use (0 stays the missing glyph), written at the end as a Type 0 font
// over a TrueType subset of those glyphs, with a map back to the characters.
#include <QByteArray>
#include <QString>
#include <array>
#include <unordered_map>
#include <vector>

namespace report {
class GlyphTable;
class TrueTypeFont;
}  // namespace report

namespace report::pdf {

class Ops;
class PdfFile;

class PdfFont {
public:
    // `name` is the font's resource name on the pages ("F1").
    PdfFont(GlyphTable& table, QByteArray name);

    const QByteArray& Name() const { return name_; }

    // Appends the text as a string of subset glyph numbers, two bytes each.
    void Encode(const QString& text, Ops& out);

    // Writes the font as object `fontObject`, with its descendant font,
    // descriptor, font program and character map.
    void Write(PdfFile& file, int fontObject) const;

private:
    static constexpr quint32 kUnknown = 0xFFFFFFFF;

    // The subset number of a character's glyph, the glyph joining the
    // subset on its first use.
    quint32 CodeOf(char16_t c)
    {
        if (c < latin_.size() && latin_[c] != kUnknown)
            return latin_[c];
        return AddCode(c);
    }
    quint32 AddCode(char16_t c);
    QByteArray ToUnicodeMap() const;

    GlyphTable& table_;
    const TrueTypeFont& program_;
    QByteArray name_;
    std::vector<quint32> glyphs_;       // subset number -> glyph of the font
    std::vector<char16_t> characters_;  // subset number -> character
    std::unordered_map<quint32, quint32> subsetIndex_;   // glyph of the font -> subset number
    std::array<quint32, 256> latin_;                      // character -> subset number, the first 256
    std::unordered_map<char16_t, quint32> others_;        // character -> subset number, the rest
};

}  // namespace report::pdf
