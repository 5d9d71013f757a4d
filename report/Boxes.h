#pragma once
// The box vocabulary of the printouts: captioned boxes described as rows of
// a table (value name, caption, left, width, row, rows spanned, kind),
// built into frames, captions and value elements by one routine
// (BuildBoxes), and filled by name from a fill table (Fill, FillBoxes) that
// says which value goes in which box.
//
// Boxes stand in rows of one height (the layout's metrics, BoxMetrics); two
// papers share a block's tables and differ in their metrics, so a box moves
// by editing its row. A value too long for its box is fitted by the rules of
// report/TextFit.h, never drawn outside it.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "report/Report.h"

namespace report {

// Widths, heights and fonts of a layout, in report units and points.
struct BoxMetrics {
    double width = 740;      // the bands' width
    double rowHeight = 24;   // a row of captioned boxes
    double titleHeight = 11; // a block's title bar
    double gap = 2;          // between rows
    Font caption{"Arial", 5.5, false, false};
    Font value{"Arial", 7.5, true, false};
    Font text{"Arial", 6.5, false, false};  // multi-line values
    Font title{"Arial", 6.5, true, false};
};

// What a box shows under its caption.
enum class BoxValue {
    Line,   // one line, its font shrunk to fit the width
    Lines,  // lines in a fixed height
    Grow,   // lines that grow the band (the box's frame follows)
    None,   // the caption alone (a signature box)
};

struct Box {
    const char* name;     // the value element; its caption is "cap" + name
    const char* caption;  // "" for none
    double left;
    double width;
    int row = 0;   // 0 the first row under `top`
    int rows = 1;  // rows the box spans
    BoxValue kind = BoxValue::Line;
    Alignment alignment = Alignment::Left;
};

// Top of a row under `top`.
double RowTop(const BoxMetrics& m, double top, int row);
// Builds the boxes' frames, captions and values under `top`; returns the
// bottom of the lowest box.
double BuildBoxes(Container& band, const BoxMetrics& m, double top, std::span<const Box> boxes);

// A framed title bar with its text centred.
Label& AddTitle(Container& band, const BoxMetrics& m, const char* name, const char* text,
                        double left, double top, double width);
// A label at its place.
Label& AddLabel(Container& band, const char* name, const Font& font, double left,
                        double top, double width, double height, const char* text = "",
                        Alignment alignment = Alignment::Left);
// A memo at its place; `grow`: it grows the band.
Memo& AddMemo(Container& band, const char* name, const Font& font, double left,
                      double top, double width, double height, bool grow = false);

// Puts a text in the value element of that name (a label shrinks its font
// to fit, a memo takes the lines).
void SetValue(Container& band, const std::string& name, const std::string& text);
void SetLines(Container& band, const std::string& name, const std::vector<std::string>& lines);

// "Which value goes in which box": one row per box, filled by name.
template <class Context>
struct Fill {
    const char* name;
    std::string (*value)(const Context& context);
};
template <class Context>
void FillBoxes(Container& band, std::span<const Fill<Context>> rows, const Context& context)
{
    for (const Fill<Context>& row : rows)
        SetValue(band, row.name, row.value(context));
}

}  // namespace report
