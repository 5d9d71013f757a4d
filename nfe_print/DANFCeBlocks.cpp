#include "nfe_print/DANFCeBlocks.h"

#include <QColor>
#include <algorithm>

#include "framework/PrintedTexts.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeElements.h"
#include "nfe_print/DANFCeTexts.h"
#include "nfe_print/DANFEClass.h"
#include "report/TextFit.h"
#include "rtl/Strings.h"

namespace nfe_print::nfce {

using report::Alignment;
using report::Band;
using report::BandKind;
using H = TDesignedHeights;

TFiscalLines::TFiscalLines(Band& band, const std::string& suffix, double width)
    : message(&AddMemo(band, "lMensagemFiscal" + suffix, width, TextFont(7, true), Alignment::Center)),
      number(&AddMemo(band, "lNumeroSerie" + suffix, width, TextFont(7, true), Alignment::Center)),
      emission(&AddMemo(band, "lEmissaoVia" + suffix, width, TextFont(7), Alignment::Center)),
      consult(&AddMemo(band, "lTitConsulteChave" + suffix, width, TextFont(7, true), Alignment::Center)),
      key(&AddMemo(band, "lChaveDeAcesso" + suffix, width, TextFont(7), Alignment::Center))
{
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
    auto& fantasia = AddMemo(cliche, "lNomeFantasia", w, TextFont(10, true), Alignment::Center);
    auto& razao = AddMemo(cliche, "lRazaoSocial", w, TextFont(7), Alignment::Center);
    auto& endereco = AddMemo(cliche, "lEndereco", w, TextFont(7), Alignment::Center);
    cliche.BeforePrint = [&](Band& band, bool&) {
        const nfe::TEmit& issuerData = state.Nfe().Emit;
        fantasia.SetText(issuerData.xFant);
        fantasia.SetVisible(!issuerData.xFant.empty());
        razao.SetText(IssuerNameAndCnpj(issuerData.xNome, issuerData.CNPJCPF));
        endereco.SetText(IssuerAddress(issuerData.EnderEmit));
        band.SetHeight(StackElements({&logo, &fantasia, &razao, &endereco}, 0, 1) + 2);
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
    line.BeforePrint = [&state, &text](Band&, bool& printIt) {
        printIt = !state.resumido;
        if (!printIt)
            return;
        const nfe::TDetCollectionItem& item = state.Nfe().Det.ItemAt(state.item);
        text.SetText(ItemFirstLine(item, *state.settings) + "\r\n" + ItemSecondLine(item, *state.settings));
    };

    const report::Font font = TextFont(7);
    Band& discount = items.AddBand(BandKind::Detail, "rlbDescItem", H::DescItem);
    auto& desconto = AddCaptionAndValue(discount, "Desconto", "lDesconto", 0, w, font);
    auto& descLiq = AddCaptionAndValue(discount, "Valor Líquido", "lDescValLiq", 12, w, font);
    auto& descLiqCaption = *discount.Find("lTitlDescValLiq");
    discount.BeforePrint = [&](Band& band, bool& printIt) {
        const TItemAdjustments a = CurrentAdjustments(state);
        printIt = a.discount;
        desconto.SetCaption(a.discountText);
        descLiq.SetCaption(a.netText);
        descLiq.SetVisible(a.discountNet);
        descLiqCaption.SetVisible(a.discountNet);
        band.SetHeight(a.discountNet ? 24 : 12);
    };

    Band& surcharge = items.AddBand(BandKind::Detail, "rlbOutroItem", H::OutroItem);
    auto& outro = AddCaptionAndValue(surcharge, "Acréscimo", "lOutro", 0, w, font);
    auto& outroLiq = AddCaptionAndValue(surcharge, "Valor Líquido", "lOutroValLiq", 12, w, font);
    surcharge.BeforePrint = [&](Band&, bool& printIt) {
        const TItemAdjustments a = CurrentAdjustments(state);
        printIt = a.surcharge;
        outro.SetCaption(a.surchargeText);
        outroLiq.SetCaption(a.netText);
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
    auto& count = AddCaptionAndValue(total, "QTD. TOTAL DE ITENS", "lQtdTotalItensVal", 3, w, TextFont(7));
    auto& value = AddCaptionAndValue(total, "VALOR TOTAL R$", "lTotal", 3 + kLine, w, TextFont(8, true));
    AddLabel(total, "lTitFormaPagto", 0, 5 + 2 * kLine + 2, w * 0.6, TextFont(7, true), Alignment::Left,
             "FORMA DE PAGAMENTO");
    AddLabel(total, "lTitValorPago", w * 0.4, 5 + 2 * kLine + 2, w * 0.6, TextFont(7, true), Alignment::Right,
             "Valor Pago");
    total.BeforePrint = [&state, &count, &value](Band&, bool&) {
        count.SetCaption(ItemCountText(state.Nfe().Det.Count()));
        value.SetCaption(Amount(state.Nfe().Total.ICMSTot.vNF));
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
    auto& troco = AddCaptionAndValue(change, "Troco R$", "lTroco", 0, w, TextFont(7));
    change.BeforePrint = [&state, &troco](Band&, bool& printIt) {
        const rtl::Currency change = ChangeAmount(state.Nfe(), *state.settings);
        printIt = change > rtl::Currency();
        troco.SetCaption(Amount(change));
    };
}

// ---- fiscal message ---------------------------------------------------------

void BuildFiscalMessageBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    Band& band = report.AddBand(BandKind::Summary, "rlbMensagemFiscal", H::MensagemFiscal);
    AddRule(band, "rlsLinhaFiscal", 1, w);
    const TFiscalLines lines(band, "", w);
    auto& protocol = AddMemo(band, "lProtocolo", w, TextFont(7), Alignment::Center);
    auto& cancelled = AddMemo(band, "lCancelada", w, TextFont(10, true), Alignment::Center);
    cancelled.SetFontColor(Qt::red);
    band.BeforePrint = [&state, lines, &protocol, &cancelled](Band& self, bool&) {
        const nfe::TNFe& nfe = state.Nfe();
        lines.Fill(state, FiscalMessage(nfe.Ide.tpAmb, nfe.Ide.tpEmis));
        const TKeyLine keyLine = KeyLine(nfe);
        lines.key->SetText(keyLine.text);
        lines.key->SetFontColor(keyLine.warning ? Qt::red : Qt::black);
        protocol.SetText(ProtocolLine(nfe));
        protocol.SetVisible(!protocol.Text().empty());
        cancelled.SetText("NF-e CANCELADA");
        cancelled.SetVisible(state.settings->NFeCancelada || nfe.Cancelamento.Registrado());
        self.SetHeight(StackElements({lines.message, lines.number, lines.emission, lines.consult, lines.key,
                                      &protocol, &cancelled},
                                     4, 1) + 2);
    };
}

// ---- consumer ---------------------------------------------------------------

void BuildConsumerBlock(report::Report& report, TReceiptState& state, const std::string& foreignCaption)
{
    const double w = state.width;
    Band& band = report.AddBand(BandKind::Summary, "rlbConsumidor", H::Consumidor);
    AddRule(band, "rlsLinhaConsumidor", 1, w);
    auto& consumer = AddMemo(band, "lConsumidor", w, TextFont(7, true), Alignment::Center);
    auto& address = AddMemo(band, "lEnderecoConsumidor", w, TextFont(7), Alignment::Center);
    band.BeforePrint = [&state, &consumer, &address, foreignCaption](Band& self, bool&) {
        const nfe::TDest& dest = state.Nfe().Dest;
        consumer.SetText(ConsumerLine(dest, foreignCaption));
        address.SetText(ConsumerAddress(dest.EnderDest));
        address.SetVisible(!rtl::Trim(address.Text()).empty());
        self.SetHeight(StackElements({&consumer, &address}, 4, 1) + 2);
    };
}

// ---- footer -----------------------------------------------------------------

void BuildFooterBlock(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    Band& band = report.AddBand(BandKind::Summary, "rlbRodape", H::Rodape);
    auto& qr = AddQrCodeImage(band, "imgQRCode", w);
    auto& observations = AddMemo(band, "lObservacoes", w, TextFont(7), Alignment::Left);
    auto& tributes = AddMemo(band, "lTitLei12741", w, TextFont(7), Alignment::Center);
    tributes.SetText(kTributesCaption);
    auto& system = AddLabel(band, "lSistema", 0, 0, w, {"Arial", 6, true, true}, Alignment::Right,
                            "Projeto Orqa");
    band.BeforePrint = [&state, &qr, &observations, &tributes, &system](Band& self, bool&) {
        const nfe::TNFe& nfe = state.Nfe();
        qr.SetPicture(state.qrCode);
        const std::string trib = TributesLine(nfe.Total.ICMSTot.vTotTrib);
        tributes.SetText(trib);
        tributes.SetVisible(!trib.empty());
        observations.SetText(TaxpayerMessage(nfe.InfAdic.infCpl));
        observations.SetVisible(!nfe.InfAdic.infCpl.empty());
        system.SetCaption(SystemLine(state.settings->Sistema));
        self.SetHeight(StackElements({&observations, &tributes, &system}, qr.Bottom() + 4, 2) + 2);
    };
}

}  // namespace nfe_print::nfce
