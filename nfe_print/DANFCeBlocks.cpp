#include "nfe_print/DANFCeBlocks.h"

#include <QColor>
#include <algorithm>

#include "framework/codes/PrintedTexts.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeElements.h"
#include "nfe_print/DANFCeTexts.h"
#include "nfe_print/DANFEClass.h"
#include "report/ReportError.h"
#include "report/TextFit.h"
#include "rtl/Strings.h"

namespace nfe_print::nfce {

using report::Alignment;
using report::Band;
using report::BandKind;
using report::Box;
using report::BoxValue;
using report::Fill;
using H = TDesignedHeights;

namespace {

const report::Font kLargeBold = TextFont(10, true);
const report::Font kBold = TextFont(7, true);
const report::Font kTotalFont = TextFont(8, true);

// The receipt's lines (DANFCeElements.h, ReceiptLines): lefts and widths in
// shares of the roll's width.

// The issuer's names and address under the logo.
const Box kIssuerLines[] = {
    {"lNomeFantasia", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kLargeBold},
    {"lRazaoSocial", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
    {"lEndereco", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
};
const Fill<nfe::TEmit> kIssuerFill[] = {
    {"lNomeFantasia", [](const nfe::TEmit& e) { return e.xFant; }},
    {"lRazaoSocial", [](const nfe::TEmit& e) { return IssuerNameAndCnpj(e.xNome, e.CNPJCPF); }},
    {"lEndereco", [](const nfe::TEmit& e) { return IssuerAddress(e.EnderEmit); }},
};

// An item's discount and its net value.
const Box kDiscountLines[] = {
    {"lDesconto", "Desconto", 0, 1, 0, 1, BoxValue::Beside, Alignment::Right, "lTitlDesconto"},
    {"lDescValLiq", "Valor Líquido", 0, 1, 1, 1, BoxValue::Beside, Alignment::Right, "lTitlDescValLiq"},
};
const Fill<TItemAdjustments> kDiscountFill[] = {
    {"lDesconto", [](const TItemAdjustments& a) { return a.discountText; }},
    {"lDescValLiq", [](const TItemAdjustments& a) { return a.netText; }},
};
// An item's surcharge and its net value.
const Box kSurchargeLines[] = {
    {"lOutro", "Acréscimo", 0, 1, 0, 1, BoxValue::Beside, Alignment::Right, "lTitlOutro"},
    {"lOutroValLiq", "Valor Líquido", 0, 1, 1, 1, BoxValue::Beside, Alignment::Right, "lTitlOutroValLiq"},
};
const Fill<TItemAdjustments> kSurchargeFill[] = {
    {"lOutro", [](const TItemAdjustments& a) { return a.surchargeText; }},
    {"lOutroValLiq", [](const TItemAdjustments& a) { return a.netText; }},
};

// The item count and the total.
const Box kTotalLines[] = {
    {"lQtdTotalItensVal", "QTD. TOTAL DE ITENS", 0, 1, 0, 1, BoxValue::Beside, Alignment::Right,
     "lTitlQtdTotalItensVal"},
    {"lTotal", "VALOR TOTAL R$", 0, 1, 1, 1, BoxValue::Beside, Alignment::Right, "lTitlTotal", &kTotalFont},
};
const Fill<nfe::TNFe> kTotalFill[] = {
    {"lQtdTotalItensVal", [](const nfe::TNFe& n) { return ItemCountText(n.Det.Count()); }},
    {"lTotal", [](const nfe::TNFe& n) { return Amount(n.Total.ICMSTot.vNF); }},
};
// The payments' heading: its value is the fixed "Valor Pago".
const Box kPaymentHeading[] = {
    {"lTitValorPago", "FORMA DE PAGAMENTO", 0, 1, 0, 1, BoxValue::Beside, Alignment::Right, "lTitFormaPagto",
     &kBold},
};
const Box kChangeLine[] = {
    {"lTroco", "Troco R$", 0, 1, 0, 1, BoxValue::Beside, Alignment::Right, "lTitlTroco"},
};

// Under the fiscal message (TFiscalLines): the protocol and the red mark of
// a document the protocol does not authorise.
const Box kProtocolLines[] = {
    {"lProtocolo", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
    {"lCancelada", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kLargeBold},
};

// The consumer's identification and address.
const Box kConsumerLines[] = {
    {"lConsumidor", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kBold},
    {"lEnderecoConsumidor", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
};

// Under the QR code: the taxpayer's message and the tributes.
const Box kFooterLines[] = {
    {"lObservacoes", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Left},
    {"lTitLei12741", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
};

report::Memo* FindMemo(Band& band, const Box& box)
{
    auto* memo = dynamic_cast<report::Memo*>(band.Find(box.name));
    if (!memo)
        throw report::EReportError(std::string("Campo não encontrado no DANFE NFC-e: ") + box.name);
    return memo;
}

// The fiscal message's lines: environment and emission, number and series,
// emission date and copy, consultation address, key.
const Box kFiscalLines[] = {
    {"lMensagemFiscal", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kBold},
    {"lNumeroSerie", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kBold},
    {"lEmissaoVia", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
    {"lTitConsulteChave", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kBold},
    {"lChaveDeAcesso", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
};

// Builds the table and gives the band.
Band& Built(Band& band, double width)
{
    report::BuildBoxes(band, ReceiptLines(0, width), kFiscalLines);
    return band;
}

}  // namespace

TFiscalLines::TFiscalLines(Band& band, double width)
    : message(FindMemo(Built(band, width), kFiscalLines[0])),
      number(FindMemo(band, kFiscalLines[1])),
      emission(FindMemo(band, kFiscalLines[2])),
      consult(FindMemo(band, kFiscalLines[3])),
      key(FindMemo(band, kFiscalLines[4]))
{
}

double TFiscalLines::Stack(Band& band, double top, double gap)
{
    return report::StackBoxes(band, kFiscalLines, top, gap);
}

void TFiscalLines::Fill(const TReceiptState& state, const std::string& environmentLine) const
{
    const nfe::TNFe& nfe = state.Nfe();
    message->SetText(environmentLine);
    message->SetVisible(!environmentLine.empty());
    number->SetText(NumberAndSeries(nfe.Ide.nNF, nfe.Ide.serie));
    emission->SetText(EmissionAndCopy(nfe.Ide.dEmi, state.settings->ViaConsumidor));
    nfe::TOrqaNFe* component = state.settings->OrqaNFe();
    consult->SetText("Consulte pela Chave de Acesso em " +
                     (component ? component->LookUpNfceConsultationUrl(nfe.Ide.cUF, nfe.Ide.tpAmb)
                                : std::string()));
}

// ---- header -----------------------------------------------------------------

void BuildHeaderBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    report::SubDetail& group = report.AddSubDetail("rlbsCabecalho");
    group.SetRecordCount(1);

    Band& cliche = group.AddBand(BandKind::Detail, "rlbDadosCliche", H::DadosCliche);
    auto& logo = cliche.Add<report::Image>("imgLogo");
    logo.SetBounds(0, 0, w, 100);
    logo.SetCenter(true);
    logo.SetScaled(true);
    report::BuildBoxes(cliche, ReceiptLines(0, w), kIssuerLines);
    cliche.BeforePrint = [&](Band& band, bool&) {
        const nfe::TEmit& issuerData = state.Nfe().Emit;
        report::FillBoxes<nfe::TEmit>(band, kIssuerFill, issuerData);
        band.Find("lNomeFantasia")->SetVisible(!issuerData.xFant.empty());
        band.SetHeight(report::StackBoxes(band, kIssuerLines, StackElements({&logo}, 0, 1), 1) + 2);
    };

    Band& title = group.AddBand(BandKind::Detail, "rlbMsgDANFe", H::MsgDANFe);
    AddRule(title, "rlsLinhaTitulo", 1, w);
    AddLabel(title, "lMsgDANFe1", 0, 3, w, TextFont(7, true), Alignment::Center,
             "DOCUMENTO AUXILIAR DA NOTA FISCAL ");
    AddLabel(title, "lMsgDANFe2", 0, 3 + kLine, w, TextFont(7, true), Alignment::Center,
             "DE CONSUMIDOR ELETRÔNICA");

    Band& legend = group.AddBand(BandKind::Detail, "rlbLegenda", H::Legenda);
    AddLabel(legend, "lLegenda", 0, 1, w, {"Courier New", 6, true, false}, Alignment::Left,
             "    #|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$");
    legend.BeforePrint = [&state](Band&, bool& printIt) { printIt = !state.resumido; };
}

// ---- items ------------------------------------------------------------------

namespace {

// The discount and surcharge lines of the current item; none on a
// summarised receipt.
TItemAdjustments CurrentAdjustments(const TReceiptState& state)
{
    if (state.resumido)
        return {};
    return ItemAdjustments(state.Nfe().Det.ItemAt(state.item), state.settings->ImprimeDescAcrescItem);
}

// The height of the current item's discount line (with its net value, one
// line more) and surcharge line, as they print.
double DiscountHeight(const TItemAdjustments& a) { return a.discount ? (a.discountNet ? 24 : 12) : 0; }
double SurchargeHeight(const TItemAdjustments& a) { return a.surcharge ? H::OutroItem : 0; }

}  // namespace

void BuildItemsBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    report::SubDetail& items = report.AddSubDetail("rlsbDetItem");
    items.OnDataRecord = [&state](int record) {
        state.item = record - 1;
        return record <= state.Nfe().Det.Count();
    };

    Band& line = items.AddBand(BandKind::Detail, "rlbDetItem", H::DetItem);
    auto& text = AddMemo(line, "mLinhaItem", w, ItemFont(), Alignment::Left);
    text.SetHeight(H::DetItem);
    text.SetAutoStretch(true);
    line.BeforePrint = [&state, &text](Band& band, bool& printIt) {
        printIt = !state.resumido;
        if (!printIt)
            return;
        const nfe::TDetCollectionItem& item = state.Nfe().Det.ItemAt(state.item);
        text.SetText(ItemFirstLine(item, *state.settings) + "\r\n" + ItemSecondLine(item, *state.settings));
        // An item keeps its discount and surcharge lines with it: one that
        // does not fit the room left starts the next page (a page whole if
        // it fits one).
        report::Report& r = band.Owner();
        const TItemAdjustments a = CurrentAdjustments(state);
        const double needed = band.NeededHeight() + DiscountHeight(a) + SurchargeHeight(a);
        const report::Margins& m = r.Page().margins;
        const double page = report::MmToUnits(r.Page().HeightMm() - m.top - m.bottom);
        if (needed > r.RoomLeft() && needed <= page)
            r.NewPage();
    };

    Band& discount = items.AddBand(BandKind::Detail, "rlbDescItem", H::DescItem);
    report::BuildBoxes(discount, ReceiptLines(0, w, 1), kDiscountLines);
    discount.BeforePrint = [&state](Band& band, bool& printIt) {
        const TItemAdjustments a = CurrentAdjustments(state);
        printIt = a.discount;
        report::FillBoxes<TItemAdjustments>(band, kDiscountFill, a);
        band.Find("lDescValLiq")->SetVisible(a.discountNet);
        band.Find("lTitlDescValLiq")->SetVisible(a.discountNet);
        band.SetHeight(DiscountHeight(a));
    };

    Band& surcharge = items.AddBand(BandKind::Detail, "rlbOutroItem", H::OutroItem);
    report::BuildBoxes(surcharge, ReceiptLines(0, w, 1), kSurchargeLines);
    surcharge.BeforePrint = [&state](Band& band, bool& printIt) {
        const TItemAdjustments a = CurrentAdjustments(state);
        printIt = a.surcharge;
        report::FillBoxes<TItemAdjustments>(band, kSurchargeFill, a);
    };

    Band& gap = items.AddBand(BandKind::Summary, "rlbGap", H::Gap);
    gap.BeforePrint = [&state](Band&, bool& printIt) { printIt = !state.resumido; };
}

// ---- totals and payments ----------------------------------------------------

void BuildPaymentsBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    report::SubDetail& payments = report.AddSubDetail("rlsbPagamentos");
    // The totals print even for a document without payments: one record then,
    // whose payment line stays empty.
    payments.OnDataRecord = [&state](int record) {
        state.payment = record - 1;
        return record <= std::max(1, state.Nfe().pag.Count());
    };

    Band& total = payments.AddBand(BandKind::Title, "rlbTotal", H::Total);
    AddRule(total, "rlsLinhaTotal", 1, w);
    report::BuildBoxes(total, ReceiptLines(3, w), kTotalLines);
    report::BuildBoxes(total, ReceiptLines(5 + 2 * kLine + 2, w), kPaymentHeading);
    report::SetValue(total, "lTitValorPago", "Valor Pago");
    total.BeforePrint = [&state](Band& band, bool&) {
        report::FillBoxes<nfe::TNFe>(band, kTotalFill, state.Nfe());
    };

    Band& payment = payments.AddBand(BandKind::Detail, "rlbPagamento", H::Pagamento);
    // The means of payment leaves the amount its room; a long one prints
    // smaller rather than over the amount.
    auto& means = AddLabel(payment, "lMeioPagamento", 0, 0, w * 0.68, TextFont(7), Alignment::Left);
    auto& paid = AddLabel(payment, "lPagamento", w * 0.7, 0, w * 0.3, TextFont(7), Alignment::Right);
    payment.BeforePrint = [&state, &means, &paid](Band&, bool& printIt) {
        const nfe::TpagCollection& pag = state.Nfe().pag;
        printIt = state.payment < pag.Count();
        if (!printIt)
            return;
        const nfe::TpagCollectionItem& p = pag.ItemAt(state.payment);
        means.SetFontSize(7);
        report::SetFittedCaption(means, framework::DescribeFormaPagamento(p.tPag), report::kSmallestCaptionSize);
        paid.SetCaption(Amount(p.vPag));
    };

    Band& change = payments.AddBand(BandKind::Summary, "rlbTroco", H::Troco);
    report::BuildBoxes(change, ReceiptLines(0, w), kChangeLine);
    change.BeforePrint = [&state](Band& band, bool& printIt) {
        const rtl::Currency change = ChangeAmount(state.Nfe(), *state.settings);
        printIt = change > rtl::Currency();
        report::SetValue(band, "lTroco", Amount(change));
    };
}

// ---- fiscal message ---------------------------------------------------------

void BuildFiscalMessageBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    Band& band = report.AddBand(BandKind::Summary, "rlbMensagemFiscal", H::MensagemFiscal);
    AddRule(band, "rlsLinhaFiscal", 1, w);
    const TFiscalLines lines(band, w);
    report::BuildBoxes(band, ReceiptLines(0, w), kProtocolLines);
    auto& protocol = *band.Find("lProtocolo");
    auto& cancelled = dynamic_cast<report::Memo&>(*band.Find("lCancelada"));
    cancelled.SetFontColor(Qt::red);
    band.BeforePrint = [&state, lines, &protocol, &cancelled](Band& self, bool&) {
        const nfe::TNFe& nfe = state.Nfe();
        lines.Fill(state, FiscalMessage(nfe.Ide.tpAmb, nfe.Ide.tpEmis));
        const TKeyLine keyLine = KeyLine(nfe);
        lines.key->SetText(keyLine.text);
        lines.key->SetFontColor(keyLine.warning ? Qt::red : Qt::black);
        const std::string protocolLine = ProtocolLine(nfe);
        report::SetValue(self, "lProtocolo", protocolLine);
        protocol.SetVisible(!protocolLine.empty());
        const std::string mark = ReceiptMark(nfe, state.settings->NFeCancelada);
        cancelled.SetText(mark);
        cancelled.SetVisible(!mark.empty());
        self.SetHeight(report::StackBoxes(self, kProtocolLines, TFiscalLines::Stack(self, 4, 1), 1) + 2);
    };
}

// ---- consumer ---------------------------------------------------------------

void BuildConsumerBlock(report::Report& report, TReceiptState& state, const std::string& foreignCaption)
{
    const double w = state.width;
    Band& band = report.AddBand(BandKind::Summary, "rlbConsumidor", H::Consumidor);
    AddRule(band, "rlsLinhaConsumidor", 1, w);
    report::BuildBoxes(band, ReceiptLines(0, w), kConsumerLines);
    band.BeforePrint = [&state, foreignCaption](Band& self, bool&) {
        const nfe::TDest& dest = state.Nfe().Dest;
        report::SetValue(self, "lConsumidor", ConsumerLine(dest, foreignCaption));
        const std::string address = ConsumerAddress(dest.EnderDest);
        report::SetValue(self, "lEnderecoConsumidor", address);
        self.Find("lEnderecoConsumidor")->SetVisible(!rtl::Trim(address).empty());
        self.SetHeight(report::StackBoxes(self, kConsumerLines, 4, 1) + 2);
    };
}

// ---- footer -----------------------------------------------------------------

void BuildFooterBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    Band& band = report.AddBand(BandKind::Summary, "rlbRodape", H::Rodape);
    auto& qr = AddQrCodeImage(band, "imgQRCode", w);
    report::BuildBoxes(band, ReceiptLines(0, w), kFooterLines);
    report::SetValue(band, "lTitLei12741", kTributesCaption);
    auto& system = AddLabel(band, "lSistema", 0, 0, w, {"Arial", 6, true, true}, Alignment::Right,
                            "Projeto Orqa");
    band.BeforePrint = [&state, &qr, &system](Band& self, bool&) {
        const nfe::TNFe& nfe = state.Nfe();
        qr.SetPicture(state.qrCode);
        const std::string trib = TributesLine(nfe.Total.ICMSTot.vTotTrib);
        report::SetValue(self, "lTitLei12741", trib);
        self.Find("lTitLei12741")->SetVisible(!trib.empty());
        report::SetValue(self, "lObservacoes", TaxpayerMessage(nfe.InfAdic.infCpl));
        self.Find("lObservacoes")->SetVisible(!nfe.InfAdic.infCpl.empty());
        system.SetCaption(SystemLine(state.settings->Sistema));
        const double lines = report::StackBoxes(self, kFooterLines, qr.Bottom() + 4, 2);
        self.SetHeight(StackElements({&system}, lines, 2) + 2);
    };
}

}  // namespace nfe_print::nfce
