/*
 * Builds the texts of the simplified DANFE from a TNFe: the protocol caption and text, the key's
 * barcode flag and mark, the issuer and recipient lines, the status line, the emission kind, the
 * number line and the tributes line. Every protocol-related text starts from DocumentOutcome, so
 * the caption, the protocol text, the key mark and the status line all read the same answer.
 * SimplifiedProtocolText calls SimplifiedProtocolCaption and prints nothing when the caption is
 * empty. The functions keep no state and can be called in any order.
 */
#include "nfe_print/SimplificadoValues.h"

#include "framework/Util.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/DANFeValues.h"
#include "rtl/Strings.h"

namespace nfe_print {

namespace {

using framework::TzorTipoEmissao;

// teContingencia and teFSDA both count, and both SimplifiedStatusLine and SimplifiedEmissionKind
// use this test, so the two texts always agree.
bool IsContingency(TzorTipoEmissao kind)
{
    return kind == TzorTipoEmissao::teContingencia || kind == TzorTipoEmissao::teFSDA;
}

}  // namespace

using framework::TProtocolOutcome;

std::string SimplifiedProtocolCaption(const nfe::TNFe& nfe)
{
    return NarrowAnswer(DocumentOutcome(nfe), nfe.procNFe.xMotivo).caption;
}

std::string SimplifiedProtocolText(const nfe::TNFe& nfe, const TDANFeFormSettings& settings)
{
    // With no caption the protocol text is dropped as well, even when the settings give one.
    if (SimplifiedProtocolCaption(nfe).empty())
        return {};
    // A protocol given in the settings replaces the one taken from the document.
    return !settings.ProtocoloNFe.empty() ? settings.ProtocoloNFe : NarrowProtocol(nfe);
}

SimplifiedKeyMark SimplifiedKeyMarkOf(const nfe::TNFe& nfe)
{
    const TProtocolOutcome outcome = DocumentOutcome(nfe);
    // An outcome of poOther hides the barcode and prints the answer's reason in its place.
    if (outcome == TProtocolOutcome::poOther)
        return {false, nfe.procNFe.xMotivo};
    std::string notSent = NotSentMark(nfe, outcome);
    // The barcode is shown only when NotSentMark returns an empty mark, so a non-empty mark always
    // hides it.
    return {notSent.empty(), std::move(notSent)};
}

std::string SimplifiedAddress(const nfe::TEndereco& a)
{
    std::string text = rtl::Trim(a.xLgr);
    // A number of "0" counts as missing, like an empty one.
    if (!a.nro.empty() && a.nro != "0")
        text += ", " + a.nro;
    if (!a.xCpl.empty())
        text += ", " + a.xCpl;
    if (!a.xBairro.empty())
        text += ", " + a.xBairro;
    // City and state are always appended, even when empty, so the result always ends in ", "
    // followed by the city, "/ " and the state.
    return text + ", " + a.xMun + "/ " + a.UF;
}

std::vector<std::string> SimplifiedIssuerLines(const nfe::TNFe& nfe, const TOrqaNFeDANFeRL& owner)
{
    const nfe::TEmit& e = nfe.Emit;
    return {owner.SelectIssuerName(e.xNome, e.xFant), SimplifiedAddress(e.EnderEmit),
            "CNPJ: " + framework::FormatCnpjOrCpf(e.CNPJCPF) + " IE: " + e.IE};
}

std::vector<std::string> SimplifiedRecipientLines(const nfe::TNFe& nfe)
{
    const nfe::TDest& d = nfe.Dest;
    return {d.xNome, SimplifiedAddress(d.EnderDest),
            "CPF/CNPJ: " + framework::FormatCnpjOrCpf(d.CNPJCPF) + " IE: " + d.IE};
}

std::string SimplifiedStatusLine(const nfe::TNFe& nfe, const TDANFeFormSettings& settings)
{
    std::string line;
    // The assignments run in a fixed order and each later one overwrites the earlier, so a
    // homologation document that is also cancelled prints the cancellation mark.
    if (nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao)
        line = "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    // The answer is consulted only for a positive cStat; unlike the other callers, DocumentOutcome
    // also gets the settings' NFeCancelada flag here.
    if (nfe.procNFe.cStat > 0) {
        const TProtocolOutcome outcome = DocumentOutcome(nfe, settings.NFeCancelada);
        if (std::string mark = NarrowAnswer(outcome, nfe.procNFe.xMotivo).mark; !mark.empty())
            line = std::move(mark);
    }
    // Contingency comes last, so it wins over homologation and over any answer mark.
    if (IsContingency(nfe.Ide.tpEmis))
        line = "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos";
    return line;
}

std::string SimplifiedEmissionKind(const nfe::TNFe& nfe)
{
    return IsContingency(nfe.Ide.tpEmis) ? "CONTINGENCIA FS-DA" : "EMISSÃO NORMAL";
}

std::string SimplifiedNumberLine(const nfe::TNFe& nfe)
{
    // The number is shown with nine digits and the series with three, each padded with zeros.
    return "Número: " + framework::FormatDisplayNumber("000,000,000", nfe.Ide.nNF) +
           " - Série: " + framework::FormatDisplayNumber("000", nfe.Ide.serie);
}

std::string TributesLine(rtl::Currency vTotTrib, rtl::Currency vNF)
{
    std::string line = "Valor aprox. dos tributos: " + framework::FormatDisplayNumber("0.00", vTotTrib.ToDouble());
    // The share is computed as vTotTrib / vNF * 100, e.g. 12.50 of 100.00 gives 12.5 %; this guard
    // keeps a zero or negative total from dividing.
    if (vNF > rtl::Currency())
        line += "(" + framework::FormatDisplayNumber("0.00", vTotTrib.ToDouble() / vNF.ToDouble() * 100) + "%)";
    return line + "(Fonte: IBPT)";
}

}  // namespace nfe_print
