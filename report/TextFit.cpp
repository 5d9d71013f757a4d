#include "report/TextFit.h"

#include <algorithm>
#include <cmath>

#include "report/QtText.h"
#include "rtl/Cp1252.h"

namespace report {

namespace {

// The length of the longest start of a text whose every line is no wider
// than `run` at the font (the whole text's length when it fits): its
// characters are measured in order, only as far as the first line too
// wide, as MeasureText would add them.
std::size_t LongestFittingStart(const Font& font, std::string_view text, double run)
{
    const CharAdvances advances(font);
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            width = 0;
            continue;
        }
        width += advances(QChar(static_cast<char16_t>(rtl::Cp1252ToUnicode(static_cast<unsigned char>(c)))));
        if (width > run)
            return i;
    }
    return text.size();
}

// Whether the label's caption fits its run (Label::TextWidth no greater
// than Label::RunLength), measured only as far as it fits.
bool CaptionFits(const Label& label)
{
    return LongestFittingStart(label.Font(), label.Caption(), label.RunLength()) == label.Caption().size();
}

// Lowers the label's font half a point at a time, down to `minSize`, while
// its text is wider than the label.
void ShrinkHalfPoints(Label& label, double minSize)
{
    while (!CaptionFits(label) && label.Font().size - 0.5 >= minSize)
        label.SetFontSize(label.Font().size - 0.5);
}

}  // namespace

std::string SetFittedCaption(Label& label, std::string text, double minSize)
{
    label.SetCaption(text);
    ShrinkHalfPoints(label, minSize);
    if (CaptionFits(label))
        return {};
    // The longest start that fits: a start fits whenever a longer one does.
    const std::size_t fits = LongestFittingStart(label.Font(), text, label.RunLength());
    std::size_t cut = fits;
    if (const std::size_t blank = text.find_last_of(' ', fits); blank != std::string::npos && blank > 0 && blank <= fits)
        cut = blank;
    std::size_t end = cut;
    while (end > 0 && text[end - 1] == ' ')
        --end;
    label.SetCaption(text.substr(0, end));
    std::size_t rest = cut;
    while (rest < text.size() && text[rest] == ' ')
        ++rest;
    return text.substr(rest);
}

namespace {

// Whether the memo's lines fit its height (half a unit of slack): its text
// is wrapped only as far as the height holds, so a long text costs what
// fits rather than its length.
bool FitsItsHeight(const Memo& memo)
{
    const double lineHeight = memo.LineHeight();
    const double room = memo.Height() + 0.5;
    if (lineHeight <= 0)
        return true;
    auto most = static_cast<qsizetype>(std::floor(room / lineHeight));
    while (lineHeight * static_cast<double>(most + 1) <= room)
        ++most;
    while (most > 0 && lineHeight * static_cast<double>(most) > room)
        --most;
    return memo.PrintedLineCount(most + 1) <= most;
}

// The position after which the rest of a cut text starts: its blanks and
// line breaks skipped.
std::size_t RestStart(const std::string& text, std::size_t cut)
{
    while (cut < text.size() && (text[cut] == ' ' || text[cut] == '\r' || text[cut] == '\n'))
        ++cut;
    return cut;
}

}  // namespace

std::string SetFittedText(Memo& memo, std::string text, double minSize)
{
    memo.SetText(text);
    while (!FitsItsHeight(memo) && memo.Font().size - 0.5 >= minSize)
        memo.SetFontSize(memo.Font().size - 0.5);
    if (FitsItsHeight(memo))
        return {};
    // The longest start that fits, found by halving, then cut back to its
    // last blank or line break.
    std::size_t fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        memo.SetText(std::string_view(text).substr(0, middle));
        (FitsItsHeight(memo) ? fits : tooLong) = middle;
    }
    std::size_t cut = fits;
    if (const std::size_t blank = text.find_last_of(" \r\n", fits); blank != std::string::npos && blank > 0)
        cut = blank;
    std::size_t end = cut;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    memo.SetText(std::string_view(text).substr(0, end));
    return text.substr(RestStart(text, cut));
}

void SetFittedLines(Memo& memo, const std::string& text, double minSize)
{
    memo.SetText(text);
    const auto widest = [&memo] {
        double width = 0;
        for (const std::string& line : memo.Lines())
            for (const QString& part : SplitLines(ToQString(line)))
                width = std::max(width, MeasureText(memo.Font(), part));
        return width;
    };
    while (widest() > memo.Width() && memo.Font().size - 0.5 >= minSize)
        memo.SetFontSize(memo.Font().size - 0.5);
}

void FitWhole(Label& label, const std::string& text)
{
    label.SetCaption(text);
    ShrinkHalfPoints(label, kSmallestStepSize);
    // A value still too long at that size prints whole, smaller, inside its
    // box rather than over the next one.
    while (label.TextWidth() > label.RunLength() && label.Font().size > 1)
        label.SetFontSize(std::floor(label.Font().size * label.RunLength() / label.TextWidth() * 10 - 0.5) / 10);
}

}  // namespace report
