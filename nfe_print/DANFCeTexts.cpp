/*
 * Turns NFC-e model fields into the receipt's printed strings, with no layout involved. Amounts
 * share one picture, ';' in free texts becomes a carriage return, and the protocol and mark lines
 * both derive from DocumentOutcome and NarrowAnswer. RollHeightMm is the only measure here,
 * converting designed band heights to millimetres. QrCodeText is the only function that needs the
 * document component, and only when the document carries no QR text of its own.
 */
#include "nfe_print/DANFCeTexts.h"

#include <cmath>

#include "framework/Util.h"
#include "framework/codes/AccessKey.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFEClass.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/DANFeValues.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace nfe_print::nfce {

namespace {

constexpr const char* kAmountPicture = "#,###,##0.00";

// Each ";" of a text becomes a line break.
std::string SemicolonsToLineBreaks(const std::string& text) { return rtl::ReplaceAll(text, ";", "\r"); }

}  // namespace

int RollHeightMm(int items)
{
    using H = TDesignedHeights;
    constexpr double designed = H::Cabecalho + H::Rodape + H::Legenda + H::Pagamento +
                                H::MensagemFiscal + H::Consumidor + H::DetItens;
    constexpr double pixelsPerMm = 3.75;
    const double itemsHeight = std::trunc(items * (H::DetItem + 5.4));
    // Example: 2 items give trunc(2 x 29.4) = 58; (58 + 537) / 3.75 = 158.6, truncated to 158,
    // plus 20 is 178, raised to the 300 minimum. With 40 items: 1176 + 537 = 1713, / 3.75 = 456.8,
    // so 456 + 20 = 476.
    const double height = std::trunc((itemsHeight + designed) / pixelsPerMm) + 20;
    return static_cast<int>(std::max(height, kMinimumRollHeightMm));
}

std::string IssuerAddress(const nfe::TEndereco& a)
{
    std::string text = a.xLgr;
    if (!a.nro.empty())
        text += ", " + a.nro;
    // An empty part is skipped together with its separator, so no doubled " - " appears.
    for (const std::string* part : {&a.xCpl, &a.xBairro, &a.xMun, &a.UF})
        if (!part->empty())
            text += " - " + *part;
    // A CEP of 0 counts as absent.
    if (a.CEP != 0)
        text += " - " + framework::FormatCepFromInteger(a.CEP);
    if (!a.fone.empty())
        text += " - FONE: " + a.fone;
    return text;
}

std::string IssuerNameAndCnpj(const std::string& xNome, const std::string& cnpj)
{
    return xNome + " " + framework::FormatCnpj(cnpj);
}

std::string ItemFirstLine(const nfe::TDetCollectionItem& item, const TOrqaNFeDANFEClass& settings)
{
    const nfe::TProd& prod = item.Prod;
    std::string line = framework::ZeroPadNumber(prod.nItem, 3) + " " +
                       settings.SelectProductCode(prod.cEAN, prod.cProd) + " " + rtl::Trim(prod.xProd);
    // An additional text of blanks alone adds nothing. Otherwise it is appended untrimmed after
    // the trimmed description.
    if (!rtl::Trim(item.infAdProd).empty())
        line += "-" + SemicolonsToLineBreaks(item.infAdProd);
    return line;
}

std::string ItemSecondLine(const nfe::TDetCollectionItem& item, const TOrqaNFeDANFEClass& settings)
{
    const nfe::TProd& prod = item.Prod;
    // The widths add up to 12 + 5 + 3 + 12 + 12 = 44 characters, one full line in the item font.
    return framework::FillLeftToWidth(settings.FormatQuantity(true, prod.qCom.ToDouble()), 12, ' ') +
           framework::CenterInWidth(rtl::Trim(prod.uCom), 5, ' ') + " X " +
           framework::FillLeftToWidth(settings.FormatUnitPrice(prod.vUnCom), 12, ' ') +
           framework::FillLeftToWidth(
               framework::FormatDisplayNumber("###,###,##0.00", prod.vProd.ToDouble()), 12, ' ');
}

TItemAdjustments ItemAdjustments(const nfe::TDetCollectionItem& item, bool printAdjustments)
{
    const nfe::TProd& prod = item.Prod;
    const rtl::Currency zero;
    TItemAdjustments out;
    // The net value is filled even when adjustments are not printed. For example, vProd 10, vOutro
    // 1 and vDesc 2 give "9,00".
    out.netText = Amount(prod.vProd + prod.vOutro - prod.vDesc);
    if (!printAdjustments)
        return out;
    if (prod.vDesc > zero) {
        out.discount = true;
        out.discountText = framework::FormatDisplayNumber("-#,###,##0.00", prod.vDesc.ToDouble());
        // With a surcharge as well, the discount prints without its net-value line.
        out.discountNet = !(prod.vOutro > zero);
    }
    if (prod.vOutro > zero) {
        out.surcharge = true;
        out.surchargeText = framework::FormatDisplayNumber("+#,###,##0.00", prod.vOutro.ToDouble());
    }
    return out;
}

rtl::Currency ChangeAmount(const nfe::TNFe& nfe, const TOrqaNFeDANFEClass& settings)
{
    // Only a positive component value overrides the document's; zero or a negative value falls
    // back to it.
    return settings.vTroco > rtl::Currency() ? settings.vTroco : nfe.vTroco;
}

std::string ItemCountText(int items) { return framework::ZeroPadNumber(items, 3); }

std::string Amount(rtl::Currency value) { return nfe_print::Amount(value, kAmountPicture); }

std::string FiscalMessage(framework::TzorTipoAmbiente environment, framework::TzorTipoEmissao emission)
{
    const bool homologation = environment == framework::TzorTipoAmbiente::taHomologacao;
    // Any emission type other than normal counts as contingency.
    const bool contingency = emission != framework::TzorTipoEmissao::teNormal;
    if (homologation)
        return contingency ? "EMITIDA EM CONTINGÊNCIA - AMB. HOMOLOG. SEM VALOR FISCAL"
                           : "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    return contingency ? "EMITIDA EM CONTINGÊNCIA" : "";
}

std::string NumberAndSeries(int nNF, int serie)
{
    return "Número " + framework::ZeroPadNumber(nNF, 9) + " - Série " + framework::ZeroPadNumber(serie, 3);
}

std::string EmissionAndCopy(rtl::TDateTime dEmi, bool consumerCopy)
{
    return "Emissão " + LocaleDateTimeOrEmpty(dEmi) + " - Via " + (consumerCopy ? "Consumidor" : "Estabelecimento");
}

TKeyLine KeyLine(const nfe::TNFe& nfe)
{
    // The warning needs both a normal emission and a zero status. A contingency document prints
    // its key even before it is sent.
    if (nfe.Ide.tpEmis == framework::TzorTipoEmissao::teNormal && nfe.procNFe.cStat == 0)
        return {"NFC-E NÃO ENVIADA PARA SEFAZ", true};
    return {FormatKeyInGroups(AccessKeyOfId(nfe.infNFe.ID)), false};
}

std::string ProtocolLine(const nfe::TNFe& nfe)
{
    const std::string caption = NarrowAnswer(DocumentOutcome(nfe), nfe.procNFe.xMotivo).caption;
    const std::string protocol = NarrowProtocol(nfe);
    // If either the caption or the protocol is missing, the whole line is blank.
    if (caption.empty() || protocol.empty())
        return {};
    return caption + ": " + protocol;
}

std::string ReceiptMark(const nfe::TNFe& nfe, bool cancelledSetting)
{
    return NarrowAnswer(DocumentOutcome(nfe, cancelledSetting), nfe.procNFe.xMotivo).mark;
}

std::string ConsumerLine(const nfe::TDest& dest, const std::string& foreignCaption)
{
    if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty())
        return "CONSUMIDOR NÃO IDENTIFICADO";
    // The foreign id takes precedence when both it and a CPF/CNPJ are set.
    if (!dest.idEstrangeiro.empty())
        return foreignCaption + dest.idEstrangeiro + " " + dest.xNome;
    const std::string number = rtl::Trim(dest.CNPJCPF);
    // After trimming, up to 11 characters are taken as a CPF and 12 or more as a CNPJ. So an
    // 11-digit number formats as a CPF and a 14-digit one as a CNPJ.
    const std::string id = number.size() < 12 ? "CONSUMIDOR CPF: " + framework::FormatCpf(number)
                                              : "CONSUMIDOR CNPJ: " + framework::FormatCnpj(number);
    return id + " " + dest.xNome;
}

std::string ConsumerAddress(const nfe::TEndereco& a)
{
    // Parts are joined whether empty or not, so missing parts leave runs of blanks.
    return rtl::Trim(a.xLgr) + " " + rtl::Trim(a.nro) + " " + rtl::Trim(a.xCpl) + " " +
           rtl::Trim(a.xBairro) + " " + rtl::Trim(a.xMun);
}

std::string TributesLine(rtl::Currency vTotTrib)
{
    // A zero or negative total gives no line.
    if (!(vTotTrib > rtl::Currency()))
        return {};
    return std::string(kTributesCaption) + " " + Amount(vTotTrib);
}

std::string TaxpayerMessage(const std::string& infCpl) { return SemicolonsToLineBreaks(infCpl); }

std::string SystemLine(const std::string& sistema)
{
    // A name of blanks alone counts as unset; a set name is returned untrimmed.
    return rtl::Trim(sistema).empty() ? std::string("Projeto Orqa") : sistema;
}

std::string QrCodeText(const nfe::TNFe& nfe, nfe::TOrqaNFe* component)
{
    // A QR text of blanks alone is ignored, and the text is built from the document instead.
    if (!rtl::Trim(nfe.infNFeSupl.qrCode).empty())
        return nfe.infNFeSupl.qrCode;
    if (!component)
        throw rtl::Exception("Componente OrqaNFe não atribuído");
    // When present, the foreign id replaces the CPF/CNPJ digits as the recipient.
    const std::string recipient =
        !nfe.Dest.idEstrangeiro.empty() ? nfe.Dest.idEstrangeiro : framework::ExtractDigits(nfe.Dest.CNPJCPF);
    const nfe::TICMSTot& totals = nfe.Total.ICMSTot;
    return component->BuildQrCodeUrl(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.signature.DigestValue,
                                    totals.vICMS.ToDouble(), totals.vNF.ToDouble(), nfe.Ide.dEmi,
                                    recipient, framework::ExtractDigits(nfe.infNFe.ID), nfe.Ide.dhEmiUtcOffset);
}

}  // namespace nfe_print::nfce
