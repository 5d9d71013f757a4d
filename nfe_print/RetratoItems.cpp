// The items of the portrait DANFE: the cancelled bar and the contingency
// notice over the items, the column titles, one row per item with its
// detail texts, and the line that closes the rows on every page.
#include <QColor>
#include <span>

#include "nfe_print/DANFeRetrato.h"
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using report::Alignment;
using namespace retrato;

namespace {

// Height of the column-title frame under the block title; the titles are centred vertically in it.
constexpr double kHeaderFrameHeight = 22;
// Font size for every value in an item row.
constexpr double kItemFontSize = 6.5;

// What an item column's value is made from.
struct ItemFill {
    // Held by reference. A fill is built for each row in FillRow and used only while that row is
    // filled.
    const nfe::TDetCollectionItem& item;
    framework::TzorCRT crt;
    const TDANFeFormSettings& settings;
    const TOrqaNFeDANFeRL& owner;
};

// One column of the item table right of the description (report::Column):
// the item row's label, the title's two lines (with their label names
// where the fill changes them), left from the NCM column, width, alignment
// and the value that fills it.
using ItemColumn = report::Column<ItemFill>;

// Amount with its default format, used for the tax values and the rates.
std::string Money(rtl::Currency value) { return Amount(value); }

std::string Ncm(const ItemFill& f) { return f.item.Prod.NCM; }
std::string Situation(const ItemFill& f) { return ItemSituation(f.item, f.crt); }
std::string Cfop(const ItemFill& f) { return f.item.Prod.CFOP; }
std::string Unit(const ItemFill& f) { return f.item.Prod.uCom; }
// The quantity goes to the owner's formatter as a double.
std::string Quantity(const ItemFill& f) { return f.owner.FormatQuantity(true, f.item.Prod.qCom.ToDouble()); }
std::string UnitPrice(const ItemFill& f) { return f.owner.FormatUnitPrice(f.item.Prod.vUnCom); }
// Total and Discount take the two halves of the same ItemAmounts result, each calling it
// separately.
std::string Total(const ItemFill& f) { return ItemAmounts(f.item.Prod, f.settings).first; }
std::string Discount(const ItemFill& f) { return ItemAmounts(f.item.Prod, f.settings).second; }
std::string IcmsBase(const ItemFill& f) { return Money(f.item.Imposto.ICMS.vBC); }
std::string Icms(const ItemFill& f) { return Money(f.item.Imposto.ICMS.vICMS); }
std::string IcmsStBase(const ItemFill& f) { return Money(f.item.Imposto.ICMS.vBCST); }
std::string IcmsSt(const ItemFill& f) { return Money(f.item.Imposto.ICMS.vICMSST); }
std::string Ipi(const ItemFill& f) { return Money(f.item.Imposto.IPI.vIPI); }
// Rates print through the same money format as the amounts.
std::string IcmsRate(const ItemFill& f) { return Money(f.item.Imposto.ICMS.pICMS); }
std::string IpiRate(const ItemFill& f) { return Money(f.item.Imposto.IPI.pIPI); }

// The last two columns, the rates, share the title "ALÍQUOTAS".
constexpr ItemColumn kPortraitColumns[] = {
    {"txtNCM", "NCM / SH", "", 0, 40, Alignment::Center, Ncm},
    {"txtCST", "CST", "", 40, 26, Alignment::Center, Situation, "lblCST"},
    {"txtCFOP", "CFOP", "", 66, 22, Alignment::Center, Cfop},
    {"txtUnidade", "UNID.", "", 88, 24, Alignment::Center, Unit},
    {"txtQuantidade", "QUANT.", "", 112, 46, Alignment::Right, Quantity},
    {"txtValorUnitario", "VALOR", "UNITÁRIO", 158, 50, Alignment::Right, UnitPrice},
    {"txtValorTotal", "VALOR", "TOTAL", 208, 50, Alignment::Right, Total, nullptr, "lblValorTotal"},
    {"txtValorDesconto", "VALOR", "DESCONTO", 258, 50, Alignment::Right, Discount, "lblPercValorDesc", "lblPercValorDesc1"},
    {"txtBaseICMS", "BASE", "CÁLC. ICMS", 308, 46, Alignment::Right, IcmsBase},
    {"txtValorICMS", "VALOR", "I.C.M.S.", 354, 42, Alignment::Right, Icms},
    {"txtValorIPI", "VALOR", "I.P.I.", 396, 36, Alignment::Right, Ipi},
    {"txtAliqICMS", "ICMS", "", 432, 26, Alignment::Right, IcmsRate},
    {"txtAliqIPI", "IPI", "", 458, 26, Alignment::Right, IpiRate},
};

// The landscape page adds the substituted ICMS; it widens the block by
// itself, so these widths are narrower than they print.
constexpr ItemColumn kLandscapeColumns[] = {
    {"txtNCM", "NCM / SH", "", 0, 34, Alignment::Center, Ncm},
    {"txtCST", "CST", "", 34, 22, Alignment::Center, Situation, "lblCST"},
    {"txtCFOP", "CFOP", "", 56, 20, Alignment::Center, Cfop},
    {"txtUnidade", "UNID.", "", 76, 20, Alignment::Center, Unit},
    {"txtQuantidade", "QUANTIDADE", "", 96, 40, Alignment::Right, Quantity},
    {"txtValorUnitario", "VALOR", "UNITÁRIO", 136, 42, Alignment::Right, UnitPrice},
    {"txtValorTotal", "VALOR", "TOTAL", 178, 42, Alignment::Right, Total, nullptr, "lblValorTotal"},
    {"txtValorDesconto", "VALOR", "DESCONTO", 220, 40, Alignment::Right, Discount, "lblPercValorDesc", "lblPercValorDesc1"},
    {"txtBaseICMS", "BASE", "CÁLC. ICMS", 260, 38, Alignment::Right, IcmsBase},
    {"txtValorICMS", "VALOR", "I.C.M.S.", 298, 36, Alignment::Right, Icms},
    {"txtBaseICMSST", "BASE CALC", "ICMS S.T.", 334, 38, Alignment::Right, IcmsStBase},
    {"txtValorICMSST", "VALOR", "ICMS S.T.", 372, 36, Alignment::Right, IcmsSt},
    {"txtValorIPI", "VALOR", "I.P.I.", 408, 32, Alignment::Right, Ipi},
    {"txtAliqICMS", "ICMS", "", 440, 22, Alignment::Right, IcmsRate},
    {"txtAliqIPI", "IPI", "", 462, 22, Alignment::Right, IpiRate},
};
// Only the landscape page has this column; it is placed right after the code column when ExibirEAN
// is set.
constexpr double kEanWidth = 50;  // the landscape page's EAN column

// Builds the bands above the items, the column titles, the item row and the closing line. Fill
// lays out titles and columns from the settings and stores the context. The sub-detail then pulls
// one record per item and the row's BeforePrint fills it, so Fill must run before any row prints.
class ItemsBlock : public RetratoBlock {
public:
    // Both column tables end at 484 (458 + 26 and 462 + 22), so the columns right of the
    // description take the same width on either page. The bands above the items are column headers
    // added in this order: cancelled bar, contingency notice, column titles. The closing line is a
    // 1-high column footer.
    ItemsBlock(report::Report& report, const RetratoShape& shape)
        : columns_(shape.landscapeItems ? std::span<const ItemColumn>(kLandscapeColumns)
                                        : std::span<const ItemColumn>(kPortraitColumns)),
          landscape_(shape.landscapeItems),
          widening_(shape.widening),
          report_(report),
          cancelled_(report.AddBand(report::BandKind::ColumnHeader, "rlbCancelada", 26)),
          notice_(report.AddBand(report::BandKind::ColumnHeader, "rlbAvisoContingencia", 30)),
          header_(report.AddBand(report::BandKind::ColumnHeader, "rlbCabecalhoItens", 0)),
          items_(report.AddSubDetail("subItens")),
          row_(items_.AddBand(report::BandKind::Detail, "rlbItens", 0)),
          closing_(report.AddBand(report::BandKind::ColumnFooter, "rlbFechaItens", 1))
    {
        // White on dark grey, 20 high, and hidden until Fill shows it for a cancelled note.
        auto& bar = AddText(cancelled_, "RLLCancelada", 0, 4, kWidth, TimesFont(13, true), 0, Alignment::Center,
                            "NF-e CANCELADA");
        bar.SetHeight(20);
        bar.SetVerticalAlignment(report::VerticalAlignment::Center);
        bar.SetColor(QColor(64, 64, 64));
        bar.SetFontColor(Qt::white);
        cancelled_.SetVisible(false);

        auto& notice = AddText(notice_, "rllAvisoContingencia", 0, 2, kWidth, TimesFont(8, true), 0,
                               Alignment::Center);
        // The notice bar spans 2 to 15 and the contingency entry's line starts at 17. Fill cuts
        // the band to 17 when that line is empty, keeping just the bar.
        notice.SetHeight(13);
        notice.SetVerticalAlignment(report::VerticalAlignment::Center);
        notice.SetColor(QColor(64, 64, 64));
        notice.SetFontColor(Qt::white);
        AddText(notice_, "rllContingencia", 0, 17, kWidth, TimesFont(7), 0, Alignment::Center);

        BuildHeader();
        BuildRow();
        AddLine(closing_, "rliFechaItens", 0, 0.5, kWidth, false);

        // Records count from 1 and items from 0. A record past the last item, or no document yet,
        // ends the rows. With 3 items, records 1 to 3 print and record 4 returns false.
        items_.OnDataRecord = [this](int record) {
            item_ = record - 1;
            return document_ && record <= document_->Det.Count();
        };
        // Each row is filled just before it prints, from the item the last record selected.
        row_.BeforePrint = [this](report::Band&, bool&) { FillRow(); };
        // With alternating colours on, the background flips after each printed row: hidden on row
        // 1, shown on row 2, hidden on row 3. With the setting off, the background stays hidden.
        row_.AfterPrint = [this](report::Band&) {
            auto* background = row_.Find("FundoItem");
            background->SetVisible(context_->settings.AlternaCoresProdutos && !background->Visible());
        };
    }

    void Fill(RetratoContext& c) override
    {
        // The context and the document must outlive printing, since the row hooks read them
        // through these pointers.
        context_ = &c;
        document_ = &c.nfe;
        const TDANFeFormSettings& s = c.settings;
        cancelled_.SetVisible(c.keyBox.cancelledBandVisible);
        notice_.SetVisible(c.keyBox.noticeVisible);
        Label(notice_, "rllAvisoContingencia").SetCaption(c.keyBox.noticeText);
        // Whatever does not fit of the contingency entry continues in the additional data, but
        // only when the notice shows.
        const std::string rest = report::SetFittedCaption(Label(notice_, "rllContingencia"), c.keyBox.contingencyEntry);
        if (c.keyBox.noticeVisible)
            ContinueInNotes(c, "", rest);
        if (c.keyBox.contingencyEntry.empty())
            notice_.SetHeight(17);

        // Simples Nacional issuers get CSOSN in the CST title.
        report::SetFittedCaption(Label(header_, "lblCST"),
                                 framework::IsSimplesNacional(c.nfe.Emit.CRT) ? "CSOSN" : "CST", report::kSmallestCaptionSize);
        if (s.ImprimirDescPorc)
            Label(header_, "lblPercValorDesc").SetCaption("PERC.(%)");
        // A net total moves the total's second line to DESCONTO and the discount's to LÍQUIDO,
        // unless percentages are printed.
        if (s.ImprimirTotalLiquido && !s.ImprimirDescPorc) {
            Label(header_, "lblValorTotal").SetCaption("DESCONTO");
            Label(header_, "lblPercValorDesc1").SetCaption("LÍQUIDO");
        }
        // The code column prints as wide as the setting, its divider 2 units
        // after it.
        LayCodeColumn((s.LarguraCodProd + 2) / widening_ - 2, s.ExibirEAN);
        // Each row's values start from the column's size (the fonts are
        // applied by now).
        columnSizes_.clear();
        // columnSizes_ lines up index for index with columnValues_ and columns_.
        for (const report::Memo* value : columnValues_)
            columnSizes_.push_back(value->Font().size);
        auto* background = static_cast<report::Frame*>(row_.Find("FundoItem"));
        background->SetFillColor(s.CorDestaqueProdutos);
        // Hidden so that the alternation starts with no fill on the first row.
        background->SetVisible(false);
        // With no items, no column titles print.
        header_.SetVisible(c.nfe.Det.Count() > 0);
        // The first row holds its item from now on, so that the room page 1
        // keeps for it is the room it takes (a long description wraps).
        if (c.nfe.Det.Count() > 0) {
            // item_ is set here because no record has been pulled yet.
            item_ = 0;
            FillRow();
        }
    }

private:
    report::Label& Label(report::Band& band, const std::string& name) const
    {
        return *static_cast<report::Label*>(band.Find(name));
    }

    // Index of the first rate column: 11 of 13 in portrait, 13 of 15 in landscape.
    int RatesFrom() const { return static_cast<int>(columns_.size()) - 2; }
    // Width from the NCM column's left edge to the last column's right edge: 484 for both tables.
    double ColumnsWidth() const
    {
        return columns_.back().left + columns_.back().width;
    }

    void BuildHeader()
    {
        AddBlockTitle(header_, "lblDadosDoProduto", "DADOS DO PRODUTO / SERVIÇOS");
        header_.Add<report::Frame>("rliCabecalhoItens").SetBounds(0, kTitleHeight, kWidth, kHeaderFrameHeight);
        const report::Font font = TimesFont(5.5);
        const double lineHeight = report::MeasureFont(font).lineHeight;
        // Top for a two-line title centred in the frame; oneLineTop does the same for one line.
        const double twoLineTop = kTitleHeight + (kHeaderFrameHeight - 2 * lineHeight) / 2;
        const double oneLineTop = kTitleHeight + (kHeaderFrameHeight - lineHeight) / 2;

        auto& code = header_.Add<report::Memo>("rlmCodProd");
        code.SetFont(font);
        code.SetTag(kCaptionTag);
        code.SetAlignment(Alignment::Center);
        auto& description = header_.Add<report::Memo>("rlmDescricaoProduto");
        description.SetFont(font);
        description.SetTag(kCaptionTag);
        description.SetAlignment(Alignment::Center);
        // The code divider sits at 0 for now; LayCodeColumn moves it, and the EAN divider,
        // according to the settings.
        AddLine(header_, "rliCabecalhoCodigo", 0, kTitleHeight, kHeaderFrameHeight, true);
        if (landscape_) {
            AddText(header_, "rllEAN", 0, oneLineTop, kEanWidth, font, kCaptionTag, Alignment::Center, "EAN");
            AddLine(header_, "rliCabecalhoEAN", 0, kTitleHeight, kHeaderFrameHeight, true);
        }

        const int ratesFrom = RatesFrom();
        // The columns are right-aligned, so the NCM column starts at kWidth - 484.
        const double first = kWidth - ColumnsWidth();
        for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
            const ItemColumn& c = columns_[static_cast<std::size_t>(i)];
            const double left = first + c.left;
            const bool rate = i >= ratesFrom;
            const bool two = *c.heading2 != '\0';
            // Label names come from the value's name minus its first three characters. For
            // example, txtNCM gives lblNCM1, lblNCM2 and the divider rliCabecalhoNCM. A column's
            // own heading names replace these.
            const std::string base = std::string("lbl") + (c.name + 3);
            // Rate titles sit in the frame's lower half, under ALÍQUOTAS; the other titles are
            // centred on one or two lines.
            const double top = rate ? kTitleHeight + kHeaderFrameHeight / 2 + 1 : (two ? twoLineTop : oneLineTop);
            AddText(header_, c.headingName ? c.headingName : (base + "1").c_str(), left, top, c.width, font,
                    kCaptionTag, Alignment::Center, c.heading);
            if (two)
                AddText(header_, c.heading2Name ? c.heading2Name : (base + "2").c_str(), left, top + lineHeight,
                        c.width, font, kCaptionTag, Alignment::Center, c.heading2);
            // The first rate column's divider runs the full height, separating it from the IPI
            // value. The second rate column's divider covers only the lower half, below ALÍQUOTAS.
            const double dividerTop = rate && i > ratesFrom ? kTitleHeight + kHeaderFrameHeight / 2 : kTitleHeight;
            AddLine(header_, ("rliCabecalho" + base).c_str(), left, dividerTop,
                    kTitleHeight + kHeaderFrameHeight - dividerTop, true);
        }
        // ALÍQUOTAS spans the two rate columns, starting at kWidth - 52 in portrait and kWidth -
        // 44 in landscape. This equals first plus the first rate column's left.
        const double ratesLeft = kWidth - columns_[columns_.size() - 2].width - columns_.back().width;
        AddText(header_, "lblAliquotas", ratesLeft, kTitleHeight + 2, kWidth - ratesLeft, font, kCaptionTag,
                Alignment::Center, "ALÍQUOTAS");
        AddLine(header_, "rliCabecalhoAliquotas", ratesLeft, kTitleHeight + kHeaderFrameHeight / 2,
                kWidth - ratesLeft, false);
        header_.SetHeight(kTitleHeight + kHeaderFrameHeight);
    }

    void BuildRow()
    {
        const report::Font font = TimesFont(kItemFontSize);
        // One line of the item font plus 2; the memos grow the row at print time.
        const double height = report::MeasureFont(font).lineHeight + 2;
        row_.SetHeight(height);
        // A row keeps its lines together on one page; only a row taller
        // than a page's whole room for rows (a long description, many lots)
        // is cut, between two of its lines, and goes on at the top of the
        // next page.
        row_.SetSplittable(true);
        row_.SetKeepTogether(true);
        // Borderless background that stretches with the row and is used for the alternating
        // colours.
        auto& background = row_.Add<report::Frame>("FundoItem");
        background.SetBorder(false);
        background.SetBounds(0, 0, kWidth, height);
        background.SetStretchWithBand(true);
        background.SetVisible(false);

        // Every memo starts at a placeholder 10 wide. The columns get their bounds below; the
        // code, EAN and description memos get theirs in LayCodeColumn.
        auto memo = [&](const char* name) -> report::Memo& {
            auto& m = row_.Add<report::Memo>(name);
            m.SetFont(font);
            m.SetTag(kItemTag);
            m.SetAutoStretch(true);
            m.SetBounds(0, 1, 10, height - 2);
            return m;
        };
        code_ = &memo("txtCodigo");
        description_ = &memo("rlmDescricao");
        // The left border sits at 0.5; the code divider stays at 0 until LayCodeColumn places it.
        AddLine(row_, "rliItemEsquerda", 0.5, 0, height, true).SetStretchWithBand(true);
        AddLine(row_, "rliItemCodigo", 0, 0, height, true).SetStretchWithBand(true);
        if (landscape_) {
            ean_ = &memo("txtEAN");
            AddLine(row_, "rliItemEAN", 0, 0, height, true).SetStretchWithBand(true);
        }

        // A value too long for its column even in the smallest size wraps
        // in the column, and the row grows with it.
        const double first = kWidth - ColumnsWidth();
        for (const ItemColumn& c : columns_) {
            const double left = first + c.left;
            report::Memo& value = memo(c.name);
            value.SetAlignment(c.alignment);
            // Each value is inset 1.5 from both dividers and is one line high, growing by
            // auto-stretch.
            value.SetBounds(left + 1.5, 1, c.width - 3, report::MeasureFont(font).lineHeight);
            columnValues_.push_back(&value);
            // Divider names use the value's name minus its first three characters, so txtNCM gives
            // rliItemNCM.
            AddLine(row_, ("rliItem" + std::string(c.name + 3)).c_str(), left, 0, height, true)
                .SetStretchWithBand(true);
        }
        AddLine(row_, "rliItemDireita", kWidth - 0.5, 0, height, true).SetStretchWithBand(true);
    }

    // The code column is as wide as the setting (then the EAN column when
    // it shows); the description takes the room up to the NCM column.
    void LayCodeColumn(double codeWidth, bool showEAN)
    {
        // The dividers sit 0.5 left of codeDivider, so a code width of 54 puts them at 55.5.
        const double codeDivider = codeWidth + 2;
        const double ncm = kWidth - ColumnsWidth();
        header_.Find("rliCabecalhoCodigo")->SetLeft(codeDivider - 0.5);
        row_.Find("rliItemCodigo")->SetLeft(codeDivider - 0.5);
        double divider = codeDivider;
        // Only the landscape page has EAN elements. With ExibirEAN off they are hidden and the
        // description starts right after the code.
        if (landscape_) {
            for (report::Element* e : {header_.Find("rllEAN"), header_.Find("rliCabecalhoEAN"), row_.Find("txtEAN"),
                                       row_.Find("rliItemEAN")})
                e->SetVisible(showEAN);
            if (showEAN) {
                // The EAN column adds 52: its width of 50 plus the 2 before its divider.
                divider = codeDivider + kEanWidth + 2;
                header_.Find("rllEAN")->SetLeft(codeDivider + 1);
                header_.Find("rliCabecalhoEAN")->SetLeft(divider - 0.5);
                ean_->SetBounds(codeDivider + 2, ean_->Top(), kEanWidth - 2, row_.Height() - 2);
                row_.Find("rliItemEAN")->SetLeft(divider - 0.5);
            }
        }

        auto& code = *static_cast<report::Memo*>(header_.Find("rlmCodProd"));
        // A code column narrower than 114 gets the short title.
        code.SetText(codeWidth < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO");
        code.SetBounds(1, 0, codeDivider - 2, 0);
        CentreTitle(code);

        // The description title spans from just after the last divider to 5 before the NCM column.
        // Below a width of 73 it gets the short title.
        const double descriptionWidth = ncm - divider - 5;
        auto& description = *static_cast<report::Memo*>(header_.Find("rlmDescricaoProduto"));
        description.SetText(descriptionWidth < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO");
        description.SetBounds(divider + 2, 0, descriptionWidth, 0);
        CentreTitle(description);

        // The memos keep the top the fonts gave them.
        report::Element& codeMemo = *row_.Find("txtCodigo");
        // The code memo is inset 2 from the left edge and 2 from its divider.
        codeMemo.SetBounds(2, codeMemo.Top(), codeDivider - 4, row_.Height() - 2);
        // The row's description ends 24 units before the NCM line; on the
        // landscape page it takes its title's width.
        const double descriptionEnd = landscape_ ? divider + 2 + descriptionWidth : ncm - 24;
        report::Element& descriptionMemo = *row_.Find("rlmDescricao");
        descriptionMemo.SetBounds(divider + 2, descriptionMemo.Top(), descriptionEnd - divider - 2, row_.Height() - 2);
    }

    void CentreTitle(report::Memo& memo)
    {
        // FitHeight runs first, so the centring uses the title's wrapped height.
        memo.FitHeight();
        memo.SetTop(kTitleHeight + (kHeaderFrameHeight - memo.Height()) / 2);
    }

    void FillRow()
    {
        const RetratoContext& c = *context_;
        const nfe::TDetCollectionItem& item = document_->Det.ItemAt(item_);
        // The landscape page has the EAN in a column of its own.
        code_->SetText(landscape_ ? item.Prod.cProd : c.owner.SelectProductCode(item.Prod.cEAN, item.Prod.cProd));
        // ean_ exists only on the landscape page.
        if (ean_)
            ean_->SetText(item.Prod.cEAN);
        description_->SetText(ItemDescription(item, c.settings));
        const ItemFill fill{item, document_->Emit.CRT, c.settings, c.owner};
        // columns_, columnValues_ and columnSizes_ share one index. Each value starts back at its
        // designed size, then shrinks no lower than kSmallestCaptionSize to fit.
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            columnValues_[i]->SetFontSize(columnSizes_[i]);
            report::SetFittedLines(*columnValues_[i], columns_[i].value(fill), report::kSmallestCaptionSize);
        }
    }

    // Views one of the two constant column tables, chosen by the shape.
    std::span<const ItemColumn> columns_;
    bool landscape_;
    double widening_;
    report::Report& report_;
    report::Band& cancelled_;
    report::Band& notice_;
    report::Band& header_;
    report::SubDetail& items_;
    report::Band& row_;
    report::Band& closing_;
    std::vector<report::Memo*> columnValues_;  // in the order of columns_
    std::vector<double> columnSizes_;          // their fonts' sizes as designed
    // Set once in BuildRow; ean_ stays null on the portrait page.
    report::Memo* code_ = nullptr;
    report::Memo* ean_ = nullptr;
    report::Memo* description_ = nullptr;
    const RetratoContext* context_ = nullptr;
    const nfe::TNFe* document_ = nullptr;
    // Zero-based index of the item the row prints, set by OnDataRecord, or by Fill for the first
    // row.
    int item_ = 0;
};

}  // namespace

std::unique_ptr<RetratoBlock> BuildItemsBlock(report::Report& report, const RetratoShape& shape)
{
    return std::make_unique<ItemsBlock>(report, shape);
}

}  // namespace nfe_print
