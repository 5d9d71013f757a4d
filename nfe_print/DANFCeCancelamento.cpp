// The cancelled receipt: issuer, title, consumer, taxpayer's message, fiscal
// message, QR code and protocol, on one roll.
#include <QColor>

#include "nfe/NFeModel.h"
#include "nfe_print/DANFCeBlocks.h"
#include "nfe_print/DANFCeElements.h"
#include "nfe_print/DANFCeTexts.h"
#include "nfe_print/DANFEClass.h"
#include "nfe_print/DANFeText.h"

namespace nfe_print::nfce {

using report::Alignment;
using report::Band;
using report::BandKind;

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
        lines.key->SetText(FormatKeyInGroups(AccessKeyOfId(nfe.infNFe.ID)));
        self.SetHeight(
            StackElements({lines.message, lines.number, lines.emission, lines.consult, lines.key}, 4, 1) + 2);
    };

    Band& footer = report.AddBand(BandKind::Summary, "rlbRodapeCanc", kQrSize + 20);
    auto& qr = AddQrCodeImage(footer, "imgQRCodeCanc", w);
    auto& protocol = AddMemo(footer, "lProtocoloCanc", w, TextFont(7), Alignment::Center);
    footer.BeforePrint = [&state, &qr, &protocol](Band& self, bool&) {
        qr.SetPicture(state.qrCode);
        protocol.SetText(ProtocolLine(state.Nfe()));
        self.SetHeight(StackElements({&protocol}, qr.Bottom() + 4) + 2);
    };
}

}  // namespace nfe_print::nfce
