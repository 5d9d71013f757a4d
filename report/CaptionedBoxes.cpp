/*
 * Builds a grid of captioned boxes inside a parent container and fits caption texts to their
 * labels. BuildCaptionedBoxes adds, in this order, one frame around the grid, one horizontal line
 * between each pair of rows, and then for each box an optional vertical divider, a caption label
 * and a value label. Rows are spaced `rowHeight + 1` apart, so each inner row line takes one unit
 * of height. Captions go through SetFittedCaption, which first shrinks the font and then cuts the
 * text at the longest start that fits.
 */
#include "report/CaptionedBoxes.h"

namespace report {

// Each of the `rows - 1` inner lines adds one unit; for example, 2 rows of 30 give 61.
double GridHeight(const BoxGrid& grid) { return grid.rows * grid.rowHeight + (grid.rows - 1); }

Frame& BuildCaptionedBoxes(Container& parent, const BoxGrid& grid, std::span<const CaptionedBox> boxes)
{
    auto& frame = parent.Add<Frame>(grid.name);
    frame.SetBounds(grid.left, grid.top, grid.width, GridHeight(grid));
    const double step = grid.rowHeight + 1;
    for (int row = 1; row < grid.rows; ++row) {
        auto& line = parent.Add<Line>(grid.name + "Linha" + std::to_string(row));
        // A horizontal Line strokes through the middle of its box, so a one-unit box starting half
        // a unit above `row * step` puts the stroke at `top + row * step`; row 1 with step 31
        // gives `top + 31`.
        line.SetBounds(grid.left, grid.top + row * step - 0.5, grid.width, 1);
    }
    const double valueHeight = MeasureFont(grid.valueFont).lineHeight;
    for (const CaptionedBox& box : boxes) {
        const double rowTop = grid.top + box.row * step;
        const double left = grid.left + box.left;
        // A box at left 0 sits on the frame's own edge, so it gets no divider.
        if (box.left > 0) {
            auto& divider = parent.Add<Line>(grid.name + "Div" + box.name);
            divider.SetOrientation(Line::Orientation::Vertical);
            // The height of `rowHeight + 1` covers the row and the row line under it.
            divider.SetBounds(left - 0.5, rowTop, 1, grid.rowHeight + 1);
        }
        auto& caption = parent.Add<Label>(box.captionName ? std::string(box.captionName) : std::string("cap") + box.name);
        caption.SetFont(grid.captionFont);
        caption.SetTag(grid.captionTag);
        caption.SetBounds(left + grid.padding, rowTop + 1, box.width - 2 * grid.padding,
                          MeasureFont(grid.captionFont).lineHeight);
        // The text left over at size 4 is discarded here.
        SetFittedCaption(caption, box.caption, 4);

        auto& value = parent.Add<Label>(box.name);
        value.SetFont(grid.valueFont);
        value.SetTag(grid.valueTag);
        value.SetAlignment(box.alignment);
        value.SetVerticalAlignment(VerticalAlignment::Bottom);
        // The value label's bottom sits on the row's bottom, `rowTop + rowHeight`.
        value.SetBounds(left + grid.padding, rowTop + grid.rowHeight - valueHeight, box.width - 2 * grid.padding,
                        valueHeight);
    }
    return frame;
}

std::string SetFittedCaption(Label& label, std::string text, double minSize)
{
    label.SetCaption(text);
    while (label.TextWidth() > label.Width() && label.Font().size - 0.5 >= minSize)
        label.SetFontSize(label.Font().size - 0.5);
    if (label.TextWidth() <= label.Width())
        return {};
    // The longest start that fits, found by halving.
    std::size_t fits = 0, tooLong = text.size();
    // Keeps the rule that a start of length `fits` fits and one of length `tooLong` does not; the
    // whole text starts as too long because the check above failed.
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        label.SetCaption(text.substr(0, middle));
        (label.TextWidth() <= label.Width() ? fits : tooLong) = middle;
    }
    std::size_t cut = fits;
    // Prefers the last blank at or before `fits`, but not one at position 0. For "ab cd" with
    // `fits` 4, the blank at 2 gives the caption "ab" and the rest "cd".
    if (const std::size_t blank = text.find_last_of(' ', fits); blank != std::string::npos && blank > 0 && blank <= fits)
        cut = blank;
    std::size_t end = cut;
    // Trailing blanks are dropped from the caption. When `fits` is 0, the caption becomes empty
    // and the whole text is returned.
    while (end > 0 && text[end - 1] == ' ')
        --end;
    label.SetCaption(text.substr(0, end));
    std::size_t rest = cut;
    // Leading blanks are skipped so the returned rest starts at a word.
    while (rest < text.size() && text[rest] == ' ')
        ++rest;
    return text.substr(rest);
}

}  // namespace report
