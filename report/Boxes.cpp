/*
 * BuildBoxes turns a table of Box rows into frames, dividing lines, caption labels and value
 * labels or memos inside a container, each placed by RowTop on the grid. StackElements and
 * StackBoxes later move visible elements one under the other at the height their text needs.
 * AddTitle, AddLabel and AddMemo each create one element. SetValue and SetLines fill an element
 * found by name and raise EReportError when no element of the right type has that name.
 * BoxMetrics::Grid turns a layout's metrics into a BoxGrid with its own padding, caption spacing,
 * pen and centred captions.
 */
#include "report/Boxes.h"

#include <cmath>

#include "report/ReportError.h"

namespace report {

BoxGrid BoxMetrics::Grid(double top) const
{
    BoxGrid grid;
    grid.top = top;
    grid.width = width;
    grid.rowHeight = rowHeight;
    grid.gap = gap;
    grid.captionFont = caption;
    grid.valueFont = value;
    grid.textFont = text;
    grid.captionTag = 0;
    grid.valueTag = 0;
    grid.padding = 2;
    grid.captionTop = 0.5;
    grid.valueBottom = 0.5;
    grid.framePen = 0.75;
    grid.captionFloor = kSmallestFramedCaptionSize;
    grid.captionAlignment = VerticalAlignment::Center;
    return grid;
}

// Example: top 100, row height 24, gap 2, row 2 gives 100 + 2·26 = 152.
double RowTop(const BoxGrid& grid, int row) { return grid.top + row * (grid.rowHeight + grid.gap); }

double RowTop(const BoxMetrics& m, double top, int row) { return RowTop(m.Grid(top), row); }

// Gaps fall only between rows. Example: 3 rows of 30 with gap 1 give 92.
double GridHeight(const BoxGrid& grid) { return grid.rows * grid.rowHeight + (grid.rows - 1) * grid.gap; }

double BuildBoxes(Container& band, const BoxGrid& grid, std::span<const Box> boxes)
{
    const bool shared = !grid.name.empty();
    if (shared) {
        band.Add<Frame>(grid.name).SetBounds(grid.left, grid.top, grid.width, GridHeight(grid));
        // Each separator is 1 unit tall and centred in the gap above its row. Example: top 0, row
        // height 30, gap 1, row 1 gives 30.5.
        for (int row = 1; row < grid.rows; ++row)
            band.Add<Line>(grid.name + "Linha" + std::to_string(row))
                .SetBounds(grid.left, RowTop(grid, row) - grid.gap / 2, grid.width, 1);
    }
    // Measured once per call and shared by every box.
    const double captionHeight = MeasureFont(grid.captionFont).lineHeight;
    const double valueHeight = MeasureFont(grid.valueFont).lineHeight;
    double bottom = grid.top;
    for (const Box& box : boxes) {
        const std::string name = box.name;
        const double boxTop = RowTop(grid, box.row);
        // Lefts and widths are in grid units. Example: with unit 300, a box at left 0.5 and width
        // 0.5 spans 150..300 from the grid's left.
        const double left = grid.left + box.left * grid.unit;
        const double boxWidth = box.width * grid.unit;
        // Example: 2 rows of 30 with gap 1 give 61, because the spanned gap belongs to the box.
        const double height = box.rows * grid.rowHeight + (box.rows - 1) * grid.gap;
        // The bottom counts every box, Beside and Flow boxes included.
        bottom = std::max(bottom, boxTop + height);
        if (box.kind == BoxValue::Beside) {
            const Font& font = box.font ? *box.font : grid.valueFont;
            auto& caption = band.Add<Label>(box.captionName ? std::string(box.captionName) : "cap" + name);
            // Example, width 100 and share 0.6: the caption spans 0..60 and the value 40..100, so
            // they overlap on 40..60.
            caption.SetBounds(left, boxTop, boxWidth * grid.besideShare, height);
            caption.SetFont(font);
            caption.SetAlignment(Alignment::Left);
            SetFittedCaption(caption, box.caption ? box.caption : "", grid.captionFloor);
            auto& value = band.Add<Label>(name);
            value.SetBounds(left + boxWidth * (1 - grid.besideShare), boxTop, boxWidth * grid.besideShare, height);
            value.SetFont(font);
            value.SetAlignment(box.alignment);
            continue;
        }
        // A Flow memo has no frame, caption or padding. StackBoxes later sets its top and fits its
        // height.
        if (box.kind == BoxValue::Flow) {
            auto& memo = band.Add<Memo>(name);
            memo.SetBounds(left, boxTop, boxWidth, height);
            memo.SetFont(box.font ? *box.font : grid.textFont);
            memo.SetAlignment(box.alignment);
            memo.SetWordWrap(true);
            continue;
        }
        // A shared grid's frame replaces the per-box frames. A Grow box's frame stretches with the
        // band so it follows the memo.
        if (!shared && grid.framed) {
            auto& frame = band.Add<Frame>("frm" + name);
            frame.SetBounds(left, boxTop, boxWidth, height);
            frame.SetPenWidth(grid.framePen);
            frame.SetStretchWithBand(box.kind == BoxValue::Grow);
        } else if (shared && box.left > 0) {
            auto& divider = band.Add<Line>(grid.name + "Div" + name);
            divider.SetOrientation(Line::Orientation::Vertical);
            divider.SetBounds(left - 0.5, boxTop, 1, height + grid.gap);
        }
        const double textLeft = left + grid.padding;
        const double textWidth = boxWidth - 2 * grid.padding;
        // A null or empty caption gives no caption label, and the value then starts nearer the
        // top.
        const bool captioned = box.caption && *box.caption;
        if (captioned) {
            auto& caption = band.Add<Label>(box.captionName ? std::string(box.captionName) : "cap" + name);
            caption.SetFont(grid.captionFont);
            caption.SetTag(grid.captionTag);
            caption.SetBounds(textLeft, boxTop + grid.captionTop, textWidth, captionHeight);
            caption.SetVerticalAlignment(grid.captionAlignment);
            SetFittedCaption(caption, box.caption, grid.captionFloor);
        }
        const double valueTop = boxTop + (captioned ? captionHeight + 1 : 1);
        switch (box.kind) {
        case BoxValue::Line: {
            auto& value = band.Add<Label>(name);
            value.SetFont(grid.valueFont);
            value.SetTag(grid.valueTag);
            value.SetAlignment(box.alignment);
            value.SetVerticalAlignment(VerticalAlignment::Bottom);
            // A one-line value sits against the box's bottom, valueBottom above it, whether or not
            // there is a caption.
            value.SetBounds(textLeft, boxTop + height - valueHeight - grid.valueBottom, textWidth, valueHeight);
            break;
        }
        case BoxValue::Lines:
        case BoxValue::Grow: {
            // The memo runs from valueTop to 1 unit above the box's bottom. Only a Grow box's memo
            // auto-stretches.
            auto& memo = AddMemo(band, box.name, grid.textFont, textLeft, valueTop, textWidth,
                                 boxTop + height - valueTop - 1, box.kind == BoxValue::Grow);
            memo.SetTag(grid.valueTag);
            memo.SetAlignment(box.alignment);
            break;
        }
        // A None box keeps only its caption and frame or divider.
        case BoxValue::None:
        case BoxValue::Beside:  // built above
        case BoxValue::Flow:
            break;
        }
    }
    // The bottom of the lowest box, not counting the gap after it.
    return bottom;
}

double BuildBoxes(Container& band, const BoxMetrics& m, double top, std::span<const Box> boxes)
{
    return BuildBoxes(band, m.Grid(top), boxes);
}

double StackElements(std::span<Element* const> elements, double top, double gap)
{
    // Invisible elements are skipped and take no room.
    for (Element* element : elements) {
        if (!element->Visible())
            continue;
        element->SetTop(top);
        // The memo is fitted before its height is read, so the next element starts below its text.
        if (auto* memo = dynamic_cast<Memo*>(element))
            memo->FitHeight();
        // Each element adds its height plus the gap; an empty span returns `top` unchanged.
        top += element->Height() + gap;
    }
    return top;
}

double StackBoxes(Container& band, std::span<const Box> boxes, double top, double gap)
{
    std::vector<Element*> elements;
    for (const Box& box : boxes) {
        // Every name is resolved before any element moves, so a missing name raises with nothing
        // moved.
        Element* element = band.Find(box.name);
        if (!element)
            throw EReportError(std::string("Campo não encontrado: ") + box.name);
        elements.push_back(element);
    }
    return StackElements(elements, top, gap);
}

Label& AddTitle(Container& band, const BoxMetrics& m, const char* name, const char* text, double left, double top,
                double width)
{
    auto& frame = band.Add<Frame>(std::string("frm") + name);
    frame.SetBounds(left, top, width, m.titleHeight);
    frame.SetPenWidth(0.75);
    frame.SetFillColor(QColor(235, 235, 235));
    // The label is inset 2 units from each side of its frame.
    return AddLabel(band, name, m.title, left + 2, top, width - 4, m.titleHeight, text, Alignment::Center);
}

Label& AddLabel(Container& band, const char* name, const Font& font, double left, double top, double width,
                double height, const char* text, Alignment alignment)
{
    auto& label = band.Add<Label>(name);
    label.SetFont(font);
    label.SetBounds(left, top, width, height);
    label.SetAlignment(alignment);
    label.SetVerticalAlignment(VerticalAlignment::Center);
    SetFittedCaption(label, text, kSmallestFramedCaptionSize);  // a caption stays inside its box
    return label;
}

Memo& AddMemo(Container& band, const char* name, const Font& font, double left, double top, double width,
              double height, bool grow)
{
    auto& memo = band.Add<Memo>(name);
    memo.SetFont(font);
    memo.SetBounds(left, top, width, height);
    memo.SetWordWrap(true);
    // `grow` becomes AutoStretch, which Band::Growth and Band::SplitPoint read.
    memo.SetAutoStretch(grow);
    return memo;
}

void SetValue(Container& band, const std::string& name, const std::string& text)
{
    Element* element = band.Find(name);
    // dynamic_cast of a null pointer yields null, so a missing name, like an element of another
    // type, reaches the throw.
    if (auto* label = dynamic_cast<Label*>(element)) {
        FitWhole(*label, text);
    } else if (auto* memo = dynamic_cast<Memo*>(element)) {
        memo->SetText(text);
    } else {
        throw EReportError("Campo não encontrado no DACTE: " + name);
    }
}

void SetLines(Container& band, const std::string& name, const std::vector<std::string>& lines)
{
    // Only a memo takes lines; a label of that name raises like a missing one.
    if (auto* memo = dynamic_cast<Memo*>(band.Find(name)))
        memo->SetLines(lines);
    else
        throw EReportError("Campo não encontrado no DACTE: " + name);
}

}  // namespace report
