// Originating documents of the DACTE: a column header on every page they
// run over and one detail row per data-set row (two documents a row).
#include "cte_print/DACTeBlocks.h"
#include "report/TextFit.h"
#include "rtl/Strings.h"

namespace cte_print {

using report::Alignment;

namespace {

// Columns of one side (two documents a row), relative to the side's left
// (report::Column): the data-set field without its side suffix, the
// heading, left and width.
using DocumentColumn = report::Column<>;
constexpr DocumentColumn kColumns[] = {
    {"TIPO", "TP DOC.", "", 3, 76},
    {"CNPJCPF", "CNPJ/CPF EMITENTE", "", 82, 110},
    {"DOCUMENTO", "SÉRIE/NRO. DOCUMENTO", "", 196, 170},
};
constexpr double kSideWidth = 369;
constexpr const char* kSides[2] = {"_1", "_2"};

double SideLeft(int side) { return side == 0 ? 0 : kSideWidth + 2; }

// Rows a page of the compact layout holds.
constexpr int kRowsPerPageA5 = 4;

void AddHeadings(report::Band& band, const report::BoxMetrics& m, double top)
{
    for (int side = 0; side < 2; ++side)
        for (const DocumentColumn& c : kColumns)
            report::AddLabel(band, (std::string("cap") + c.name + kSides[side]).c_str(), m.caption,
                             SideLeft(side) + c.left, top, c.width, report::MeasureFont(m.caption).lineHeight + 1,
                             c.heading);
}

}  // namespace

void AddDocuments(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Report& r = l.Report();
    r.SetDataSource(&l.form.cdsDocumentos);
    report::Band& header = r.AddBand(report::BandKind::ColumnHeader, "rlb_07_HeaderItens", 0);
    report::AddTitle(header, m, "rllTituloDocumentos", "DOCUMENTOS ORIGINÁRIOS", 0, m.gap, m.width);
    AddHeadings(header, m, m.gap + m.titleHeight + 1);
    header.SetHeight(m.gap + m.titleHeight + report::MeasureFont(m.caption).lineHeight + 2);
    // On every page the rows continue on; on page 1 also without rows.
    header.BeforePrint = [&l](report::Band&, bool& printIt) {
        const report::Table& rows = l.form.cdsDocumentos;
        printIt = l.PrintsDocuments() && (!rows.Eof() || (rows.RecordCount() == 0 && l.Page1()));
    };

    const double rowHeight = report::MeasureFont(m.text).lineHeight + 2;
    report::Band& row = r.AddBand(report::BandKind::Detail, "rlb_08_Itens", rowHeight);
    for (int side = 0; side < 2; ++side)
        for (const DocumentColumn& c : kColumns) {
            const std::string field = std::string(c.name) + kSides[side];
            auto& label = report::AddLabel(row, ("rll" + field).c_str(), m.text, SideLeft(side) + c.left, 1,
                                           c.width, rowHeight - 2);
            label.SetDataField(field);
        }
    // The frame's sides and the divider run down beside every row; a column
    // footer closes the frame on every page.
    for (double x : {0.0, kSideWidth, m.width - 1}) {
        auto& side = row.Add<report::Line>("rliLadoItens" + std::to_string(static_cast<int>(x)));
        side.SetOrientation(report::Line::Orientation::Vertical);
        side.SetBounds(x + 0.5 - 0.75 / 2, 0, 0.75, rowHeight);
        side.SetPenWidth(0.75);
    }
    report::Band& footer = r.AddBand(report::BandKind::ColumnFooter, "rlb_08_Rodape", 2);
    auto& bottom = footer.Add<report::Line>("rliBaseItens");
    bottom.SetBounds(0, 0, m.width, 1);
    bottom.SetPenWidth(0.75);
    footer.BeforePrint = [&l](report::Band&, bool& printIt) { printIt = l.PrintsDocuments(); };

    // A CNPJ/CPF without a document beside it takes the document's column
    // too (a formatted access key needs it). Every value stays inside its
    // column: a long one prints smaller.
    const DocumentColumn& number = kColumns[1];
    const DocumentColumn& document = kColumns[2];
    row.BeforePrint = [&l, &number, &document](report::Band& b, bool& printIt) {
        printIt = l.PrintsDocuments();
        for (const char* side : kSides) {
            auto* cnpjCpf = dynamic_cast<report::Label*>(b.Find(std::string("rll") + number.name + side));
            const bool alone = rtl::Trim(l.form.cdsDocumentos.Value(std::string(document.name) + side)).empty();
            cnpjCpf->SetWidth(alone ? document.left + document.width - number.left : number.width);
            for (const DocumentColumn& c : kColumns) {
                auto* label = dynamic_cast<report::Label*>(b.Find(std::string("rll") + c.name + side));
                label->SetFont(l.m.text);
                report::SetFittedCaption(*label, label->Caption(), report::kSmallestCaptionSize);
            }
        }
    };
    // The compact layout: four rows a page.
    if (!l.a5)
        return;
    struct PageRows {
        int page = 0;
        int rows = 0;
    };
    row.AfterPrint = [&l, counter = std::make_shared<PageRows>()](report::Band&) {
        if (counter->page != l.Report().PageNumber())  // a row the page had no room for opened this one
            *counter = {l.Report().PageNumber(), 0};
        if (++counter->rows == kRowsPerPageA5 &&
            l.form.cdsDocumentos.RecNo() < l.form.cdsDocumentos.RecordCount())
            l.Report().NewPage();
    };
}

}  // namespace cte_print
