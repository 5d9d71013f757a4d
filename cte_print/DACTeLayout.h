#pragma once
// The building blocks of the DACTE layouts: captioned boxes described as
// rows of a table (name, caption, left, width, row), built into frames,
// captions and value elements by one routine, and filled by name.
//
// Boxes stand in rows of one height (the layout's metrics); the A4 and A5
// layouts share the tables and differ in their metrics and in the rows
// they choose, so a box moves by editing its row.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "report/Report.h"

namespace cte_print::layout {

// Widths, heights and fonts of a layout, in report units and points.
struct Metrics {
    double width = 740;      // the bands' width
    double rowHeight = 24;   // a row of captioned boxes
    double titleHeight = 11; // a block's title bar
    double gap = 2;          // between rows
    report::Font caption{"Arial", 5.5, false, false};
    report::Font value{"Arial", 7.5, true, false};
    report::Font text{"Arial", 6.5, false, false};  // multi-line values
    report::Font title{"Arial", 6.5, true, false};
};
Metrics A4Metrics();
Metrics A5Metrics();

// What a box shows under its caption.
enum class Value {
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
    Value kind = Value::Line;
    report::Alignment alignment = report::Alignment::Left;
};

// Top of a row under `top`.
double RowTop(const Metrics& m, double top, int row);
// Builds the boxes' frames, captions and values under `top`; returns the
// bottom of the lowest box.
double BuildBoxes(report::Container& band, const Metrics& m, double top, std::span<const Box> boxes);

// A framed title bar with its text centred.
report::Label& AddTitle(report::Container& band, const Metrics& m, const char* name, const char* text,
                        double left, double top, double width);
// A label at its place.
report::Label& AddLabel(report::Container& band, const char* name, const report::Font& font, double left,
                        double top, double width, double height, const char* text = "",
                        report::Alignment alignment = report::Alignment::Left);
// A memo at its place; `grow`: it grows the band.
report::Memo& AddMemo(report::Container& band, const char* name, const report::Font& font, double left,
                      double top, double width, double height, bool grow = false);

// Puts a text in the value element of that name (a label shrinks its font
// to fit, a memo takes the lines).
void SetValue(report::Container& band, const std::string& name, const std::string& text);
void SetLines(report::Container& band, const std::string& name, const std::vector<std::string>& lines);

// "Which value goes in which box": one row per box, filled by name.
template <class Context>
struct Fill {
    const char* name;
    std::string (*value)(const Context& context);
};
template <class Context>
void FillBoxes(report::Container& band, std::span<const Fill<Context>> rows, const Context& context)
{
    for (const Fill<Context>& row : rows)
        SetValue(band, row.name, row.value(context));
}

}  // namespace cte_print::layout
