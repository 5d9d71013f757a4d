#pragma once
// Captioned boxes: the grid of small boxes that fiscal printouts are made of
// (a caption in small letters at the top of each box, its value at the
// bottom). A layout describes a block's boxes as a table of rows and builds
// them with one call; a newcomer moves or widens a box by editing its row.
#include <span>
#include <string>
#include <string_view>

#include "report/Elements.h"

namespace report {

// One box of a grid: its row (0 the top one), its left edge and width inside
// the grid, its caption, the name of its value label and the value's
// alignment.
struct CaptionedBox {
    int row;
    double left;
    double width;
    const char* caption;
    const char* name;  // the value label
    Alignment alignment = Alignment::Left;
    const char* captionName = nullptr;  // the caption label; "cap" + name when not given
};

// Where the grid stands in its band and how it looks.
struct BoxGrid {
    std::string name;  // the frame; row lines and dividers are named after it
    double left = 0;
    double top = 0;
    double width = 0;
    double rowHeight = 30;
    int rows = 1;
    Font captionFont{"Times New Roman", 5.5, false, false};
    Font valueFont{"Times New Roman", 10, true, false};
    int captionTag = 10;
    int valueTag = 703;
    double padding = 3;  // between a box's edges and its texts
};

// Builds the frame (rows x rowHeight, one unit more per inner row line), a
// line between rows, a divider at each box's left edge (but the grid's own),
// each caption one unit under its row's top and each value label with its
// bottom on its row's bottom. Returns the frame.
Frame& BuildCaptionedBoxes(Container& parent, const BoxGrid& grid, std::span<const CaptionedBox> boxes);

// The grid's height: rows x rowHeight plus the inner row lines.
double GridHeight(const BoxGrid& grid);

// Sets a label's text and, when it does not fit the label's width, lowers
// its font half a point at a time down to `minSize` (the text stays on one
// line and inside its box). A text that does not fit even at `minSize` is
// cut: the label keeps the longest start that fits (ending at a blank where
// it has one) and the rest is returned, for the layout to print elsewhere;
// otherwise the empty text is returned.
std::string SetFittedCaption(Label& label, std::string text, double minSize = 5);

}  // namespace report
