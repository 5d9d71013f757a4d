#include "report/Boxes.h"

#include <cmath>

#include "report/CaptionedBoxes.h"
#include "report/ReportError.h"

namespace report {

double RowTop(const BoxMetrics& m, double top, int row) { return top + row * (m.rowHeight + m.gap); }

double BuildBoxes(Container& band, const BoxMetrics& m, double top, std::span<const Box> boxes)
{
    const double captionHeight = MeasureFont(m.caption).lineHeight;
    const double valueHeight = MeasureFont(m.value).lineHeight;
    double bottom = top;
    for (const Box& box : boxes) {
        const double boxTop = RowTop(m, top, box.row);
        const double height = box.rows * m.rowHeight + (box.rows - 1) * m.gap;
        bottom = std::max(bottom, boxTop + height);
        const std::string name = box.name;
        auto& frame = band.Add<Frame>("frm" + name);
        frame.SetBounds(box.left, boxTop, box.width, height);
        frame.SetPenWidth(0.75);
        frame.SetStretchWithBand(box.kind == BoxValue::Grow);
        const bool captioned = box.caption && *box.caption;
        if (captioned)
            AddLabel(band, ("cap" + name).c_str(), m.caption, box.left + 2, boxTop + 0.5, box.width - 4,
                     captionHeight, box.caption);
        const double valueTop = boxTop + (captioned ? captionHeight + 1 : 1);
        switch (box.kind) {
        case BoxValue::Line:
            AddLabel(band, box.name, m.value, box.left + 2, boxTop + height - valueHeight - 0.5, box.width - 4,
                     valueHeight, "", box.alignment)
                .SetVerticalAlignment(VerticalAlignment::Bottom);
            break;
        case BoxValue::Lines:
        case BoxValue::Grow: {
            auto& memo = AddMemo(band, box.name, m.text, box.left + 2, valueTop, box.width - 4,
                                 boxTop + height - valueTop - 1, box.kind == BoxValue::Grow);
            memo.SetAlignment(box.alignment);
            break;
        }
        case BoxValue::None:
            break;
        }
    }
    return bottom;
}

Label& AddTitle(Container& band, const BoxMetrics& m, const char* name, const char* text, double left, double top,
                double width)
{
    auto& frame = band.Add<Frame>(std::string("frm") + name);
    frame.SetBounds(left, top, width, m.titleHeight);
    frame.SetPenWidth(0.75);
    frame.SetFillColor(QColor(235, 235, 235));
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
    SetFittedCaption(label, text, 3.5);  // a caption stays inside its box
    return label;
}

Memo& AddMemo(Container& band, const char* name, const Font& font, double left, double top, double width,
              double height, bool grow)
{
    auto& memo = band.Add<Memo>(name);
    memo.SetFont(font);
    memo.SetBounds(left, top, width, height);
    memo.SetWordWrap(true);
    memo.SetAutoStretch(grow);
    return memo;
}

void SetValue(Container& band, const std::string& name, const std::string& text)
{
    Element* element = band.Find(name);
    if (auto* label = dynamic_cast<Label*>(element)) {
        SetFittedCaption(*label, text, 4.5);
        // A value still too long at that size prints whole, smaller, inside
        // its box rather than over the next one.
        while (label->TextWidth() > label->Width() && label->Font().size > 1)
            label->SetFontSize(std::floor(label->Font().size * label->Width() / label->TextWidth() * 10 - 0.5) / 10);
    } else if (auto* memo = dynamic_cast<Memo*>(element)) {
        memo->SetText(text);
    } else {
        throw EReportError("Campo não encontrado no DACTE: " + name);
    }
}

void SetLines(Container& band, const std::string& name, const std::vector<std::string>& lines)
{
    if (auto* memo = dynamic_cast<Memo*>(band.Find(name)))
        memo->SetLines(lines);
    else
        throw EReportError("Campo não encontrado no DACTE: " + name);
}

}  // namespace report
