#include "nfe_print/SimplificadoValues.h"

#include "framework/Util.h"
#include "framework/codes/DocumentNumberFormats.h"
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

bool IsCancelledStatus(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

}  // namespace

std::string SimplifiedProtocolCaption(const nfe::TNFe& nfe)
{
    const TzorTipoEmissao kind = nfe.Ide.tpEmis;
    const int cStat = nfe.procNFe.cStat;
    if (kind == TzorTipoEmissao::teNormal || kind == TzorTipoEmissao::teSCAN) {
        if (nfe.Cancelamento.Registrado())
            return "Protocolo de Homologação de Cancelamento";
        if (cStat == 100)
            return "Protocolo de Autorização";
        if (IsCancelledStatus(cStat))
            return "Protocolo de Homologação de Cancelamento";
        if (cStat == 110)
            return "Protocolo de Denegação de Uso";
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
    const int cStat = nfe.procNFe.cStat;
    if (cStat > 0) {
        if (IsCancelledStatus(cStat) || settings.NFeCancelada || nfe.Cancelamento.Registrado())
            line = "NF-e CANCELADA";
        else if (cStat == 110)
            line = "NF-e DENEGADA";
        else if (cStat != 100)
            line = nfe.procNFe.xMotivo;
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
