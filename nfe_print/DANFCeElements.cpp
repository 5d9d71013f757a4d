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
    memo.SetBounds(0, 0, width, kLine);
    memo.SetFont(font);
    memo.SetAlignment(alignment);
    memo.SetWordWrap(true);
    return memo;
}

Label& AddCaptionAndValue(report::Container& parent, const std::string& caption, std::string valueName,
                          double top, double width, const report::Font& font)
{
    AddLabel(parent, "lTit" + valueName, 0, top, width * 0.6, font, Alignment::Left, caption);
    return AddLabel(parent, std::move(valueName), width * 0.4, top, width * 0.6, font, Alignment::Right);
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
    qr.SetBounds((bandWidth - kQrSize) / 2, 2, kQrSize, kQrSize);
    qr.SetScaled(true);
    qr.SetCenter(true);
    qr.SetSmooth(false);
    return qr;
}

double StackElements(std::initializer_list<report::Element*> elements, double top, double gap)
{
    for (report::Element* element : elements) {
        if (!element->Visible())
            continue;
        element->SetTop(top);
        if (auto* memo = dynamic_cast<Memo*>(element))
            memo->FitHeight();
        top += element->Height() + gap;
    }
    return top;
}

void LoadLogo(report::Image& image, const std::string& logo)
{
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
    if (w > bandWidth && w > 0) {
        h = h * bandWidth / w;
        w = bandWidth;
    }
    image.SetBounds((bandWidth - w) / 2, image.Top(), w, h);
}

}  // namespace nfe_print::nfce
