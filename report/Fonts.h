#pragma once
// Fonts and text measurement.
//
// Text is measured once, when the pages are laid out, with device-independent
// metrics (unhinted outlines at a high reference resolution), so that the
// same widths and line breaks hold on screen, on paper and in PDF.
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>

namespace report {

// A font as the layouts name it: family (Windows-1252), size in points, style.
struct Font {
    std::string name = "Arial";
    double size = 10.0;
    bool bold = false;
    bool italic = false;

    bool operator==(const Font&) const = default;
};

// The installed family that stands for a family name: "Times New Roman",
// "Arial" and "Courier New" map to their metric-compatible Liberation
// families (Serif, Sans, Mono); any other name is used as it stands.
QString ResolveFontFamily(const std::string& name);

// The Qt font of a report font (resolved family, unhinted), sized in points.
QFont ToQFont(const Font& font);

// Text is measured and drawn at this many pixels per report unit: glyph
// sizes are whole pixels, and at this scale the rounding is negligible
// (under 0.1 %), so text has the same size on every device.
inline constexpr double kTextScale = 64.0;

// The font used for measuring and drawing: pixel size in units x kTextScale.
QFont LayoutFont(const Font& font);

// Metrics of a font in report units (1/96 inch).
struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double lineHeight = 0;  // ascent + descent
};
FontMetrics MeasureFont(const Font& font);

// The advance width of a text in report units.
double MeasureText(const Font& font, const QString& text);

// The advance widths of one font's characters in report units, for
// measuring a text a character at a time: the width of a text of Windows-1252
// characters (MeasureText) is the sum of their advances added in order from
// its first, so a long text is measured only as far as a box takes.
class AdvanceTable;
class CharAdvances {
public:
    explicit CharAdvances(const Font& font);
    double operator()(QChar c) const;

private:
    AdvanceTable* table_;
};

// Splits a text into its explicit lines: CR LF, a lone CR and a lone LF all
// end a line.
QStringList SplitLines(const QString& text);

// Word-wraps one line of text to a width in report units: breaks at blanks,
// and inside a word only when the word alone is wider than the line. Time
// linear in the line's length.
QStringList WrapLine(const Font& font, const QString& line, double width);

// How many lines WrapLine gives, counted up to `limit` (at least 1): the
// wrapping stops there, so asking whether a long text fits a few lines
// costs what those lines hold.
qsizetype CountWrappedLines(const Font& font, const QString& line, double width, qsizetype limit);

}  // namespace report
