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
using report::Box;
using report::BoxValue;

namespace {

const report::Font kLargeBold = TextFont(10, true);

// The issuer's names, registrations and address (DANFCeElements.h,
// ReceiptLines).
const Box kIssuerLines[] = {
    {"lNomeFantasiaCanc", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center, nullptr, &kLargeBold},
    {"lRazaoSocialCanc", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
    {"lEmitCNPJ_IE_IM_Camc", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
    {"lEnderecoCanc", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
};
const report::Fill<nfe::TEmit> kIssuerFill[] = {
    {"lNomeFantasiaCanc", [](const nfe::TEmit& e) { return e.xFant; }},
    {"lRazaoSocialCanc", [](const nfe::TEmit& e) { return e.xNome; }},
    {"lEmitCNPJ_IE_IM_Camc",
     [](const nfe::TEmit& e) {
         std::string ids = "CNPJ:" + e.CNPJCPF;
         if (!e.IE.empty())
             ids += " IE:" + e.IE;
         if (!e.IM.empty())
             ids += " IM:" + e.IM;
         return ids;
     }},
    {"lEnderecoCanc", [](const nfe::TEmit& e) { return IssuerAddress(e.EnderEmit); }},
};

const Box kTaxpayerLines[] = {
    {"lObservacoesCanc", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Left},
};
// Under the QR code.
const Box kProtocolLines[] = {
    {"lProtocoloCanc", "", 0, 1, 0, 1, BoxValue::Flow, Alignment::Center},
};

}  // namespace

void BuildCancellationReport(report::Report& report, TReceiptState& state)
{
    const double w = state.width;
    Band& issuer = report.AddBand(BandKind::Summary, "rlbCabecalhoCanc", 60);
    report::BuildBoxes(issuer, ReceiptLines(0, w), kIssuerLines);
    issuer.BeforePrint = [&state](Band& self, bool&) {
        report::FillBoxes<nfe::TEmit>(self, kIssuerFill, state.Nfe().Emit);
        self.SetHeight(report::StackBoxes(self, kIssuerLines, 0, 1) + 2);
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
    report::BuildBoxes(taxpayer, ReceiptLines(0, w), kTaxpayerLines);
    taxpayer.BeforePrint = [&state](Band& self, bool& printIt) {
        const std::string& infCpl = state.Nfe().InfAdic.infCpl;
        printIt = !infCpl.empty();
        report::SetValue(self, "lObservacoesCanc", TaxpayerMessage(infCpl));
        self.SetHeight(report::StackBoxes(self, kTaxpayerLines, 2) + 2);
    };

    Band& fiscal = report.AddBand(BandKind::Summary, "rlbMensagemFiscalCanc", 60);
    AddRule(fiscal, "rlsLinhaFiscalCanc", 1, w);
    const TFiscalLines lines(fiscal, w);
    fiscal.BeforePrint = [&state, lines](Band& self, bool&) {
        const nfe::TNFe& nfe = state.Nfe();
        const bool homologation = nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao;
        lines.Fill(state, homologation ? FiscalMessage(nfe.Ide.tpAmb, framework::TzorTipoEmissao::teNormal)
                          : nfe.Ide.tpEmis != framework::TzorTipoEmissao::teNormal ? "EMITIDA EM CONTINGÊNCIA"
                                                                                   : "");
        lines.key->SetText(FormatKeyInGroups(AccessKeyOfId(nfe.infNFe.ID)));
        self.SetHeight(TFiscalLines::Stack(self, 4, 1) + 2);
    };

    Band& footer = report.AddBand(BandKind::Summary, "rlbRodapeCanc", kQrSize + 20);
    auto& qr = AddQrCodeImage(footer, "imgQRCodeCanc", w);
    report::BuildBoxes(footer, ReceiptLines(0, w), kProtocolLines);
    footer.BeforePrint = [&state, &qr](Band& self, bool&) {
        qr.SetPicture(state.qrCode);
        report::SetValue(self, "lProtocoloCanc", ProtocolLine(state.Nfe()));
        self.SetHeight(report::StackBoxes(self, kProtocolLines, qr.Bottom() + 4) + 2);
    };
}

}  // namespace nfe_print::nfce
