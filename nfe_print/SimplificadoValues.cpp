#include "nfe_print/SimplificadoValues.h"

#include "framework/Util.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "framework/codes/ProtocolStatus.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/DANFeValues.h"
#include "rtl/Strings.h"

namespace nfe_print {

namespace {

using framework::TzorTipoEmissao;

bool IsContingency(TzorTipoEmissao kind)
{
    return kind == TzorTipoEmissao::teContingencia || kind == TzorTipoEmissao::teFSDA;
}

using framework::TProtocolOutcome;

// How the simplified DANFE prints an answer: the protocol's caption (nullptr:
// the designed one) and the status line (nullptr: the answer's own reason).
struct SimplifiedStatusRow {
    TProtocolOutcome outcome;
    const char* caption;
    const char* statusLine;
};

constexpr SimplifiedStatusRow kSimplifiedStatusRows[] = {
    {TProtocolOutcome::poAuthorised, "Protocolo de Autorização", ""},
    {TProtocolOutcome::poCancelled, "Protocolo de Homologação de Cancelamento", "NF-e CANCELADA"},
    {TProtocolOutcome::poDenied, "Protocolo de Denegação de Uso", "NF-e DENEGADA"},
    {TProtocolOutcome::poOther, nullptr, nullptr},
};

const SimplifiedStatusRow* RowOf(TProtocolOutcome outcome)
{
    for (const SimplifiedStatusRow& row : kSimplifiedStatusRows)
        if (row.outcome == outcome)
            return &row;
    return nullptr;
}

// The answer as the document prints it: a cancellation registered in its file
// cancels it.
TProtocolOutcome OutcomeOf(const nfe::TNFe& nfe)
{
    return nfe.Cancelamento.Registrado() ? TProtocolOutcome::poCancelled
                                         : framework::ProtocolOutcome(nfe.procNFe.cStat);
}

}  // namespace

std::string SimplifiedProtocolCaption(const nfe::TNFe& nfe)
{
    const TzorTipoEmissao kind = nfe.Ide.tpEmis;
    if (kind == TzorTipoEmissao::teNormal || kind == TzorTipoEmissao::teSCAN) {
        const SimplifiedStatusRow* row = RowOf(OutcomeOf(nfe));
        if (row && row->caption)
            return row->caption;
    }
    return "Protocolo de Autorização:";
}

std::string SimplifiedProtocolText(const nfe::TNFe& nfe, const TDANFeFormSettings& settings)
{
    if (!settings.ProtocoloNFe.empty())
        return settings.ProtocoloNFe;
    if (nfe.Cancelamento.Registrado())
        return CancellationProtocol(nfe.Cancelamento);
    return rtl::Trim(nfe.procNFe.nProt + " " + LocaleDateTimeOrEmpty(nfe.procNFe.dhRecbto));
}

std::string SimplifiedAddress(const nfe::TEndereco& a)
{
    std::string text = rtl::Trim(a.xLgr);
    if (!a.nro.empty() && a.nro != "0")
        text += ", " + a.nro;
    if (!a.xCpl.empty())
        text += ", " + a.xCpl;
    if (!a.xBairro.empty())
        text += ", " + a.xBairro;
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
    if (nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao)
        line = "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    if (nfe.procNFe.cStat > 0) {
        const TProtocolOutcome outcome = settings.NFeCancelada ? TProtocolOutcome::poCancelled : OutcomeOf(nfe);
        if (const SimplifiedStatusRow* row = RowOf(outcome); row && outcome != TProtocolOutcome::poAuthorised)
            line = row->statusLine ? row->statusLine : nfe.procNFe.xMotivo;
    }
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
    return "Número: " + framework::FormatDisplayNumber("000,000,000", nfe.Ide.nNF) +
           " - Série: " + framework::FormatDisplayNumber("000", nfe.Ide.serie);
}

std::string TributesLine(rtl::Currency vTotTrib, rtl::Currency vNF)
{
    std::string line = "Valor aprox. dos tributos: " + framework::FormatDisplayNumber("0.00", vTotTrib.ToDouble());
    if (vNF > rtl::Currency())
        line += "(" + framework::FormatDisplayNumber("0.00", vTotTrib.ToDouble() / vNF.ToDouble() * 100) + "%)";
    return line + "(Fonte: IBPT)";
}

}  // namespace nfe_print
