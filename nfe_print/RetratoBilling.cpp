// The invoice box ("FATURA") and the instalments ("DUPLICATAS") of the
// portrait DANFE.
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using report::Alignment;
using report::BoxValue;
using namespace retrato;

namespace {

// The five boxes share the grid's one row and tile the width without gaps: 0–260, 260–435,
// 435–537, 537–648, and the last runs from 648 to kWidth (92 units).
constexpr report::Box kInvoiceBoxes[] = {
    {"rllFaturaCondicao", "CONDIÇÃO DE PAGAMENTO", 0, 260, 0},
    {"rllFaturaNumero", "NÚMERO", 260, 175, 0},
    {"rllFaturaValorOriginal", "VALOR ORIGINAL", 435, 102, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllFaturaValorDesconto", "VALOR DESCONTO", 537, 111, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllFaturaValorLiquido", "VALOR LÍQUIDO", 648, kWidth - 648, 0, 1, BoxValue::Line, Alignment::Right},
};

// An invoice's amount; none without an invoice number.
std::string InvoiceAmount(const nfe::TFat& fat, const rtl::Currency& amount)
{
    // Every amount box goes blank when there is no invoice number, so a document with only a
    // payment condition prints no zero amounts.
    return fat.nFat.empty() ? std::string() : Amount(amount, "###,###,###,##0.00");
}
// Which value goes in which invoice box: the condition first, then the
// invoice's own boxes, whose captions show only with an invoice number.
constexpr report::Fill<nfe::TNFe> kInvoiceFill[] = {
    {"rllFaturaCondicao", [](const nfe::TNFe& n) { return PaymentCondition(n.Ide.indPag); }},
    {"rllFaturaNumero", [](const nfe::TNFe& n) { return n.Cobr.Fat.nFat; }},
    {"rllFaturaValorOriginal", [](const nfe::TNFe& n) { return InvoiceAmount(n.Cobr.Fat, n.Cobr.Fat.vOrig); }},
    {"rllFaturaValorDesconto", [](const nfe::TNFe& n) { return InvoiceAmount(n.Cobr.Fat, n.Cobr.Fat.vDesc); }},
    {"rllFaturaValorLiquido", [](const nfe::TNFe& n) { return InvoiceAmount(n.Cobr.Fat, n.Cobr.Fat.vLiq); }},
};

// Instalment slots: four to a row on the portrait page, a row 13 units below
// the other (the shape says otherwise for the landscape page).
constexpr double kSlotHeaderHeight = 11;

// One column of a slot: its left and width inside a portrait slot (the
// last one takes the rest of the slot but `width` units), caption, label
// name and alignment. Narrower slots narrow their columns in proportion.
struct SlotColumn {
    // For the last column this is not a width but what is kept back from the slot: its width is
    // slotWidth - width * scale (portrait: 185 - 124 = 61, from 120 to 181).
    double left;
    double width;
    const char* caption;
    const char* name;
    Alignment alignment;
};
constexpr SlotColumn kSlotColumns[] = {
    {4, 62, "NÚMERO", "rllFatNum", Alignment::Left},
    {68, 50, "VENCIMENTO", "rllFatData", Alignment::Center},
    {120, 124, "VALOR", "rllFatValor", Alignment::Right},
};
// Index of that last column (2), whose width columnWidth derives from the rest of the slot.
constexpr std::size_t kLastSlotColumn = std::size(kSlotColumns) - 1;

// Builds the invoice band and the instalments band, then fills them. Filling hides the invoice
// band or the captions of its invoice boxes, and cuts the instalments' frame and band down to the
// rows actually used.
class BillingBlock : public RetratoBlock {
public:
    // invoice_ is declared before instalments_, so the invoice band is added to the report first
    // and prints above the instalments. Reordering the members would swap the bands.
    BillingBlock(report::Report& report, double rowHeight, const RetratoShape& shape)
        : invoice_(AddBoxBand(report, report::BandKind::Title, "rlbFaturaReal", "FATURA", "rliFatura", 1, rowHeight,
                              kInvoiceBoxes)),
          instalments_(report.AddBand(report::BandKind::Title, "rlbFatura", 0)),
          slotsPerRow_(shape.instalmentsPerRow),
          slots_(shape.instalmentSlots),
          rowStep_(shape.instalmentRowStep),
          bandMargin_(shape.instalmentBandMargin)
    {
        const double slotWidth = kWidth / slotsPerRow_;
        // With four slots a row the scale is 1 (slotWidth 185). With five it is 148 / 185 = 0.8,
        // and every column left and width shrinks by that.
        const double scale = slotWidth / (kWidth / 4);
        const auto columnWidth = [&](std::size_t i) {
            return i == kLastSlotColumn ? slotWidth - kSlotColumns[i].width * scale : kSlotColumns[i].width * scale;
        };

        AddBlockTitle(instalments_, "rllTituloDuplicatas", "DUPLICATAS");
        instalments_.Add<report::Frame>("rliFatura1").SetBounds(0, kTitleHeight, kWidth, 27);
        const report::Font font = TimesFont(7);
        for (int slot = 0; slot < slots_; ++slot) {
            const double left = (slot % slotsPerRow_) * slotWidth;
            // Slot indices fill a row left to right. With four a row, slot 5 (index 4) lands at
            // left 0 and top 11 + 11 + 1 * 13 = 35.
            const double top = kTitleHeight + kSlotHeaderHeight + (slot / slotsPerRow_) * rowStep_;
            for (std::size_t i = 0; i < std::size(kSlotColumns); ++i) {
                const SlotColumn& column = kSlotColumns[i];
                // Slot labels are numbered from 1 (rllFatNum1 … rllFatNum60). FillInstalments
                // finds them by those names.
                const std::string name = column.name + std::to_string(slot + 1);
                AddText(instalments_, name.c_str(), left + column.left * scale, top, columnWidth(i), font, 0,
                        column.alignment);
            }
        }
        for (int column = 0; column < slotsPerRow_; ++column) {
            const double left = column * slotWidth;
            for (std::size_t i = 0; i < std::size(kSlotColumns); ++i) {
                const SlotColumn& c = kSlotColumns[i];
                // Caption labels are numbered by column from 0 (caprllFatNum0), one set over each
                // column of slots.
                const std::string name = std::string("cap") + c.name + std::to_string(column);
                AddText(instalments_, name.c_str(), left + c.left * scale, kTitleHeight + 2, columnWidth(i),
                        TimesFont(5.5), kCaptionTag, c.alignment, c.caption);
            }
            // Dividers go only between columns, named from 1. FillInstalments resizes exactly
            // rliFaturaDiv1 to slotsPerRow_ - 1.
            if (column > 0)
                AddLine(instalments_, ("rliFaturaDiv" + std::to_string(column)).c_str(), left, kTitleHeight, 27,
                        true);
        }
    }

    // The invoice is filled first, so its overflowing values come before the instalments' in the
    // additional data.
    void Fill(RetratoContext& c) override
    {
        FillInvoice(c);
        FillInstalments(c);
    }

private:
    // The name must be one this block added as a label: the cast is unchecked.
    report::Label& Label(report::Band& band, const std::string& name) const
    {
        return *static_cast<report::Label*>(band.Find(name));
    }

    void FillInvoice(RetratoContext& c)
    {
        const nfe::TFat& fat = c.nfe.Cobr.Fat;
        const auto indPag = c.nfe.Ide.indPag;
        bool show = c.settings.ExibeCampoFatura;
        // Under "other" payment the invoice box shows only with an invoice number. Under any other
        // condition it shows for the condition alone, its invoice captions hidden.
        if (indPag == framework::TzorIndicadorPagamento::ipOutras)
            show = show && !fat.nFat.empty();
        invoice_.SetVisible(show);
        if (!show)
            return;
        PutBoxValues<nfe::TNFe>(c, invoice_, kInvoiceFill, c.nfe);
        const bool withInvoice = !fat.nFat.empty();
        for (const report::Fill<nfe::TNFe>& row : std::span(kInvoiceFill).subspan(1)) {
            const std::string name = row.name;
            Label(invoice_, "cap" + name).SetVisible(withInvoice);
            if (auto* divider = invoice_.Find(std::string("rliFaturaDiv") + name))
                divider->SetVisible(withInvoice);
        }
    }

    void FillInstalments(RetratoContext& c)
    {
        // Every slot is written, the unused ones with empty texts, so no value is left over from
        // an earlier fill.
        std::vector<InstalmentSlot> filledSlots = InstalmentSlots(c.nfe.Cobr.Dup);
        // The slots stay as many as the page draws; the instalments beyond
        // them continue in the additional data.
        if (static_cast<int>(filledSlots.size()) > slots_) {
            // With 63 instalments and 60 slots, numbers 61 to 63 become one note, pushed before
            // any slot's own overflow.
            c.overflow.push_back(InstalmentsNote(std::span(filledSlots).subspan(static_cast<std::size_t>(slots_))));
            filledSlots.resize(static_cast<std::size_t>(slots_));
        }
        instalments_.SetVisible(!filledSlots.empty());
        for (int slot = 0; slot < slots_; ++slot) {
            const std::string n = std::to_string(slot + 1);
            const bool filled = slot < static_cast<int>(filledSlots.size());
            const InstalmentSlot empty;
            const InstalmentSlot& s = filled ? filledSlots[static_cast<std::size_t>(slot)] : empty;
            // A number or value too long for its slot goes on after its
            // column's caption in the additional data.
            ContinueInNotes(c, kSlotColumns[0].caption,
                            report::SetFittedCaption(Label(instalments_, "rllFatNum" + n), s.number));
            // The due date is set as it is, with no fitting and no overflow.
            Label(instalments_, "rllFatData" + n).SetCaption(s.dueDate);
            ContinueInNotes(c, kSlotColumns[2].caption,
                            report::SetFittedCaption(Label(instalments_, "rllFatValor" + n), s.value));
        }
        const int n = static_cast<int>(filledSlots.size());
        // The frame covers the rows used: the full rows, less one when the last row is full, times
        // the row step, plus 27. With 4 a row: n = 4 gives 27, n = 5 gives 13 + 27 = 40, n = 8
        // gives 40.
        const double frame = ((n / slotsPerRow_) - (n % slotsPerRow_ == 0 ? 1 : 0)) * rowStep_ + 27;
        instalments_.Find("rliFatura1")->SetHeight(frame);
        for (int column = 1; column < slotsPerRow_; ++column)
            instalments_.Find("rliFaturaDiv" + std::to_string(column))->SetHeight(frame);
        // The band keeps bandMargin_ below the frame: 27 + 17 = 44 for one portrait row.
        instalments_.SetHeight(frame + bandMargin_);
    }

    report::Band& invoice_;
    report::Band& instalments_;
    int slotsPerRow_;
    int slots_;
    double rowStep_;
    double bandMargin_;
};

}  // namespace

// The block's bands are added here, so where this builder is called decides where invoice and
// instalments print.
std::unique_ptr<RetratoBlock> BuildBillingBlock(report::Report& report, double rowHeight, const RetratoShape& shape)
{
    return std::make_unique<BillingBlock>(report, rowHeight, shape);
}

}  // namespace nfe_print
