/*
 * Builds the receipt's recurring elements with one set of defaults. Each Add function creates a
 * named child in the given container and sets its bounds, font and options. It then returns a
 * reference so the caller can keep configuring the element. ReceiptLines adds nothing and only
 * returns a BoxGrid value for the caller to use. LoadLogo and FitLogo run in that order, since
 * FitLogo sizes from the picture LoadLogo put in the image.
 */
#include "nfe_print/DANFCeElements.h"

#include "rtl/Files.h"

namespace nfe_print::nfce {

using report::Alignment;
using report::Label;
using report::Memo;

report::Font TextFont(double size, bool bold) { return {"Arial", size, bold, false}; }

report::Font ItemFont() { return {"Courier New", 7.5, true, false}; }

Label& AddLabel(report::Container& parent, std::string name, double left, double top, double width,
                const report::Font& font, Alignment alignment, std::string caption)
{
    auto& label = parent.Add<Label>(std::move(name));
    // Every label is exactly one line high (kLine); only its left, top and width come from the
    // caller.
    label.SetBounds(left, top, width, kLine);
    label.SetFont(font);
    label.SetAlignment(alignment);
    label.SetCaption(std::move(caption));
    return label;
}

Memo& AddMemo(report::Container& parent, std::string name, double width, const report::Font& font,
              Alignment alignment)
{
    auto& memo = parent.Add<Memo>(std::move(name));
    // The origin position and one-line height are provisional until the memo is stacked.
    memo.SetBounds(0, 0, width, kLine);
    memo.SetFont(font);
    memo.SetAlignment(alignment);
    memo.SetWordWrap(true);
    return memo;
}

report::BoxGrid ReceiptLines(double top, double width, double gap)
{
    report::BoxGrid grid;
    grid.top = top;
    grid.width = width;
    // With the unit equal to the band width, a box's share maps straight to units: a share of 0.5
    // on a 200-unit band is 100 units.
    grid.unit = width;
    grid.rowHeight = kLine;
    grid.gap = gap;
    grid.captionFont = grid.valueFont = grid.textFont = TextFont(7);
    grid.captionFloor = report::kSmallestCaptionSize;
    grid.framed = false;
    grid.besideShare = 0.6;
    return grid;
}

void AddRule(report::Container& parent, std::string name, double top, double width)
{
    auto& line = parent.Add<report::Line>(std::move(name));
    line.SetBounds(0, top, width, 1);
    line.SetStyle(report::PenStyle::Dash);
    line.SetPenWidth(0.5);
}

report::Image& AddQrCodeImage(report::Container& parent, std::string name, double bandWidth)
{
    auto& qr = parent.Add<report::Image>(std::move(name));
    // On a 260-unit band the 140-unit square starts at (260 - 140) / 2 = 60, two units below the
    // band's top.
    qr.SetBounds((bandWidth - kQrSize) / 2, 2, kQrSize, kQrSize);
    qr.SetScaled(true);
    qr.SetCenter(true);
    qr.SetSmooth(false);
    return qr;
}

double StackElements(std::initializer_list<report::Element*> elements, double top, double gap)
{
    return report::StackElements(std::span<report::Element* const>(elements.begin(), elements.size()), top, gap);
}

void LoadLogo(report::Image& image, const std::string& logo)
{
    // A text naming an existing file wins. Any other text, including a path to a missing file, is
    // handed to LoadFromBytes as picture data.
    if (rtl::FileExists(logo))
        image.LoadFromFile(logo);
    else
        image.LoadFromBytes(logo);
}

void FitLogo(report::Image& image, int width, int height, bool autoSize, double bandWidth)
{
    const QImage& picture = image.Picture();
    double w = width, h = height;
    if (autoSize || width <= 0 || height <= 0) {
        w = picture.width();
        h = picture.height();
    }
    // The logo is only scaled down, keeping its proportions: a 400 x 100 picture on a 200-unit
    // band becomes 200 x 50. A narrower logo keeps its size.
    if (w > bandWidth && w > 0) {
        h = h * bandWidth / w;
        w = bandWidth;
    }
    // The top already set on the image is kept; only left, width and height change.
    image.SetBounds((bandWidth - w) / 2, image.Top(), w, h);
}

}  // namespace nfe_print::nfce
