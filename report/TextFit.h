#pragma once
// How a text that does not fit its box is fitted, in one place for every
// printout: a one-line value or caption (or a memo's lines) lowers its font
// half a point at a time down to a floor; what still does not fit is either
// cut at a blank, the rest handed back for the layout to print elsewhere
// (SetFittedCaption, SetFittedText), or printed whole at the size that fits
// (FitWhole). No text is drawn outside its box.
#include <string>

#include "report/Elements.h"

namespace report {

// The smallest size a value lowers its font to before it is cut.
inline constexpr double kSmallestLegibleSize = 5;
// The smallest size of a caption in a grid of boxes (the DANFE's), and of a
// small text beside others in one box (a stub line, an item column, a
// receipt's means of payment).
inline constexpr double kSmallestCaptionSize = 4;
// The smallest size of a caption or label in a framed box (the DACTE's).
inline constexpr double kSmallestFramedCaptionSize = 3.5;
// The size a value printed whole lowers its font to in half points before
// it shrinks to the exact size that fits (FitWhole).
inline constexpr double kSmallestStepSize = 4.5;

// Sets a label's text and, when it does not fit the label's width (its
// height, for a turned label: Label::RunLength), lowers its font half a
// point at a time down to `minSize` (the text stays on one line and inside
// its box). A text that does not fit even at `minSize` is
// cut: the label keeps the longest start that fits (ending at a blank where
// it has one) and the rest is returned, for the layout to print elsewhere;
// otherwise the empty text is returned.
std::string SetFittedCaption(Label& label, std::string text, double minSize = kSmallestLegibleSize);

// Sets a label's text whole: its font lowers half a point at a time down to
// kSmallestStepSize, then to the size at which the text fits the width.
void FitWhole(Label& label, const std::string& text);

// SetFittedCaption for a memo of fixed height: the text, wrapped to the
// memo's width, lowers its font half a point at a time down to `minSize`
// until its lines fit the memo's height. A text that does not fit even then
// is cut after the last blank that keeps it inside (its line breaks count
// as blanks) and the rest is returned; otherwise the empty text is returned.
std::string SetFittedText(Memo& memo, std::string text, double minSize = kSmallestLegibleSize);

// A value of a memo that grows its band (a table's cell): the font lowers
// half a point at a time down to `minSize` while a line of the text is
// wider than the memo; a line still wider then wraps onto more lines (a
// word longer than the width between its characters), and the memo grows
// by them, so the value prints whole inside its column.
void SetFittedLines(Memo& memo, const std::string& text, double minSize);

}  // namespace report
