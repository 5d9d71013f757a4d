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
#include "report/TextFit.h"

namespace report {

// What a box shows under its caption.
enum class BoxValue {
    Line,   // one line, its font shrunk to fit the width
    Lines,  // lines in a fixed height
    Grow,   // lines that grow the band (the box's frame follows)
    None,   // the caption alone (a signature box)
    // Unframed lines of a roll (the NFC-e receipt's):
    Beside,  // the caption at the box's left and the value at its right, on one line of the row's height
    Flow,    // a word-wrapping line of text the box's width, no caption; the band stacks it under the
             // one before (StackBoxes) at the height its text needs
};

// One box of a table: its value element, its caption, where it stands (left
// edge and width inside its grid, the row it starts on and the rows it
// spans), what it shows and how the value is aligned.
struct Box {
    const char* name;     // the value element
    const char* caption;  // "" for none
    double left;
    double width;
    int row = 0;   // 0 the first row under the grid's top
    int rows = 1;  // rows the box spans
    BoxValue kind = BoxValue::Line;
    Alignment alignment = Alignment::Left;
    const char* captionName = nullptr;  // the caption label; "cap" + name when not given
    const Font* font = nullptr;  // a Beside or Flow box's own font (caption and value); the grid's when not given
};

// Where a table of boxes stands in its band and how it looks. With a name,
// the boxes share one frame of that name around the grid, a line between
// rows (the name + "Linha" + the row) and a divider at each box's left edge
// but the grid's own (the name + "Div" + the box's name), rows one unit apart
// (the line). Without one, every box has a frame of its own ("frm" + its
// name) and rows stand `gap` apart.
struct BoxGrid {
    std::string name;
    double left = 0;
    double top = 0;
    double width = 0;
    double rowHeight = 30;
    int rows = 1;
    double gap = 1;  // between rows
    Font captionFont{"Times New Roman", 5.5, false, false};
    Font valueFont{"Times New Roman", 10, true, false};
    Font textFont{"Times New Roman", 8, false, false};  // values of more than one line
    int captionTag = 10;
    int valueTag = 703;
    double padding = 3;      // between a box's sides and its texts
    double captionTop = 1;   // between a box's top and its caption
    double valueBottom = 0;  // between a one-line value and its box's bottom
    double framePen = 1;     // each box's own frame
    // The smallest size a caption shrinks to (report/TextFit.h).
    double captionFloor = kSmallestCaptionSize;
    VerticalAlignment captionAlignment = VerticalAlignment::Top;
    bool framed = true;  // false: the boxes stand without frames (a receipt's lines)
    double unit = 1;     // the unit of the boxes' lefts and widths (a receipt's: the roll's width)
    // The share of a Beside box's width its caption takes from the left, and
    // its value from the right (they may overlap: a short caption leaves a
    // long value room).
    double besideShare = 0.6;
};

// Widths, heights and fonts of a layout whose blocks stand in rows of boxes
// of one height, in report units and points; two papers differ in them.
struct BoxMetrics {
    double width = 740;      // the bands' width
    double rowHeight = 24;   // a row of captioned boxes
    double titleHeight = 11; // a block's title bar
    double gap = 2;          // between rows
    Font caption{"Arial", 5.5, false, false};
    Font value{"Arial", 7.5, true, false};
    Font text{"Arial", 6.5, false, false};  // multi-line values
    Font title{"Arial", 6.5, true, false};

    // A grid of framed boxes with these metrics under `top`, the band's
    // width wide.
    BoxGrid Grid(double top) const;
};

// Top of a row of the grid.
double RowTop(const BoxGrid& grid, int row);
double RowTop(const BoxMetrics& m, double top, int row);
// The height of `rows` rows of the grid.
double GridHeight(const BoxGrid& grid);

// Builds the boxes of a table into the grid's frames and lines, captions and
// value elements (a label for one line, a memo for more; none for a caption
// alone). Returns the bottom of the lowest box.
double BuildBoxes(Container& band, const BoxGrid& grid, std::span<const Box> boxes);
// The same with a layout's metrics, under `top`.
double BuildBoxes(Container& band, const BoxMetrics& m, double top, std::span<const Box> boxes);

// Places the visible elements one below the other from `top`, `gap` apart
// (a memo takes the height its text needs); gives the bottom of the last
// plus the gap.
double StackElements(std::span<Element* const> elements, double top, double gap = 0);
// The same for the value elements of a table's boxes, in the table's order
// (a receipt's Flow lines).
double StackBoxes(Container& band, std::span<const Box> boxes, double top, double gap = 0);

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

// Puts a text in the value element of that name (a label fits it whole
// inside its box, FitWhole in report/TextFit.h; a memo takes the lines).
void SetValue(Container& band, const std::string& name, const std::string& text);
void SetLines(Container& band, const std::string& name, const std::vector<std::string>& lines);

// One column of a table whose rows print one under the other (a DANFE's
// items, a DACTE's originating documents): its row's value element, its
// heading's one or two lines, where it stands (left from the table's first
// column, width), its alignment, the value that fills it (none where a
// data set fills the row) and the heading labels' names where a block
// changes their text.
struct NoContext {};
template <class Context = NoContext>
struct Column {
    const char* name;
    const char* heading;
    const char* heading2;  // "" for one line
    double left;
    double width;
    Alignment alignment = Alignment::Left;
    std::string (*value)(const Context& context) = nullptr;
    const char* headingName = nullptr;
    const char* heading2Name = nullptr;
};

// "Which value goes in which box": one row per box, filled by name.
template <class Context>
struct Fill {
    const char* name;
    std::string (*value)(const Context& context);
};
// Fills the boxes of the table in its order, each value put in its box by
// `put(band, name, text)`; without one, by SetValue.
template <class Context, class Put>
void FillBoxes(Container& band, std::span<const Fill<Context>> rows, const Context& context, Put put)
{
    for (const Fill<Context>& row : rows)
        put(band, row.name, row.value(context));
}
template <class Context>
void FillBoxes(Container& band, std::span<const Fill<Context>> rows, const Context& context)
{
    FillBoxes(band, rows, context, [](Container& b, const char* name, const std::string& text) {
        SetValue(b, name, text);
    });
}

}  // namespace report
