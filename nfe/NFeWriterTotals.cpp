// The closing groups of the NF-e writer: total, transp, cobr, pag, infAdic,
// exporta, compra and cana, in the order the reader reads them.
#include "framework/Util.h"
#include "framework/codes/CodeChecks.h"
#include "framework/codes/UfCodes.h"
#include "nfe/NFeWriter.h"
#include "nfe/NFeWriterFields.h"
#include "rtl/Strings.h"

namespace nfe {

using namespace framework;
using writer::TAmountRow;
using writer::TField;
using K = TXmlValueKind;

namespace {

// A Currency built with its default constructor, which the amount rows below do not refer to.
const rtl::Currency kZero;

// Every monetary field shares the vkDecimal2 kind and the 1 and 15 bounds, so only the tag, id,
// occurrence flag and description vary between amounts; pICMSRet in retTransp is built by hand
// because it needs 5 instead of 15.
constexpr TField Amount(std::string_view tag, std::string_view id, int occurrence, std::string_view description) {
    return {tag, id, K::vkDecimal2, 1, 15, occurrence, description};
}

// ICMSTot: the rows marked 3.10 are written from layout 3.10 on.
struct TTotalRow {
    // Pairs the field layout with a pointer to the TICMSTot member it reads, so one loop can write
    // every row.
    TAmountRow<TICMSTot> row;
    // True for rows that WriteTotal skips unless v310_ is set.
    bool from310;
};
// Array order is the order the tags are written. Four rows are marked from310, so a document below
// 3.10 gets 15 of the 19 rows and a 3.10 one gets all 19.
constexpr TTotalRow kICMSTot[] = {
    {{Amount("vBC", "W03", 1, "Valor da BC do ICMS"), &TICMSTot::vBC}, false},
    {{Amount("vICMS", "W04", 1, "Valor do ICMS"), &TICMSTot::vICMS}, false},
    {{Amount("vICMSDeson", "W04a", 1, "Valor do ICMS Desoneração"), &TICMSTot::vICMSDeson}, true},
    {{Amount("vFCPUFDest", "W04c", 1, "Valor do ICMS"), &TICMSTot::vFCPUFDest}, true},
    {{Amount("vICMSUFDest", "W04e", 0, "Valor do ICMS"), &TICMSTot::vICMSUFDest}, true},
    {{Amount("vICMSUFRemet", "W04g", 0, "Valor do ICMS"), &TICMSTot::vICMSUFRemet}, true},
    {{Amount("vBCST", "W05", 1, "Valor da BC do ICMS ST"), &TICMSTot::vBCST}, false},
    {{Amount("vST", "W06", 1, "Valor TOTAL Icms substituição Tributária"), &TICMSTot::vST}, false},
    {{Amount("vProd", "W07", 1, "Valor Total Bruto dos Produtos ou Serviços"), &TICMSTot::vProd}, false},
    {{Amount("vFrete", "W08", 1, "Valor Total do Frete"), &TICMSTot::vFrete}, false},
    {{Amount("vSeg", "W09", 1, "Valor Total do Seguro"), &TICMSTot::vSeg}, false},
    {{Amount("vDesc", "W10", 1, "Valor do desconto"), &TICMSTot::vDesc}, false},
    {{Amount("vII", "W11", 1, "Valor do Imposto de Importação"), &TICMSTot::vII}, false},
    {{Amount("vIPI", "W12", 1, "Valor do Imposto sobre Produtos Industrializados"), &TICMSTot::vIPI}, false},
    {{Amount("vPIS", "W13", 1, "Valor do PIS"), &TICMSTot::vPIS}, false},
    {{Amount("vCOFINS", "W14", 1, "Valor do COFINS"), &TICMSTot::vCOFINS}, false},
    {{Amount("vOutro", "W15", 1, "Outras Despesas Acessórias"), &TICMSTot::vOutro}, false},
    {{Amount("vNF", "W16", 1, "Valor Total do DF-e"), &TICMSTot::vNF}, false},
    {{Amount("vTotTrib", "W16a", 0, "Valor Aproximado Total de Tributos"), &TICMSTot::vTotTrib}, false},
};

// These five amounts both decide whether ISSQNtot is written at all and are written first inside
// it.
constexpr TAmountRow<TISSQNtot> kISSQNtotValues[] = {
    {Amount("vServ", "W18", 0, "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"),
     &TISSQNtot::vServ},
    {Amount("vBC", "W19", 0, "Valor da BC do ICMS"), &TISSQNtot::vBC},
    {Amount("vISS", "W20", 0, "Valor do Imposto sobre Serviço"), &TISSQNtot::vISS},
    {Amount("vPIS", "W21", 0, "Valor do PIS"), &TISSQNtot::vPIS},
    {Amount("vCOFINS", "W22", 0, "Valor do COFINS"), &TISSQNtot::vCOFINS},
};
// Written only for layout 3.10 and never consulted by the presence test, so an ISSQNtot whose only
// non-zero values are deductions is not written.
constexpr TAmountRow<TISSQNtot> kISSQNtotDeductions[] = {
    {Amount("vDeducao", "W22b", 0, "Valor da Dedução"), &TISSQNtot::vDeducao},
    {Amount("vOutro", "W22c", 0, "Valor Outras Deduções"), &TISSQNtot::vOutro},
    {Amount("vDescIncond", "W22d", 0, "Valor Desconto Incondicionado"), &TISSQNtot::vDescIncond},
    {Amount("vDescCond", "W22e", 0, "Valor Desconto Condicionado"), &TISSQNtot::vDescCond},
    {Amount("vISSRet", "W22f", 0, "Valor Retenção ISS"), &TISSQNtot::vISSRet},
};
// Written only for layout 3.10, after the five value rows and before the deductions.
constexpr TField kDCompet{"dCompet", "W22a", K::vkDate, 10, 10, 1, "Data da Prestação do Serviço"};
// Written only when the regime is not RTISSNenhum.
constexpr TField kCRegTrib{"cRegTrib", "W22g", K::vkText, 1, 1, 0, "Código do Regime Especial de Tributação"};

// Used both as the presence test for retTrib and as its full contents.
constexpr TAmountRow<TretTrib> kRetTrib[] = {
    {Amount("vRetPIS", "W24", 0, "Valor Retido do PIS"), &TretTrib::vRetPIS},
    {Amount("vRetCOFINS", "W25", 0, "Valor Retido do COFINS"), &TretTrib::vRetCOFINS},
    {Amount("vRetCSLL", "W26", 0, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"), &TretTrib::vRetCSLL},
    {Amount("vBCIRRF", "W27", 0, "Base de Cálculo do IRRF"), &TretTrib::vBCIRRF},
    {Amount("vIRRF", "W28", 0, "Valor do Imposto de Renda Retido na Fonte"), &TretTrib::vIRRF},
    {Amount("vBCRetPrev", "W29", 0, "Base de Cálculo da Retenção da Previdência Social"), &TretTrib::vBCRetPrev},
    {Amount("vRetPrev", "W30", 0, "Valor da Retenção da Previdência Social"), &TretTrib::vRetPrev},
};

// transp.
constexpr TField kModFrete{"modFrete", "X02", K::vkText, 1, 1, 1, "Modalidade do Frete"};
// The transporta fields sit between kModFrete and retTransp; CNPJ/CPF has no entry here because
// WriteCnpjCpfField writes it.
constexpr TField kTranspXNome{"xNome", "X06", K::vkText, 1, 60, 0, "Razão Social ou Nome"};
// Receives either the literal ISENTO or the digits extracted from the registration, never the raw
// punctuated text.
constexpr TField kTranspIE{"IE", "X07", K::vkText, 2, 14, 0, "Inscrição Estadual"};
constexpr TField kXEnder{"xEnder", "X08", K::vkText, 1, 60, 0, "Endereço Completo"};
constexpr TField kTranspXMun{"xMun", "X09", K::vkText, 1, 60, 0, "Nome do Município"};
// Written through the uf lambda, so the value is checked as a UF abbreviation after it is written.
constexpr TField kTranspUF{"UF", "X10", K::vkText, 1, 2, 0, "Sigla da UF"};
// Decides, together with CFOP and cMunFG, whether retTransp is written; the rows are written in
// this order.
constexpr TAmountRow<TretTransp> kRetTranspValues[] = {
    {Amount("vServ", "X12", 1, "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"),
     &TretTransp::vServ},
    {Amount("vBCRet", "X13", 1, "BC da Retenção do ICMS"), &TretTransp::vBCRet},
    {{"pICMSRet", "X14", K::vkDecimal2, 1, 5, 1, "Alíquota da Retenção"}, &TretTransp::pICMSRet},
    {Amount("vICMSRet", "X15", 1, "Valor do ICMS Retido"), &TretTransp::vICMSRet},
};
// vkDigits is fed from ExtractDigits, so a CFOP typed as "5.352" is written as "5352".
constexpr TField kRetCFOP{"CFOP", "X16", K::vkDigits, 4, 4, 1, "CFOP"};
// The municipality is held as an integer and turned into text with IntToStr before being written
// against this 7-to-7 text field.
constexpr TField kRetCMunFG{"cMunFG", "X17", K::vkText, 7, 7, 1, "Código do Município FG"};

// A vehicle or a trailer: plate, UF, RNTC.
struct TVehicleFields {
    // Read by the vehicle lambda in WriteTransp: placa, then UF (validated), then RNTC.
    TField placa, UF, RNTC;
};
// Same shape as kReboque; only the ids differ (X19 to X21 here, X23 to X25 there).
constexpr TVehicleFields kVeicTransp{
    {"placa", "X19", K::vkText, 6, 7, 1, "Placa do Veículo"},
    {"UF", "X20", K::vkText, 2, 2, 1, "Sigla da UF"},
    {"RNTC", "X21", K::vkText, 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)"},
};
constexpr TVehicleFields kReboque{
    {"placa", "X23", K::vkText, 6, 7, 1, "Placa do Veículo"},
    {"UF", "X24", K::vkText, 2, 2, 1, "Sigla da UF"},
    {"RNTC", "X25", K::vkText, 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)"},
};
// vagao and balsa are written after the trailers without their own group.
constexpr TField kVagao{"vagao", "X25a", K::vkText, 1, 20, 0, "Identificação do vagão"};
constexpr TField kBalsa{"balsa", "X25b", K::vkText, 1, 20, 0, "Identificação da balsa"};
// qVol opens every vol group; each vol is written whatever its contents.
constexpr TField kQVol{"qVol", "X27", K::vkInteger, 1, 15, 1, "Quantidade de volumes transportados"};
constexpr TField kEsp{"esp", "X28", K::vkText, 1, 60, 0, "Espécie dos volumes transportados"};
constexpr TField kMarca{"marca", "X29", K::vkText, 1, 60, 0, "Marca dos volumes transportados"};
constexpr TField kNVol{"nVol", "X30", K::vkText, 1, 60, 0, "Numeração dos volumes transportados"};
constexpr TField kPesoL{"pesoL", "X31", K::vkDecimal3, 1, 15, 0, "Peso Líquido (em kg)"};
constexpr TField kPesoB{"pesoB", "X32", K::vkDecimal3, 1, 15, 0, "Peso Bruto (em kg)"};
// One nLacre per lacres group, repeated for every seal of the volume.
constexpr TField kNLacre{"nLacre", "X34", K::vkText, 1, 60, 1, "Número dos Lacres"};

// cobr.
constexpr TField kNFat{"nFat", "Y03", K::vkText, 1, 60, 0, "Número da fatura"};
// Along with a non-blank nFat, any amount here makes the fat group appear.
constexpr TAmountRow<TFat> kFatValues[] = {
    {Amount("vOrig", "Y04", 0, "Valor Original da Fatura"), &TFat::vOrig},
    {Amount("vDesc", "Y05", 0, "Valor do desconto"), &TFat::vDesc},
    {Amount("vLiq", "Y06", 0, "Valor Líquido da Fatura"), &TFat::vLiq},
};
// nDup, dVenc and vDup are written for each duplicata in that order; dVenc goes through
// TXmlValue::FromDateTime.
constexpr TField kNDup{"nDup", "Y08", K::vkText, 1, 60, 0, "Número da duplicata"};
constexpr TField kDVenc{"dVenc", "Y09", K::vkDate, 10, 10, 0, "Data de vencimento"};
// Only field in the dup group built with Amount, so it shares the 1 to 15 decimal bounds.
constexpr TField kVDup = Amount("vDup", "Y10", 1, "Valor da duplicata");

// pag.
constexpr TField kTPag{"tPag", "YA02", K::vkText, 2, 2, 1, "Forma de Pagamento"};
// Each pag writes tPag then vPag before the optional card group.
constexpr TField kVPag = Amount("vPag", "YA03", 1, "Valor do Pagamento");
// tpIntegra opens card; CNPJ, tBand and cAut follow only when the CNPJ text is non-empty.
constexpr TField kTpIntegra{"tpIntegra", "YA04a", K::vkText, 1, 1, 0, "Tipo de Integração para pagamento"};
constexpr TField kCardCNPJ{"CNPJ", "YA05", K::vkText, 14, 14, 0, "CNPJ(MF)"};
constexpr TField kTBand{"tBand", "YA06", K::vkText, 2, 2, 0, "Bandeira da Operadora de Cartão"};
constexpr TField kCAut{"cAut", "YA07", K::vkText, 1, 20, 0, "Número da Autorização"};

// infAdic.
constexpr TField kInfAdFisco{"infAdFisco", "Z02", K::vkText, 1, 2000, 0, "Informações adicionais de interesse do Fisco"};
// infAdFisco and infCpl are written before the observation groups.
constexpr TField kInfCpl{"infCpl", "Z03", K::vkText, 1, 5000, 0, "Informações complementares de interesse do contribuinte"};
// nProc and indProc are written once per procRef.
constexpr TField kNProc{"nProc", "Z11", K::vkText, 1, 60, 1, "Identificador do processo ou ato concessório"};
constexpr TField kIndProc{"indProc", "Z12", K::vkText, 1, 1, 1, "Indicador da origem do processo"};

// An observation group: obsCont or obsFisco.
struct TObservationFields {
    // group and groupId feed both the opening tag and the occurrence alert; campoId tags the
    // xCampo alerts and textoId the xTexto field.
    std::string_view group, groupId, description, campoId, textoId;
    // When true the xCampo attribute is written trimmed; when false it is written as stored. The
    // length and empty checks always use the trimmed text.
    bool trimCampo;
};
// Observations of the taxpayer keep xCampo untrimmed in the attribute.
constexpr TObservationFields kObsCont{"obsCont", "Z04", "Observações de interesse do contribuite", "ZO5", "Z06", false};
// Fiscal observations write xCampo trimmed.
constexpr TObservationFields kObsFisco{"obsFisco", "Z07", "Observações de interesse do fisco", "ZO8", "Z09", true};

// exporta and compra.
constexpr TField kUFEmbarq{"UFEmbarq", "ZA02", K::vkText, 2, 2, 1, "Sigla da UF onde ocorrerá o embarque dos produtos"};
// kUFEmbarq and kXLocEmbarq serve layouts before 3.10.
constexpr TField kXLocEmbarq{"xLocEmbarq", "ZA03", K::vkText, 1, 60, 1, "Local onde ocorrerá o embarque dos produtos"};
// Shares the ZA02 id with kUFEmbarq; WriteExporta picks one set or the other by layout, never
// both.
constexpr TField kUFSaidaPais{"UFSaidaPais", "ZA02", K::vkText, 2, 2, 1, "Sigla da UF onde ocorrerá o embarque dos produtos"};
constexpr TField kXLocExporta{"xLocExporta", "ZA03", K::vkText, 1, 60, 1, "Local onde ocorrerá o embarque dos produtos"};
// Written only in the 3.10 branch and not part of its presence test.
constexpr TField kXLocDespacho{"xLocDespacho", "ZA04", K::vkText, 1, 60, 0, "Local de Despacho"};
// The three compra fields are tested together as one concatenated string.
constexpr TField kXNEmp{"xNEmp", "ZB02", K::vkText, 1, 22, 0, "Nota de Empenho"};
constexpr TField kCompraXPed{"xPed", "ZB03", K::vkText, 1, 60, 0, "Pedido"};
// Last of the compra fields.
constexpr TField kXCont{"xCont", "ZB04", K::vkText, 1, 60, 0, "Contrato"};

// cana.
constexpr TField kSafra{"safra", "ZC02", K::vkText, 4, 9, 0, "Identificação da safra"};
// safra and ref open cana and, with the two collections, decide whether it is written.
constexpr TField kRef{"ref", "ZC03", K::vkText, 4, 9, 0, "Mês e ano de referência"};
// qtde has a minimum of 11 where the three monthly totals allow 1.
constexpr TField kQtde{"qtde", "ZC06", K::vkDecimal10, 11, 21, 1, "Quantidade"};
// The monthly totals follow all forDia groups and precede the deductions.
constexpr TField kQTotMes{"qTotMes", "ZC07", K::vkDecimal10, 1, 21, 1, "Quantidade Total do Mês"};
constexpr TField kQTotAnt{"qTotAnt", "ZC08", K::vkDecimal10, 1, 21, 1, "Quantidade Total Anterior"};
// Last of the three totals written between forDia and deduc.
constexpr TField kQTotGer{"qTotGer", "ZC09", K::vkDecimal10, 1, 21, 1, "Quantidade Total Geral"};
// xDed and vDed are written once per deduc.
constexpr TField kXDed{"xDed", "ZC11", K::vkText, 1, 60, 1, "Descrição da Dedução"};
// Built with Amount, so vDed shares the 1 to 15 decimal bounds.
constexpr TField kVDed = Amount("vDed", "ZC12", 1, "Valor da Dedução");
// Written after every deduc, closing the cana group; they play no part in its presence test.
constexpr TAmountRow<TCana> kCanaTotals[] = {
    {Amount("vFor", "ZC13", 1, "Valor dos Fornecimentos"), &TCana::vFor},
    {Amount("vTotDed", "ZC14", 1, "Valor Total da Dedução"), &TCana::vTotDed},
    {Amount("vLiqFor", "ZC15", 1, "Valor Líquido dos Fornecimentos"), &TCana::vLiqFor},
};

// Whitespace-only text counts as blank, so "   " suppresses a group just like an empty string.
bool Blank(const std::string& text) { return rtl::Trim(text).empty(); }

}  // namespace

// total and ICMSTot are always written; ISSQNtot and retTrib appear only when one of their amounts
// is above zero.
void TNFeW::WriteTotal() {
    // Reference into the NF-e model; nothing is copied.
    const TTotal& total = nfe_.Total;
    Gerador.WriteGroupTag("total", "W01");
    Gerador.WriteGroupTag("ICMSTot", "W02");
    // Pre-3.10 rows are always written; rows marked from310 only when v310_ is set.
    for (const TTotalRow& r : kICMSTot)
        if (!r.from310 || v310_) writer::WriteField(Gerador, r.row.field, total.ICMSTot.*(r.row.member), v310_);
    Gerador.WriteGroupTag("/ICMSTot");

    // The deductions, dCompet and cRegTrib do not affect whether this group appears.
    const TISSQNtot& iss = total.ISSQNtot;
    // Example: all five value rows at zero means no ISSQNtot tag, even if vDeducao is 10.00.
    if (writer::AnyAboveZero<TISSQNtot>(kISSQNtotValues, iss)) {
        Gerador.WriteGroupTag("ISSQNtot", "W17");
        writer::WriteAmounts<TISSQNtot>(Gerador, kISSQNtotValues, iss, v310_);
        if (v310_) {
            // dCompet is written whenever the group is open under 3.10, whatever its value.
            writer::WriteField(Gerador, kDCompet, TXmlValue::FromDateTime(iss.dCompet), v310_);
            writer::WriteAmounts<TISSQNtot>(Gerador, kISSQNtotDeductions, iss, v310_);
            // RTISSNenhum means no regime, so cRegTrib is left out instead of encoded.
            if (iss.cRegTrib != TzorRegTribISSQN::RTISSNenhum)
                writer::WriteField(Gerador, kCRegTrib, EncodeRegTribISSQN(iss.cRegTrib), v310_);
        }
        Gerador.WriteGroupTag("/ISSQNtot");
    }
    // Same rule as ISSQNtot: any retention above zero writes the whole group, including the zero
    // rows.
    if (writer::AnyAboveZero<TretTrib>(kRetTrib, total.retTrib)) {
        Gerador.WriteGroupTag("retTrib", "W23");
        writer::WriteAmounts<TretTrib>(Gerador, kRetTrib, total.retTrib, v310_);
        Gerador.WriteGroupTag("/retTrib");
    }
    Gerador.WriteGroupTag("/total");
}

// The lambdas keep v310_ and Gerador in one place; uf writes the value first and reports invalid
// content afterwards, so a bad UF still appears in the output.
void TNFeW::WriteTransp() {
    const TTransp& t = nfe_.Transp;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    // Used for the carrier UF and the vehicle UFs.
    auto uf = [&](const TField& f, const std::string& value) {
        field(f, value);
        if (!IsValidUfAbbreviation(value)) InvalidContent(f.id, f.tag, f.description);
    };
    // Writes one veicTransp or reboque group, opening and closing with the given tag.
    auto vehicle = [&](std::string_view group, std::string_view id, const TVehicleFields& f, const std::string& placa,
                       const std::string& ufValue, const std::string& rntc) {
        Gerador.WriteGroupTag(std::string(group), id);
        field(f.placa, placa);
        uf(f.UF, ufValue);
        field(f.RNTC, rntc);
        Gerador.WriteGroupTag("/" + std::string(group));
    };
    // transp and modFrete are always written; every subgroup below depends on its own data.
    Gerador.WriteGroupTag("transp", "X01");
    field(kModFrete, EncodeModalidadeFrete(t.modFrete));

    const TTransporta& c = t.Transporta;
    // Any one of the six carrier fields being non-blank opens transporta; the other fields are
    // then written even when blank.
    if (!Blank(c.CNPJCPF) || !Blank(c.xNome) || !Blank(c.IE) || !Blank(c.xEnder) || !Blank(c.xMun) || !Blank(c.UF)) {
        Gerador.WriteGroupTag("transporta", "X03");
        // CNPJ/CPF is written only when present; blank skips it rather than writing an empty tag.
        if (!Blank(c.CNPJCPF)) Gerador.WriteCnpjCpfField("X04", "X05", c.CNPJCPF, true, true);
        field(kTranspXNome, c.xNome);
        // ISENTO is compared after trimming but written as stored, untrimmed.
        if (rtl::Trim(c.IE) == "ISENTO") {
            field(kTranspIE, c.IE);
        } else {
            // Example: "12.345.678-9" is written as "123456789"; the digit form is also what gets
            // validated.
            const std::string ie = ExtractDigits(c.IE);
            field(kTranspIE, ie);
            // Validated only when the option is on and digits remain, and always against the
            // carrier's UF, even if that UF is blank.
            if (Opcoes.ValidarInscricoes && !ie.empty() && !IsValidStateRegistration(ie, c.UF))
                InvalidContent(kTranspIE.id, kTranspIE.tag, kTranspIE.description);
        }
        field(kXEnder, c.xEnder);
        field(kTranspXMun, c.xMun);
        // A blank UF is neither written nor validated.
        if (!Blank(c.UF)) uf(kTranspUF, c.UF);
        Gerador.WriteGroupTag("/transporta");
    }

    const TretTransp& r = t.retTransp;
    // Opens on any amount above zero, a non-blank CFOP or a positive municipality code.
    if (writer::AnyAboveZero<TretTransp>(kRetTranspValues, r) || !Blank(r.CFOP) || r.cMunFG > 0) {
        Gerador.WriteGroupTag("retTransp", "X11");
        writer::WriteAmounts<TretTransp>(Gerador, kRetTranspValues, r, v310_);
        field(kRetCFOP, ExtractDigits(r.CFOP));
        field(kRetCMunFG, rtl::IntToStr(r.cMunFG));
        // The municipality code is checked whenever retTransp is written, including when only the
        // amounts opened it.
        if (!IsValidMunicipalityCode(r.cMunFG)) InvalidContent(kRetCMunFG.id, kRetCMunFG.tag, kRetCMunFG.description);
        Gerador.WriteGroupTag("/retTransp");
    }

    const TveicTransp& v = t.veicTransp;
    // Any non-blank plate, UF or RNTC writes the vehicle group with all three fields.
    if (!Blank(v.placa) || !Blank(v.UF) || !Blank(v.RNTC)) vehicle("veicTransp", "X18", kVeicTransp, v.placa, v.UF, v.RNTC);
    // The count is checked against 5 before writing, but every trailer in the collection is still
    // written.
    OccurrenceAlert("X22", "reboque", "Reboque", t.Reboque.Count(), 5);
    for (int i = 0; i < t.Reboque.Count(); ++i)
        vehicle("reboque", "X22", kReboque, t.Reboque[i].placa, t.Reboque[i].UF, t.Reboque[i].RNTC);
    // vagao and balsa are written unconditionally, with no presence test.
    field(kVagao, t.vagao);
    field(kBalsa, t.balsa);

    // Each volume becomes its own vol group, and each of its seals its own lacres group inside it.
    for (int i = 0; i < t.Vol.Count(); ++i) {
        const TVolCollectionItem& vol = t.Vol[i];
        Gerador.WriteGroupTag("vol", "X26");
        field(kQVol, vol.qVol);
        field(kEsp, vol.esp);
        field(kMarca, vol.marca);
        field(kNVol, vol.nVol);
        field(kPesoL, vol.pesoL);
        field(kPesoB, vol.pesoB);
        for (int j = 0; j < vol.Lacres.Count(); ++j) {
            Gerador.WriteGroupTag("lacres", "X33");
            field(kNLacre, vol.Lacres[j].nLacre);
            Gerador.WriteGroupTag("/lacres");
        }
        Gerador.WriteGroupTag("/vol");
    }
    Gerador.WriteGroupTag("/transp");
}

// cobr is skipped entirely when there is no invoice and no duplicata; otherwise fat appears only
// when it has data and every dup is written.
void TNFeW::WriteCobr() {
    const TCobr& cobr = nfe_.Cobr;
    // The invoice counts as present on a non-blank number or any amount above zero.
    const bool fat = !Blank(cobr.Fat.nFat) || writer::AnyAboveZero<TFat>(kFatValues, cobr.Fat);
    if (!fat && cobr.Dup.Count() == 0) return;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("cobr", "Y01");
    if (fat) {
        Gerador.WriteGroupTag("fat", "Y02");
        field(kNFat, cobr.Fat.nFat);
        writer::WriteAmounts<TFat>(Gerador, kFatValues, cobr.Fat, v310_);
        Gerador.WriteGroupTag("/fat");
    }
    // Each duplicata is written in collection order.
    for (int i = 0; i < cobr.Dup.Count(); ++i) {
        const TDupCollectionItem& dup = cobr.Dup[i];
        Gerador.WriteGroupTag("dup", "Y07");
        field(kNDup, dup.nDup);
        field(kDVenc, TXmlValue::FromDateTime(dup.dVenc));
        field(kVDup, dup.vDup);
        Gerador.WriteGroupTag("/dup");
    }
    // Raised after the groups are written, so more than 120 duplicatas are still all output.
    OccurrenceAlert("Y07", "dup", "Numero do item", cobr.Dup.Count(), 120);
    Gerador.WriteGroupTag("/cobr");
}

// Each payment becomes its own pag group with no enclosing tag; the count alert against 100
// follows the loop.
void TNFeW::WritePag() {
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    const TpagCollection& list = nfe_.pag;
    for (int i = 0; i < list.Count(); ++i) {
        const TpagCollectionItem& pag = list[i];
        Gerador.WriteGroupTag("pag", "YA01");
        field(kTPag, EncodeFormaPagamento(pag.tPag));
        field(kVPag, pag.vPag);
        // Only credit and debit card payments can carry a card group.
        const bool card = pag.tPag == TzorFormaPagamento::fpCartaoCredito || pag.tPag == TzorFormaPagamento::fpCartaoDebito;
        // The CNPJ test uses empty, not Blank, so a CNPJ of spaces still counts as present.
        if (card && (!pag.CNPJ.empty() || pag.tpIntegra != TtpIntegra::tiNaoInformado)) {
            Gerador.WriteGroupTag("card", "YA04");
            field(kTpIntegra, EncodeTpIntegra(pag.tpIntegra));
            if (!pag.CNPJ.empty()) {
                field(kCardCNPJ, pag.CNPJ);
                field(kTBand, EncodeBandeiraCartao(pag.tBand));
                field(kCAut, pag.cAut);
            }
            Gerador.WriteGroupTag("/card");
        }
        Gerador.WriteGroupTag("/pag");
    }
    // The alert carries an empty description, unlike the other occurrence alerts.
    OccurrenceAlert("YA01", "pag", "", list.Count(), 100);
}

namespace {

// obsCont or obsFisco: the occurrence alert first, then each observation.
template <class Collection>
void WriteObservations(TGerador& g, const TObservationFields& f, const Collection& list, bool v310,
                       void (*occurrenceAlert)(TGerador&, const TObservationFields&, int)) {
    // The alert is raised before any group is written, and the observations are all written
    // regardless.
    occurrenceAlert(g, f, list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const auto& obs = list[i];
        // Example: " peso " is written as " peso " for obsCont and "peso" for obsFisco.
        const std::string campo = f.trimCampo ? rtl::Trim(obs.xCampo) : obs.xCampo;
        // The attribute is markup written by hand: its value is escaped.
        g.WriteGroupTag(std::string(f.group) + " xCampo=\"" + EscapeAttribute(campo) + "\"", f.groupId);
        // Recomputed here so both groups check the trimmed length, even when the attribute holds
        // the untrimmed text.
        const std::string trimmed = rtl::Trim(obs.xCampo);
        // Over 20 characters and empty are mutually exclusive; the tag is written in either case,
        // with an alert added.
        if (trimmed.size() > 20)
            g.AddAlert(f.campoId, "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
        else if (trimmed.empty())
            g.AddAlert(f.campoId, "xCampo", "Identificação do Campo", "Nenhum valor informado");
        // The xTexto layout is the same for both groups; only the id comes from the observation
        // entry.
        writer::WriteField(g, {"xTexto", f.textoId, K::vkText, 1, 60, 1, "Conteúdo do Campo"}, obs.xTexto, v310);
        g.WriteGroupTag("/" + std::string(f.group));
    }
}

// More than 10 observations of one kind adds a single alert, worded with the group's own tag and
// description.
void ObservationLimit(TGerador& g, const TObservationFields& f, int count) {
    if (count > 10)
        g.AddAlert(f.groupId, f.group, f.description, "Número de ocorrências maior que o máximo permitido - Máximo 10");
}

}  // namespace

// Skipped when every part is blank or empty; otherwise both text fields, both observation lists
// and every procRef are written in that order.
void TNFeW::WriteInfAdic() {
    const TInfAdic& inf = nfe_.InfAdic;
    if (Blank(inf.infAdFisco) && Blank(inf.infCpl) && inf.obsCont.Count() == 0 && inf.obsFisco.Count() == 0 &&
        inf.procRef.Count() == 0)
        return;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("infAdic", "Z01");
    field(kInfAdFisco, inf.infAdFisco);
    field(kInfCpl, inf.infCpl);
    WriteObservations(Gerador, kObsCont, inf.obsCont, v310_, ObservationLimit);
    WriteObservations(Gerador, kObsFisco, inf.obsFisco, v310_, ObservationLimit);
    // Each procRef writes nProc, then indProc encoded from its enum.
    for (int i = 0; i < inf.procRef.Count(); ++i) {
        Gerador.WriteGroupTag("procRef", "Z10");
        field(kNProc, inf.procRef[i].nProc);
        field(kIndProc, EncodeIndicadorProcesso(inf.procRef[i].indProc));
        Gerador.WriteGroupTag("/procRef");
    }
    Gerador.WriteGroupTag("/infAdic");
}

// The layout picks the field set: before 3.10, UFEmbarq and xLocEmbarq; from 3.10, UFSaidaPais,
// xLocExporta and xLocDespacho.
void TNFeW::WriteExporta() {
    const TExporta& ex = nfe_.exporta;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    auto uf = [&](const TField& f, const std::string& value) {
        field(f, value);
        if (!IsValidUfAbbreviation(value)) InvalidContent(f.id, f.tag, f.description);
    };
    if (!v310_) {
        // Blank on the joined string is true only when both parts are blank, so either one alone
        // opens the group.
        if (Blank(ex.UFembarq + ex.xLocEmbarq)) return;
        Gerador.WriteGroupTag("exporta", "ZA01");
        uf(kUFEmbarq, ex.UFembarq);
        field(kXLocEmbarq, ex.xLocEmbarq);
    } else {
        // xLocDespacho is not in this test, so a despacho place with no UF or location writes no
        // exporta.
        if (Blank(ex.UFSaidaPais + ex.xLocExporta)) return;
        Gerador.WriteGroupTag("exporta", "ZA01");
        uf(kUFSaidaPais, ex.UFSaidaPais);
        field(kXLocExporta, ex.xLocExporta);
        field(kXLocDespacho, ex.xLocDespacho);
    }
    Gerador.WriteGroupTag("/exporta");
}

// Any non-blank of xNEmp, xPed or xCont writes all three.
void TNFeW::WriteCompra() {
    const TCompra& c = nfe_.compra;
    // Concatenating before Blank tests all three at once.
    if (Blank(c.xNEmp + c.xPed + c.xCont)) return;
    Gerador.WriteGroupTag("compra", "ZB01");
    writer::WriteField(Gerador, kXNEmp, c.xNEmp, v310_);
    writer::WriteField(Gerador, kCompraXPed, c.xPed, v310_);
    writer::WriteField(Gerador, kXCont, c.xCont, v310_);
    Gerador.WriteGroupTag("/compra");
}

// forDia groups come first, then the monthly totals, then deductions, then the closing amounts.
void TNFeW::WriteCana() {
    const TCana& cana = nfe_.cana;
    // Only safra, ref and the two collections decide presence; non-zero totals alone write
    // nothing.
    if (Blank(cana.safra) && Blank(cana.ref) && cana.fordia.Count() == 0 && cana.deduc.Count() == 0) return;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("cana", "ZC01");
    field(kSafra, cana.safra);
    field(kRef, cana.ref);
    // The day count is checked against 31 before writing, and every day is still written.
    OccurrenceAlert("ZC04", "forDia", "Grupo de Fornecimento diário de cana", cana.fordia.Count(), 31);
    for (int i = 0; i < cana.fordia.Count(); ++i) {
        // The day is an integer turned into text, so the attribute needs no escaping, unlike
        // xCampo.
        Gerador.WriteGroupTag("forDia dia=\"" + rtl::IntToStr(cana.fordia[i].dia) + "\"", "ZC04");
        field(kQtde, cana.fordia[i].qtde);
        Gerador.WriteGroupTag("/forDia");
    }
    field(kQTotMes, cana.qTotMes);
    field(kQTotAnt, cana.qTotAnt);
    field(kQTotGer, cana.qTotGer);
    // Deductions are checked against a maximum of 10 before being written.
    OccurrenceAlert("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", cana.deduc.Count(), 10);
    for (int i = 0; i < cana.deduc.Count(); ++i) {
        Gerador.WriteGroupTag("deduc", "ZC10");
        field(kXDed, cana.deduc[i].xDed);
        field(kVDed, cana.deduc[i].vDed);
        Gerador.WriteGroupTag("/deduc");
    }
    // vFor, vTotDed and vLiqFor close the group in table order.
    writer::WriteAmounts<TCana>(Gerador, kCanaTotals, cana, v310_);
    Gerador.WriteGroupTag("/cana");
}

}  // namespace nfe
