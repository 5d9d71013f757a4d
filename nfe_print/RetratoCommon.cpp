/*
 * Shared building and filling helpers for the portrait blocks. The builders add titles, one-line
 * labels, lines and titled box grids with the common width and fonts. While blocks fill,
 * PutBoxValue and PutLabelValue fit a value into its label and pass what does not fit to
 * ContinueInNotes, which appends it to the context's overflow for the additional data. Once the
 * blocks are filled, FirstPageRoom measures what page 1 leaves for a band and GrowBand lengthens a
 * band with its stretching elements. FitsOn turns a label into a fit test for the value functions.
 */
#include "nfe_print/RetratoBlocks.h"

#include "report/TextFit.h"
#include "rtl/Strings.h"

namespace nfe_print {

report::Label& AddBlockTitle(report::Container& band, const char* name, const char* text)
{
    auto& title = band.Add<report::Label>(name);
    title.SetFont({"Times New Roman", 6.5, true, false});
    title.SetTag(retrato::kTitleTag);
    // The title sits one unit below the band's top and fills the rest of the 11-unit title line
    // across the whole width.
    title.SetBounds(0, 1, retrato::kWidth, retrato::kTitleHeight - 1);
    title.SetCaption(text);
    return title;
}

report::Label& AddText(report::Container& band, const char* name, double left, double top, double width,
                       const report::Font& font, int tag, report::Alignment alignment, const char* text)
{
    auto& label = band.Add<report::Label>(name);
    label.SetFont(font);
    label.SetTag(tag);
    label.SetAlignment(alignment);
    // The height follows the font, so a later font change does not resize the label.
    label.SetBounds(left, top, width, report::MeasureFont(font).lineHeight);
    label.SetCaption(text);
    return label;
}

report::Line& AddLine(report::Container& band, const char* name, double left, double top, double length,
                      bool vertical)
{
    auto& line = band.Add<report::Line>(name);
    if (vertical) {
        line.SetOrientation(report::Line::Orientation::Vertical);
        // A line is one unit thick, centred on the given coordinate: a vertical line at 185 spans
        // 184.5 to 185.5.
        line.SetBounds(left - 0.5, top, 1, length);
    } else {
        line.SetBounds(left, top - 0.5, length, 1);
    }
    return line;
}

report::Font TimesFont(double size, bool bold) { return {"Times New Roman", size, bold, false}; }

report::Band& AddBoxBand(report::Report& report, report::BandKind kind, const char* band, const char* title,
                         const char* grid, int rows, double rowHeight, std::span<const report::Box> boxes)
{
    report::Band& b = report.AddBand(kind, band, 0);
    AddBlockTitle(b, (std::string(band) + "Titulo").c_str(), title);
    report::BoxGrid g = BlockGrid(grid, retrato::kTitleHeight, rows, rowHeight);
    report::BuildBoxes(b, g, boxes);
    // The title line, the grid and two units below it. The grid starts right under the title.
    b.SetHeight(retrato::kTitleHeight + report::GridHeight(g) + 2);
    return b;
}

report::BoxGrid BlockGrid(const char* name, double top, int rows, double rowHeight)
{
    report::BoxGrid grid;
    grid.name = name;
    grid.top = top;
    grid.width = retrato::kWidth;
    grid.rows = rows;
    grid.rowHeight = rowHeight;
    return grid;
}

void ContinueInNotes(RetratoContext& context, const std::string& caption, const std::string& rest)
{
    if (rest.empty())
        return;
    // "\r\n" is replaced before "\n", so "a\r\nb" gives "a - b" rather than leaving a stray "\r".
    std::string text = rtl::ReplaceAll(rtl::ReplaceAll(rest, "\r\n", " - "), "\n", " - ");
    // Without a caption the entry starts at "(...) ".
    context.overflow.push_back((caption.empty() ? std::string() : caption + ": ") + "(...) " + text);
}

void PutLabelValue(RetratoContext& context, report::Label& label, const std::string& caption,
                   const std::string& text, double minSize)
{
    ContinueInNotes(context, caption, report::SetFittedCaption(label, text, minSize));
}

void PutBoxValue(RetratoContext& context, report::Container& band, const std::string& name,
                 const std::string& text, double minSize)
{
    // A box without a caption label, or whose caption is not a label, continues without a caption.
    // The value label itself must exist.
    const auto* caption = dynamic_cast<const report::Label*>(band.Find("cap" + name));
    PutLabelValue(context, *static_cast<report::Label*>(band.Find(name)), caption ? caption->Caption() : std::string(),
                  text, minSize);
}

double FirstPageRoom(const report::Report& report, const report::Band& title)
{
    const report::PageSetup& page = report.Page();
    // Starts from the page height less the top and bottom margins, converted from millimetres to
    // report units.
    double room = report::MmToUnits(page.HeightMm() - page.margins.top - page.margins.bottom);
    for (const report::Band* band : report.Bands()) {
        // The band being measured is excluded, and hidden bands take no room.
        if (band == &title || !band->Visible())
            continue;
        switch (band->Kind()) {
        case report::BandKind::PageHeader:
        case report::BandKind::Title:
        case report::BandKind::ColumnHeader:
        case report::BandKind::ColumnFooter:
        case report::BandKind::PageFooter: room -= band->NeededHeight(); break;
        default: break;
        }
    }
    // The first row of items, as it prints (with the first item's texts),
    // and what closes the items.
    if (const report::SubDetail* items = report.FindSubDetail("subItens"); items && items->Visible()) {
        bool row = false;
        for (const auto& band : items->Bands()) {
            if (!band->Visible())
                continue;
            // Only the first visible detail band counts, as one row of items. Every visible column
            // footer of the items counts.
            if (band->Kind() == report::BandKind::Detail && !row) {
                room -= band->NeededHeight();
                row = true;
            } else if (band->Kind() == report::BandKind::ColumnFooter) {
                room -= band->NeededHeight();
            }
        }
    }
    return room;
}

void GrowBand(report::Band& band, double by)
{
    for (const auto& element : band.Elements())
        if (element->StretchWithBand())
            element->SetHeight(element->Height() + by);
    band.SetHeight(band.Height() + by);
}

FitsLine FitsOn(report::Label& label, double minSize)
{
    // The label is captured by reference and must outlive the returned test.
    return [&label, minSize](const std::string& text) {
        const double size = label.Font().size;
        const bool fits = report::SetFittedCaption(label, text, minSize).empty();
        // Fitting may lower the font, so its size is put back after each probe. A text fits when
        // nothing is left over.
        label.SetFontSize(size);
        return fits;
    };
}

}  // namespace nfe_print
