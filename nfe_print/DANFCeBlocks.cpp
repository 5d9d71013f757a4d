#include "nfe_print/DANFCeBlocks.h"

#include <QColor>
#include <algorithm>

#include "framework/Conversions.h"
#include "framework/DFeUtil.h"
#include "framework/Util.h"
#include "framework/PrintedTexts.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeTexts.h"
#include "nfe_print/DANFEClass.h"
#include "nfe_print/TesseraQRCode.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"

namespace nfe_print::nfce {

namespace {

using report::Alignment;
using report::Band;
using report::BandKind;
using report::Label;
using report::Memo;
using H = TDesignedHeights;

constexpr double kLine = 11;    // height of one line of 7-point text
constexpr double kQrSize = 140; // side of the QR code, report units (about 37 mm)

Label& AddLabel(report::Container& parent, std::string name, double left, double top, double width,
                const report::Font& font, Alignment alignment, std::string caption = {})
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

// A caption on the left and its value on the right of one line.
Label& AddCaptionAndValue(report::Container& parent, const std::string& caption, std::string valueName,
                          double top, double width, const report::Font& font)
{
    AddLabel(parent, "lTit" + valueName, 0, top, width * 0.6, font, Alignment::Left, caption);
    return AddLabel(parent, std::move(valueName), width * 0.4, top, width * 0.6, font, Alignment::Right);
}

// A thin dashed rule across the band at `top`.
void AddRule(report::Container& parent, std::string name, double top, double width)
{
    auto& line = parent.Add<report::Line>(std::move(name));
    line.SetBounds(0, top, width, 1);
    line.SetStyle(report::PenStyle::Dash);
    line.SetPenWidth(0.5);
}

// The fiscal message's lines that the sale and the cancelled receipt share;
// `suffix` tells their elements apart.
struct TFiscalLines {
    Memo* message;
    Memo* number;
    Memo* emission;
    Memo* consult;
    Memo* key;

    TFiscalLines(Band& band, const std::string& suffix, double width)
        : message(&AddMemo(band, "lMensagemFiscal" + suffix, width, TextFont(7, true), Alignment::Center)),
          number(&AddMemo(band, "lNumeroSerie" + suffix, width, TextFont(7, true), Alignment::Center)),
          emission(&AddMemo(band, "lEmissaoVia" + suffix, width, TextFont(7), Alignment::Center)),
          consult(&AddMemo(band, "lTitConsulteChave" + suffix, width, TextFont(7, true), Alignment::Center)),
          key(&AddMemo(band, "lChaveDeAcesso" + suffix, width, TextFont(7), Alignment::Center))
    {
    }

    // Everything but the key: the environment line given, number and
    // series, emission and copy, and the state's consultation address.
    void Fill(const TReceiptState& state, const std::string& environmentLine) const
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
};

}  // namespace

report::Font TextFont(double size, bool bold) { return {"Arial", size, bold, false}; }

report::Font ItemFont() { return {"Courier New", 7.5, true, false}; }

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

QImage QrCodePicture(const std::string& text)
{
    TTesseraQRCode code;
    code.SetText(text);
    code.SetEncoding(TQRCodeEncoding::Utf8WithBom);
    code.SetQuietZone(1);
    QImage picture(code.Columns(), code.Rows(), QImage::Format_Mono);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < code.Rows(); ++y)
        for (int x = 0; x < code.Columns(); ++x)
            picture.setPixel(x, y, code.IsDarkModule(y, x) ? 1 : 0);
    return picture.scaled(picture.width() * kQrPixelsPerModule, picture.height() * kQrPixelsPerModule);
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
    auto& means = AddLabel(payment, "lMeioPagamento", 0, 0, w * 0.6, TextFont(7), Alignment::Left);
    auto& paid = AddLabel(payment, "lPagamento", w * 0.4, 0, w * 0.6, TextFont(7), Alignment::Right);
    payment.BeforePrint = [&state, &means, &paid](Band&, bool& printIt) {
        const nfe::TpagCollection& pag = state.Nfe().pag;
        printIt = state.payment < pag.Count();
        if (!printIt)
            return;
        const nfe::TpagCollectionItem& p = pag.ItemAt(state.payment);
        means.SetCaption(framework::DescribeFormaPagamento(p.tPag));
        paid.SetCaption(Amount(p.vPag));
    };

    Band& change = payments.AddBand(BandKind::Summary, "rlbTroco", H::Troco);
    auto& troco = AddCaptionAndValue(change, "Troco R$", "lTroco", 0, w, TextFont(7));
    change.BeforePrint = [&state, &troco](Band&, bool& printIt) {
        printIt = state.settings->vTroco > rtl::Currency();
        troco.SetCaption(Amount(state.settings->vTroco));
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
        cancelled.SetVisible(state.settings->NFeCancelada);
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
    auto& qr = band.Add<report::Image>("imgQRCode");
    qr.SetBounds((w - kQrSize) / 2, 2, kQrSize, kQrSize);
    qr.SetScaled(true);
    qr.SetCenter(true);
    qr.SetSmooth(false);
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

// ---- the cancelled receipt ----------------------------------------------------

void BuildCancellationReport(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    Band& issuer = report.AddBand(BandKind::Summary, "rlbCabecalhoCanc", 60);
    auto& fantasia = AddMemo(issuer, "lNomeFantasiaCanc", w, TextFont(10, true), Alignment::Center);
    auto& razao = AddMemo(issuer, "lRazaoSocialCanc", w, TextFont(7), Alignment::Center);
    auto& numbers = AddMemo(issuer, "lEmitCNPJ_IE_IM_Camc", w, TextFont(7), Alignment::Center);
    auto& endereco = AddMemo(issuer, "lEnderecoCanc", w, TextFont(7), Alignment::Center);
    issuer.BeforePrint = [&state, &fantasia, &razao, &numbers, &endereco](Band& self, bool&) {
        const nfe::TEmit& issuerData = state.Nfe().Emit;
        fantasia.SetText(issuerData.xFant);
        razao.SetText(issuerData.xNome);
        std::string ids = "CNPJ:" + issuerData.CNPJCPF;
        if (!issuerData.IE.empty())
            ids += " IE:" + issuerData.IE;
        if (!issuerData.IM.empty())
            ids += " IM:" + issuerData.IM;
        numbers.SetText(ids);
        endereco.SetText(IssuerAddress(issuerData.EnderEmit));
        self.SetHeight(StackElements({&fantasia, &razao, &numbers, &endereco}, 0, 1) + 2);
    };

    Band& title = report.AddBand(BandKind::Summary, "rlbTituloCanc", 3 * kLine + 6);
    AddRule(title, "rlsLinhaTituloCanc", 1, w);
    AddLabel(title, "lTitDANFCeCanc", 0, 3, w, TextFont(7, true), Alignment::Center,
             "DANFE NFC-e - Documento Auxiliar");
    AddLabel(title, "lTitNFCeCanc", 0, 3 + kLine, w, TextFont(7, true), Alignment::Center,
             "da Nota Fiscal Eletrônica para Consumidor Final");
    auto& cancelled = AddLabel(title, "lCanceladaCanc", 0, 3 + 2 * kLine, w, TextFont(8, true),
                               Alignment::Center, "DOCUMENTO CANCELADO");
    cancelled.SetFontColor(Qt::red);

    BuildConsumerBlock(report, state, "CONSUMIDOR ID Estrangeiro: ");

    Band& taxpayer = report.AddBand(BandKind::Summary, "rlbMensagemContribuinteCanc", 20);
    auto& observations = AddMemo(taxpayer, "lObservacoesCanc", w, TextFont(7), Alignment::Left);
    taxpayer.BeforePrint = [&state, &observations](Band& self, bool& printIt) {
        const std::string& infCpl = state.Nfe().InfAdic.infCpl;
        printIt = !infCpl.empty();
        observations.SetText(TaxpayerMessage(infCpl));
        self.SetHeight(StackElements({&observations}, 2) + 2);
    };

    Band& fiscal = report.AddBand(BandKind::Summary, "rlbMensagemFiscalCanc", 60);
    AddRule(fiscal, "rlsLinhaFiscalCanc", 1, w);
    const TFiscalLines lines(fiscal, "Canc", w);
    fiscal.BeforePrint = [&state, lines](Band& self, bool&) {
        const nfe::TNFe& nfe = state.Nfe();
        const bool homologation = nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao;
        lines.Fill(state, homologation ? FiscalMessage(nfe.Ide.tpAmb, framework::TzorTipoEmissao::teNormal)
                          : nfe.Ide.tpEmis != framework::TzorTipoEmissao::teNormal ? "EMITIDA EM CONTINGÊNCIA"
                                                                                   : "");
        lines.key->SetText(framework::FormatAccessKey(framework::ExtractDigits(nfe.infNFe.ID)));
        self.SetHeight(
            StackElements({lines.message, lines.number, lines.emission, lines.consult, lines.key}, 4, 1) + 2);
    };

    Band& footer = report.AddBand(BandKind::Summary, "rlbRodapeCanc", kQrSize + 20);
    auto& qr = footer.Add<report::Image>("imgQRCodeCanc");
    qr.SetBounds((w - kQrSize) / 2, 2, kQrSize, kQrSize);
    qr.SetScaled(true);
    qr.SetCenter(true);
    qr.SetSmooth(false);
    auto& protocol = AddMemo(footer, "lProtocoloCanc", w, TextFont(7), Alignment::Center);
    footer.BeforePrint = [&state, &qr, &protocol](Band& self, bool&) {
        qr.SetPicture(state.qrCode);
        protocol.SetText(ProtocolLine(state.Nfe()));
        self.SetHeight(StackElements({&protocol}, qr.Bottom() + 4) + 2);
    };
}

}  // namespace nfe_print::nfce
