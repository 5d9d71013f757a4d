// The taxes of an item in the NF-e writer: imposto with the ICMS matrix (by
// CST or by CSOSN), IPI, II, PIS, PISST, COFINS, COFINSST, ISSQN,
// ICMSUFDest, and impostoDevol.
#include <initializer_list>

#include "framework/codes/CodeChecks.h"
#include "framework/codes/IcmsGroupIds.h"
#include "nfe/NFeWriter.h"
#include "nfe/NFeWriterFields.h"
#include "rtl/Convert.h"
#include "rtl/Strings.h"

namespace nfe {

using namespace framework;
using writer::kPct;
using writer::TAmountRow;
using writer::TField;
using K = TXmlValueKind;

namespace {

// Every amount test in this file compares against this one default-constructed Currency.
const rtl::Currency kZero;

// ---- ICMS -------------------------------------------------------------------------

enum class F {
    // The order must match kIcmsFields exactly, because Put indexes that table by
    // static_cast<int>(f). For example, kIcmsFields[2] is CSOSN.
    orig, CST, CSOSN, modBC, pRedBC, vBC, pICMS, vICMSOp, pDif, vICMSDif, vICMS, vICMSDeson, motDesICMS,
    modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, UFST, pBCOp, vBCSTRet, vICMSSTRet, pCredSN,
    vCredICMSSN, vBCSTDest, vICMSSTDest
};

// The ICMS fields, indexed by F.
constexpr TField kIcmsFields[] = {
    {"orig", "N11", K::vkText, 1, 1, 1, "Origem da mercadoria"},
    {"CST", "N12", K::vkText, 2, 2, 1, "Código da situação tributária"},
    {"CSOSN", "N12a", K::vkText, 3, 3, 1, "Código de Situação da Operação – Simples Nacional"},
    {"modBC", "N13", K::vkText, 1, 1, 1, "Modalidade de determinação da BC do ICMS"},
    {"pRedBC", "N14", kPct, 1, 5, 1, "Percentual da Redução de BC"},
    {"vBC", "N15", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pICMS", "N16", kPct, 1, 5, 1, "Alíquota do imposto"},
    {"vICMSOp", "N16a", K::vkDecimal2, 1, 15, 1, "Valor do ICMS"},
    {"pDif", "N16b", kPct, 1, 5, 1, "Alíquota do imposto"},
    {"vICMSDif", "N16c", K::vkDecimal2, 1, 15, 1, "Valor do ICMS"},
    {"vICMS", "N17", K::vkDecimal2, 1, 15, 1, "Valor do ICMS"},
    {"vICMSDeson", "N17a", K::vkDecimal2, 1, 15, 1, "Valor do ICMS Desoneração"},
    {"motDesICMS", "N17b", K::vkText, 1, 2, 1, "Motivo da desoneração do ICMS"},
    {"modBCST", "N18", K::vkText, 1, 1, 1, "Modalidade de determinação da BC do ICMS ST"},
    {"pMVAST", "N19", kPct, 1, 5, 1, "Percentual da margem de valor Adicionado do ICMS ST"},
    {"pRedBCST", "N20", kPct, 1, 5, 1, "Percentual da Redução de BC do ICMS ST"},
    {"vBCST", "N21", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS ST"},
    {"pICMSST", "N22", kPct, 1, 5, 1, "Alíquota do imposto do ICMS ST"},
    {"vICMSST", "N23", K::vkDecimal2, 1, 15, 1, "Valor do ICMS Substituição Tributaria"},
    {"UFST", "N24", K::vkText, 2, 2, 1, "UF para qual é devido o ICMS ST"},
    {"pBCOp", "N25", kPct, 1, 5, 1, "Percentual da BC operação própria"},
    {"vBCSTRet", "N26", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS ST Retido"},
    {"vICMSSTRet", "N27", K::vkDecimal2, 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido"},
    {"pCredSN", "N29", kPct, 1, 5, 1, "Alíquota aplicável de cálculo do crédito (Simples Nacional)."},
    {"vCredICMSSN", "N30", K::vkDecimal2, 1, 15, 1,
     "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"},
    {"vBCSTDest", "N31", K::vkDecimal2, 1, 15, 1, "BC do ICMS ST da UF de destino"},
    {"vICMSSTDest", "N32", K::vkDecimal2, 1, 15, 1, "BC do ICMS ST da UF de destino"},
};

// Maps an ICMS field to its value. Coded members go through their Encode function; amounts and
// rates are passed as they are. An F value outside the switch falls through to an empty value.
TXmlValue IcmsValue(const TICMS& i, F f) {
    switch (f) {
        case F::orig: return EncodeOrigemMercadoria(i.orig);
        case F::CST: return EncodeCSTIcms(i.CST);
        case F::CSOSN: return EncodeCSOSNIcms(i.CSOSN);
        case F::modBC: return EncodeDeterminacaoBaseIcms(i.modBC);
        case F::pRedBC: return i.pRedBC;
        case F::vBC: return i.vBC;
        case F::pICMS: return i.pICMS;
        case F::vICMSOp: return i.vICMSOp;
        case F::pDif: return i.pDif;
        case F::vICMSDif: return i.vICMSDif;
        case F::vICMS: return i.vICMS;
        case F::vICMSDeson: return i.vICMSDeson;
        case F::motDesICMS: return EncodeMotivoDesoneracaoICMS(i.motDesICMS);
        case F::modBCST: return EncodeDeterminacaoBaseIcmsST(i.modBCST);
        case F::pMVAST: return i.pMVAST;
        case F::pRedBCST: return i.pRedBCST;
        case F::vBCST: return i.vBCST;
        case F::pICMSST: return i.pICMSST;
        case F::vICMSST: return i.vICMSST;
        case F::UFST: return i.UFST;
        case F::pBCOp: return i.pBCOp;
        case F::vBCSTRet: return i.vBCSTRet;
        case F::vICMSSTRet: return i.vICMSSTRet;
        case F::pCredSN: return i.pCredSN;
        case F::vCredICMSSN: return i.vCredICMSSN;
        case F::vBCSTDest: return i.vBCSTDest;
        case F::vICMSSTDest: return i.vICMSSTDest;
    }
    return {};
}

// Picks the group name after "ICMS". CSTs 40, 41 and 50 share ICMS40, Part10 and Part90 share
// ICMSPart, Rep41 becomes ICMSST, and any other CST gives an empty suffix.
std::string IcmsGroupSuffix(TzorCSTIcms cst) {
    using C = TzorCSTIcms;
    switch (cst) {
        case C::cst00: return "00";
        case C::cst10: return "10";
        case C::cst20: return "20";
        case C::cst30: return "30";
        case C::cst40:
        case C::cst41:
        case C::cst50: return "40";
        case C::cst51: return "51";
        case C::cst60: return "60";
        case C::cst70: return "70";
        case C::cst80: return "80";
        case C::cst81: return "81";
        case C::cst90: return "90";
        case C::cstPart10:
        case C::cstPart90: return "Part";
        case C::cstRep41: return "ST";
        default: return "";
    }
}

// Writes ICMS fields of one sub-group; an optional field is (opt) in the
// matrix, a two-place percentage keeps two places in every version.
class TIcmsFieldWriter {
public:
    // Holds references to the generator and the ICMS record, so it must not outlive either one.
    TIcmsFieldWriter(TGerador& g, const TICMS& icms, bool v310) : g_(g), icms_(icms), v310_(v310) {}

    // The occurrence defaults to required (1). Optional fields pass 0.
    void Put(F f, int occurrence = 1) const {
        writer::WriteField(g_, kIcmsFields[static_cast<int>(f)], IcmsValue(icms_, f), v310_, occurrence);
    }
    void Put(std::initializer_list<F> fields) const {
        for (F f : fields) Put(f);
    }
    // A percentage with two places and up to 5 digits in every version.
    void PutTwoPlaces(F f, int occurrence) const {
        const TField& spec = kIcmsFields[static_cast<int>(f)];
        // Bypasses writer::WriteField and the version-dependent kPct kind, so the value is always
        // vkDecimal2 with 1 to 5 digits.
        g_.WriteField(K::vkDecimal2, spec.id, spec.tag, 1, 5, occurrence, IcmsValue(icms_, f), spec.description);
    }
    void PutWithId(F f, std::string_view id, int maxSize, int occurrence = 1) const {
        // Works on a copy of the table entry, so the shared table is unchanged. For example,
        // motDesICMS is written under N28 with a maximum size of 1.
        TField spec = kIcmsFields[static_cast<int>(f)];
        spec.id = id;
        spec.maxSize = maxSize;
        writer::WriteField(g_, spec, IcmsValue(icms_, f), v310_, occurrence);
    }
    // vICMSDeson and motDesICMS with the sub-group's IDs.
    void PutDeson(std::string_view desonId, std::string_view motivoId) const {
        PutWithId(F::vICMSDeson, desonId, 15);
        PutWithId(F::motDesICMS, motivoId, 2);
    }
    // The ST block: modBCST, pMVAST (opt), pRedBCST (opt), vBCST, pICMSST, vICMSST.
    void PutST(bool mvaTwoPlaces = false) const {
        // pMVAST and pRedBCST are optional (occurrence 0); the other four ST fields are required.
        Put(F::modBCST);
        if (mvaTwoPlaces) PutTwoPlaces(F::pMVAST, 0);
        else Put(F::pMVAST, 0);
        Put(F::pRedBCST, 0);
        Put({F::vBCST, F::pICMSST, F::vICMSST});
    }

private:
    TGerador& g_;
    const TICMS& icms_;
    bool v310_;
};

// ---- IPI, II, PIS, COFINS ------------------------------------------------------------

constexpr TField kClEnq{"clEnq", "O02", K::vkText, 1, 5, 0, "Classe de enquadramento do IPI para Cigarros e Bebidas"};
constexpr TField kCNPJProd{"CNPJProd", "O03", K::vkText, 14, 14, 0,
                           "CNPJ do produtor da mercadoria, quando diferente do emitente"};
constexpr TField kCSelo{"cSelo", "O04", K::vkText, 1, 60, 0, "Código do selo"};
constexpr TField kQSelo{"qSelo", "O05", K::vkInteger, 1, 12, 0, "Quantidade de selo de controle"};
// Required. WriteIPI stores "999" in the record when it is empty.
constexpr TField kCEnq{"cEnq", "O06", K::vkText, 3, 3, 1, "Código de Enquadramento Legal do IPI"};
constexpr TField kIpiCST{"CST", "O09", K::vkText, 2, 2, 1, "Código da situação tributária"};
constexpr TField kQUnid{"qUnid", "O11", K::vkDecimal4, 1, 16, 1,
                        "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)"};
constexpr TField kVUnid{"vUnid", "O12", K::vkDecimal4, 1, 15, 1, "Valor por Unidade Tributável"};
constexpr TField kIpiVBC{"vBC", "O10", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"};
constexpr TField kPIPI{"pIPI", "O13", kPct, 1, 5, 1, "Alíquota do IPI"};
constexpr TField kVIPI{"vIPI", "O14", K::vkDecimal2, 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"};

// Written in this order by WriteAmounts. AnyAboveZero uses the same rows to decide whether WriteII
// writes the group at all.
constexpr TAmountRow<TII> kII[] = {
    {{"vBC", "P02", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"}, &TII::vBc},
    {{"vDespAdu", "P03", K::vkDecimal2, 1, 15, 1, "Valor das despesas aduaneiras"}, &TII::vDespAdu},
    {{"vII", "P04", K::vkDecimal2, 1, 15, 1, "Valor do Imposto de Importação"}, &TII::vII},
    {{"vIOF", "P04", K::vkDecimal2, 1, 15, 1, "Valor do Imposto sobre operações Financeiras"}, &TII::vIOF},
};

// PIS and COFINS share one scheme; their IDs, tags and texts differ.
struct TContribution {
    std::string_view name;  // "PIS" / "COFINS"
    std::string_view groupId;
    std::string_view letter;  // sub-group IDs: letter + "02".."05"
    // cst is empty ({}) in the ST schemes, which write no situation code.
    TField cst, vBC, rate, qBCProd, vAliqProd, value;
    // The alert text used when rate fields and quantity fields are both filled.
    std::string_view conflict;
};

constexpr TContribution kPis{
    "PIS", "Q01", "Q",
    {"CST", "Q06", K::vkText, 2, 2, 1, "Código da situação tributária"},
    {"vBC", "Q07", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pPIS", "Q08", kPct, 1, 5, 1, "Alíquota do PIS (em percentual)"},
    {"qBCProd", "Q10", K::vkDecimal4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "Q11", K::vkDecimal4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vPIS", "Q09", K::vkDecimal2, 1, 15, 1, "Valor do PIS"},
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

constexpr TContribution kCofins{
    "COFINS", "S01", "S",
    {"CST", "S06", K::vkText, 2, 2, 1, "Código da situação tributária"},
    {"vBC", "S07", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pCOFINS", "S08", kPct, 1, 5, 1, "Alíquota da COFINS (em percentual)"},
    {"qBCProd", "S09", K::vkDecimal4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "S10", K::vkDecimal4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vCOFINS", "S11", K::vkDecimal2, 1, 15, 1, "Valor do COFINS"},
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

// The values of PIS or COFINS as the shared scheme reads them.
struct TContributionValues {
    // Parsed with StrToIntDef, so a non-numeric code becomes 0 and falls into the Outr group.
    std::string cst;  // the two-digit code
    rtl::Currency vBC, rate, value, qBCProd, vAliqProd;
};

constexpr TContribution kPisST{
    "PISST", "R01", "R",
    {},
    {"vBC", "R02", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pPIS", "R03", kPct, 1, 5, 1, "Alíquota do PIS (em percentual)"},
    {"qBCProd", "R04", K::vkDecimal4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "R05", K::vkDecimal4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vPIS", "R06", K::vkDecimal2, 1, 15, 1, "Valor do PIS"},
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

constexpr TContribution kCofinsST{
    "COFINSST", "T01", "T",
    {},
    {"vBC", "T02", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS"},
    {"pCOFINS", "T03", kPct, 1, 5, 1, "Alíquota da COFINS (em percentual)"},
    {"qBCProd", "T04", K::vkDecimal4, 1, 16, 1, "BC da CIDE"},
    {"vAliqProd", "T05", K::vkDecimal4, 1, 15, 1, "Valor da alíquota (em reais)"},
    {"vCOFINS", "T06", K::vkDecimal2, 1, 15, 1, "Valor do COFINS"},
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

// ---- ISSQN and ICMSUFDest ------------------------------------------------------------

constexpr TField kIssVBC{"vBC", "U02", K::vkDecimal2, 1, 15, 1, "Valor da Base de Cálculo do ISSQN"};
constexpr TField kVAliq{"vAliq", "U03", kPct, 1, 5, 1, "Alíquota"};
constexpr TField kVISSQN{"vISSQN", "U04", K::vkDecimal2, 1, 15, 1, "Valor do Imposto sobre Serviço de Qualquer Natureza"};
constexpr TField kIssCMunFG{"cMunFG", "U05", K::vkInteger, 7, 7, 1, "Código do Município FG"};
constexpr TField kCListServ{"cListServ", "U06", K::vkText, 5, 5, 1, "Lista Prestação de Serviços"};
constexpr TField kCSitTrib{"cSitTrib", "U07", K::vkText, 1, 1, 1, "Código de Tributação do ISSQN"};
// Written only in 3.10, after the service list code and cSitTrib.
constexpr TAmountRow<TISSQN> kIssDeductions[] = {
    {{"vDeducao", "U07", K::vkDecimal2, 1, 15, 0, "Valor da Dedução"}, &TISSQN::vDeducao},
    {{"vOutro", "U08", K::vkDecimal2, 1, 15, 0, "Valor Outras Deduções"}, &TISSQN::vOutro},
    {{"vDescIncond", "U09", K::vkDecimal2, 1, 15, 0, "Valor Desconto Incondicionado"}, &TISSQN::vDescIncond},
    {{"vDescCond", "U10", K::vkDecimal2, 1, 15, 0, "Valor Desconto Condicionado"}, &TISSQN::vDescCond},
    {{"vISSRet", "U12", K::vkDecimal2, 1, 15, 0, "Valor Retenção ISS"}, &TISSQN::vISSRet},
};
constexpr TField kIndISS{"indISS", "U13", K::vkText, 1, 1, 1, "Indicador da Exigibilidade do ISS"};
constexpr TField kCServico{"cServico", "U14", K::vkText, 1, 20, 0, "Código do Serviço"};
constexpr TField kIssCMun{"cMun", "U15", K::vkInteger, 1, 7, 0, "Código do Município"};
constexpr TField kIssCPais{"cPais", "U16", K::vkInteger, 1, 4, 0, "Código do País"};
constexpr TField kNProcesso{"nProcesso", "U17", K::vkText, 1, 30, 0, "Número do Processo"};
constexpr TField kIndIncentivo{"indIncentivo", "U18", K::vkText, 1, 1, 1, "Indicador de Incentivo Fiscal"};

constexpr TAmountRow<TICMSUFDest> kICMSUFDest[] = {
    {{"vBCUFDest", "NA03", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS na UF do destinatário"}, &TICMSUFDest::vBCUFDest},
    {{"pFCPUFDest", "NA05", kPct, 1, 5, 1, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"},
     &TICMSUFDest::pFCPUFDest},
    {{"pICMSUFDest", "NA07", kPct, 1, 5, 1, "Alíquota interna da UF do destinatário"}, &TICMSUFDest::pICMSUFDest},
    {{"pICMSInter", "NA09", K::vkDecimal2, 1, 5, 1, "Alíquota interestadual das UF envolvidas"},
     &TICMSUFDest::pICMSInter},
    {{"pICMSInterPart", "NA11", kPct, 1, 5, 1, "Percentual provisório de partilha entre os Estados"},
     &TICMSUFDest::pICMSInterPart},
    {{"vFCPUFDest", "NA13", K::vkDecimal2, 1, 15, 1, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza"},
     &TICMSUFDest::vFCPUFDest},
    {{"vICMSUFDest", "NA15", K::vkDecimal2, 1, 15, 1, "Valor do ICMS de partilha para a UF do destinatário"},
     &TICMSUFDest::vICMSUFDest},
    {{"vICMSUFRemet", "NA17", K::vkDecimal2, 1, 15, 1, "Valor do ICMS de partilha para a UF do remetente"},
     &TICMSUFDest::vICMSUFRemet},
};

}  // namespace

// ---- imposto ---------------------------------------------------------------------------

void TNFeW::WriteImposto(TDetCollectionItem& det) {
    // Writes one item's imposto group. WriteICMS and WriteIPI below may change the item's tax
    // records.
    TImposto& imp = det.Imposto;
    Gerador.WriteGroupTag("imposto", "M01");
    Gerador.WriteField(K::vkDecimal2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor Aproximado Total de Tributos");
    // An item is a service if cSitTrib is set, or if the version is above 3.0 and cListServ is
    // filled. The 1e-9 keeps exactly 3.0 out while admitting 3.10.
    const bool service = imp.ISSQN.cSitTrib != TzorISSQNcSitTrib::ISSQNcSitTribVazio ||
                         (version_ > 3.0 + 1e-9 && !imp.ISSQN.cListServ.empty());
    if (service) {
        // A service item writes IPI only from 3.00 on, and ISSQN takes the place of ICMS and II.
        if (v300_) WriteIPI(imp.IPI);
        WriteISSQN(imp.ISSQN);
    } else {
        WriteICMS(imp.ICMS);
        WriteIPI(imp.IPI);
        WriteII(imp.II, det.Prod);
    }
    WritePIS(imp.PIS);
    WritePISST(imp.PISST);
    WriteCOFINS(imp.COFINS);
    WriteCOFINSST(imp.COFINSST);
    // The interstate partition group appears only when pICMSInterPart is positive.
    if (imp.ICMSUFDest.pICMSInterPart > kZero) WriteICMSUFDest(imp.ICMSUFDest);
    Gerador.WriteGroupTag("/imposto");
}

void TNFeW::WriteICMS(TICMS& icms) {
    using C = TzorCSTIcms;
    using S = TzorCSOSNIcms;
    // Every field of the chosen ICMS sub-group goes through w, which reads from icms. For that
    // reason the CST changes below must come before any field is written.
    const TIcmsFieldWriter w(Gerador, icms, v310_);
    auto above = [](rtl::Currency a) { return a > kZero; };
    Gerador.WriteGroupTag("ICMS", "N01");
    std::string group;
    // The regime chooses the group only where the issuer's CRT is written
    // (2.00 and later): a 1.x document read back has no CRT to choose by.
    if (v200_ && framework::IsSimplesNacional(nfe_.Emit.CRT)) {
        group = "ICMSSN" + GetIcmsSnGroupSuffix(icms.CSOSN);
        Gerador.WriteGroupTag(group, "N" + GetIcmsSnGroupLayoutId(icms.CSOSN));
        w.Put(F::orig);
        // An empty CSOSN is written as the literal text "0" under N12a, not through
        // EncodeCSOSNIcms.
        if (icms.CSOSN == S::csosnVazio) Gerador.WriteField(K::vkText, "N12a", "CSOSN", 3, 3, 1, "0", kIcmsFields[2].description);
        else w.Put(F::CSOSN);
        switch (icms.CSOSN) {
            case S::csosn101: w.Put({F::pCredSN, F::vCredICMSSN}); break;
            case S::csosn201: w.PutST(); w.Put({F::pCredSN, F::vCredICMSSN}); break;
            case S::csosn202:
            case S::csosn203: w.PutST(); break;
            case S::csosn500:
                // CSOSN 500 writes the retained ST pair only when either amount is positive.
                if (above(icms.vBCSTRet) || above(icms.vICMSSTRet)) w.Put({F::vBCSTRet, F::vICMSSTRet});
                break;
            case S::csosn900:
                // CSOSN 900 writes each block (own ICMS, ST, credit) only when one of its amounts
                // is positive, so a 900 item with all zeros has just orig and CSOSN.
                if (above(icms.vBC) || above(icms.vICMS)) {
                    w.Put({F::modBC, F::vBC});
                    w.Put(F::pRedBC, 0);
                    w.Put({F::pICMS, F::vICMS});
                }
                if (above(icms.vBCST) || above(icms.vICMSST)) w.PutST();
                if (above(icms.pCredSN)) w.Put({F::pCredSN, F::vCredICMSSN});
                break;
            default: break;
        }
    } else {
        // CST 41 with any retained or destination ST amount is changed in the record to cstRep41,
        // which writes the ICMSST group.
        if (icms.CST == C::cst41 && (icms.vBCSTRet != kZero || icms.vICMSSTRet != kZero ||
                                     icms.vBCSTDest != kZero || icms.vICMSSTDest != kZero))
            icms.CST = C::cstRep41;
        // A UFST or a non-zero pBCOp turns CST 10 or 90 into its partition form (ICMSPart). This
        // runs after the 41 test, which it cannot affect.
        if (!icms.UFST.empty() || icms.pBCOp != kZero) {
            if (icms.CST == C::cst10) icms.CST = C::cstPart10;
            else if (icms.CST == C::cst90) icms.CST = C::cstPart90;
        }
        group = "ICMS" + IcmsGroupSuffix(icms.CST);
        Gerador.WriteGroupTag(group, "N" + GetIcmsGroupLayoutId(icms.CST));
        w.Put({F::orig, F::CST});
        // The optional own-ICMS and ST blocks shared by CST 90 and Part90. Both callers pass true,
        // so pMVAST keeps two places.
        auto icms90 = [&](bool mvaTwoPlaces) {
            if (above(icms.vBC) || above(icms.vICMS)) {
                w.Put({F::modBC, F::vBC});
                w.Put(F::pRedBC, 0);
                w.Put({F::pICMS, F::vICMS});
            }
            if (above(icms.vBCST) || above(icms.vICMSST)) w.PutST(mvaTwoPlaces);
        };
        // Exemption fields are written only in 3.10 and only for a positive vICMSDeson.
        const bool deson310 = v310_ && above(icms.vICMSDeson);
        switch (icms.CST) {
            case C::cst00: w.Put({F::modBC, F::vBC, F::pICMS, F::vICMS}); break;
            case C::cst10: w.Put({F::modBC, F::vBC, F::pICMS, F::vICMS}); w.PutST(); break;
            case C::cstPart10:
                w.Put({F::modBC, F::vBC});
                // In the partition form of 10, the base reduction is optional and always has two
                // places.
                w.PutTwoPlaces(F::pRedBC, 0);
                w.Put({F::pICMS, F::vICMS});
                w.PutST();
                w.Put({F::pBCOp, F::UFST});
                break;
            case C::cst20:
                w.Put({F::modBC, F::pRedBC, F::vBC, F::pICMS, F::vICMS});
                if (deson310) w.PutDeson("N17a", "N17b");
                break;
            case C::cst30:
                w.PutST();
                if (deson310) w.PutDeson("N23a", "N23b");
                break;
            case C::cst40:
            case C::cst41:
            case C::cst50:
                if (deson310) {
                    w.PutDeson("N13a", "N13b");
                } else {
                    // Without 3.10 exemption data, vICMS is optional. A positive vICMS also writes
                    // motDesICMS under N28 with a size of 1.
                    w.Put(F::vICMS, 0);
                    if (above(icms.vICMS)) w.PutWithId(F::motDesICMS, "N28", 1, 0);
                }
                break;
            case C::cst51: {
                // Every deferral field of CST 51 is optional.
                for (F f : {F::modBC, F::pRedBC, F::vBC, F::pICMS, F::vICMSOp, F::pDif, F::vICMSDif}) w.Put(f, 0);
                // vICMS becomes required when either pICMS or pDif is non-zero.
                w.Put(F::vICMS, icms.pICMS != kZero || icms.pDif != kZero ? 1 : 0);
                break;
            }
            case C::cst60:
                // From 2.00, CST 60 carries the retained ST amounts, and only when positive.
                // Earlier layouts write vBCST and vICMSST instead.
                if (v200_) {
                    if (above(icms.vBCSTRet) || above(icms.vICMSSTRet)) w.Put({F::vBCSTRet, F::vICMSSTRet});
                } else {
                    w.Put({F::vBCST, F::vICMSST});
                }
                break;
            case C::cst70:
                w.Put({F::modBC, F::pRedBC, F::vBC, F::pICMS, F::vICMS});
                w.PutST();
                // Unlike the other CSTs, 70 writes its exemption from 3.00, not only from 3.10.
                if (v300_ && above(icms.vICMSDeson)) w.PutDeson("N23a", "N23b");
                break;
            case C::cst90:
                icms90(true);
                if (deson310) w.PutDeson("N23a", "N23b");
                break;
            case C::cstPart90:
                icms90(true);
                w.Put({F::pBCOp, F::UFST});
                break;
            case C::cstRep41: w.Put({F::vBCSTRet, F::vICMSSTRet, F::vBCSTDest, F::vICMSSTDest}); break;
            default: break;
        }
    }
    Gerador.WriteGroupTag("/" + group);
    Gerador.WriteGroupTag("/ICMS");
}

// IPI is written only for an NF-e.
void TNFeW::WriteIPI(TIPI& ipi) {
    using P = TzorCstIpi;
    if (!IsNFe()) return;
    // CSTs 00, 49, 50 and 99 use IPITrib; every other CST uses IPINT.
    const bool taxed = ipi.CST == P::ipi00 || ipi.CST == P::ipi49 || ipi.CST == P::ipi50 || ipi.CST == P::ipi99;
    // A CST that is not taxed writes nothing unless GerarTagIPIparaNaoTributado is set.
    if (!Opcoes.GerarTagIPIparaNaoTributado && !taxed) return;
    // CST 00 with no enquadramento code and every amount zero counts as unfilled and writes
    // nothing.
    if (ipi.cEnq.empty() && ipi.CST == P::ipi00 && ipi.vBC == kZero && ipi.qUnid == kZero && ipi.vUnid == kZero &&
        ipi.pIPI == kZero && ipi.vIPI == kZero)
        return;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("IPI", "O01");
    field(kClEnq, ipi.clEnq);
    field(kCNPJProd, ipi.CNPJProd);
    field(kCSelo, ipi.cSelo);
    field(kQSelo, ipi.qSelo);
    // Changes the caller's record, so later readers of ipi.cEnq see "999".
    if (ipi.cEnq.empty()) ipi.cEnq = "999";
    field(kCEnq, ipi.cEnq);
    if (!taxed) {
        Gerador.WriteGroupTag("IPINT", "O08");
        field(kIpiCST, EncodeCstIpi(ipi.CST));
        Gerador.WriteGroupTag("/IPINT");
    } else {
        const bool byRate = ipi.pIPI + ipi.vBC > kZero;
        const bool byQuantity = ipi.vUnid + ipi.qUnid > kZero;
        // When both bases are filled, the alert is raised and the quantity base wins (see below).
        // vBC and pIPI are then left out.
        if (byRate && byQuantity)
            Gerador.AddAlert("O07", "IPITrib", "IPI Tributável",
                             "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
        Gerador.WriteGroupTag("IPITrib", "O07");
        field(kIpiCST, EncodeCstIpi(ipi.CST));
        if (byQuantity) {
            field(kQUnid, ipi.qUnid);
            field(kVUnid, ipi.vUnid);
        } else {
            field(kIpiVBC, ipi.vBC);
            field(kPIPI, ipi.pIPI);
        }
        field(kVIPI, ipi.vIPI);
        Gerador.WriteGroupTag("/IPITrib");
    }
    Gerador.WriteGroupTag("/IPI");
}

void TNFeW::WriteII(const TII& ii, const TProd& prod) {
    // II is written when any amount is positive, or when the CFOP starts with "3", even with all
    // amounts zero.
    if (!writer::AnyAboveZero<TII>(kII, ii) && !rtl::StartsWith(prod.CFOP, "3")) return;
    Gerador.WriteGroupTag("II", "P01");
    writer::WriteAmounts<TII>(Gerador, kII, ii, v310_);
    Gerador.WriteGroupTag("/II");
}

namespace {

// PIS or COFINS by the situation code: Aliq (01, 02), Qtde (03), NT (04-09),
// Outr (49-99).
void WriteContribution(TGerador& g, const TContribution& c, const TContributionValues& v, bool nfe, bool v310) {
    auto field = [&](const TField& f, const TXmlValue& value) { writer::WriteField(g, f, value, v310); };
    const int code = rtl::StrToIntDef(v.cst, 0);
    const bool anyValue = v.vBC != kZero || v.rate != kZero || v.value != kZero || v.qBCProd != kZero ||
                          v.vAliqProd != kZero;
    // For NFC-e, a contribution with every value zero is left out unless its code is 04 to 09 or
    // 49. An NF-e always writes it.
    if (!nfe && !anyValue && !((code >= 4 && code <= 9) || code == 49)) return;
    std::string sub;
    std::string subId;
    // The code picks the sub-group: 1 gives PISAliq Q02, 6 gives PISNT Q04, and 49, 99 or an
    // unparsable 0 give PISOutr Q05.
    if (code == 1 || code == 2) sub = "Aliq", subId = "02";
    else if (code == 3) sub = "Qtde", subId = "03";
    else if (code >= 4 && code <= 9) sub = "NT", subId = "04";
    else sub = "Outr", subId = "05";
    const std::string group = std::string(c.name) + sub;
    const std::string groupId = std::string(c.letter) + subId;
    g.WriteGroupTag(std::string(c.name), c.groupId);
    // In Outr, filling both rate fields and quantity fields raises the conflict alert, and the
    // quantity fields win below.
    if (sub == "Outr" && v.rate + v.vBC > kZero && v.vAliqProd + v.qBCProd > kZero)
        g.AddAlert(groupId, group, "Grupo PIS outras operações", c.conflict);
    g.WriteGroupTag(group, groupId);
    field(c.cst, v.cst);
    // Qtde always uses quantity. Outr uses quantity only when qBCProd plus vAliqProd is positive,
    // and otherwise vBC and the rate.
    const bool byQuantity = sub == "Qtde" || (sub == "Outr" && v.vAliqProd + v.qBCProd > kZero);
    // The NT sub-group carries only the CST.
    if (sub != "NT") {
        if (byQuantity) {
            field(c.qBCProd, v.qBCProd);
            field(c.vAliqProd, v.vAliqProd);
        } else {
            field(c.vBC, v.vBC);
            field(c.rate, v.rate);
        }
        field(c.value, v.value);
    }
    g.WriteGroupTag("/" + group);
    g.WriteGroupTag("/" + std::string(c.name));
}

// PISST or COFINSST: one group by rate, one more by quantity, as filled.
void WriteContributionST(TGerador& g, const TContribution& c, std::string_view description,
                         const TContributionValues& v, bool v310) {
    auto field = [&](const TField& f, const TXmlValue& value) { writer::WriteField(g, f, value, v310); };
    // Left out unless some value is positive.
    if (!(v.vBC > kZero || v.rate > kZero || v.qBCProd > kZero || v.vAliqProd > kZero || v.value > kZero)) return;
    const bool byRate = v.rate + v.vBC > kZero;
    const bool byQuantity = v.vAliqProd + v.qBCProd > kZero;
    // With both bases filled, the alert is raised and two groups of the same name are written,
    // each repeating the value.
    if (byRate && byQuantity) g.AddAlert(c.groupId, c.name, description, c.conflict);
    if (byRate) {
        g.WriteGroupTag(std::string(c.name), c.groupId);
        field(c.vBC, v.vBC);
        field(c.rate, v.rate);
        field(c.value, v.value);
        g.WriteGroupTag("/" + std::string(c.name));
    }
    if (byQuantity) {
        g.WriteGroupTag(std::string(c.name), c.groupId);
        field(c.qBCProd, v.qBCProd);
        field(c.vAliqProd, v.vAliqProd);
        field(c.value, v.value);
        g.WriteGroupTag("/" + std::string(c.name));
    }
}

}  // namespace

void TNFeW::WritePIS(const TPIS& pis) {
    // Braced values follow TContributionValues: cst, vBC, rate, value, qBCProd, vAliqProd. Note
    // that the value comes before the quantity pair.
    WriteContribution(Gerador, kPis, {EncodeCstPis(pis.CST), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd},
                      IsNFe(), v310_);
}

void TNFeW::WriteCOFINS(const TCOFINS& cofins) {
    WriteContribution(Gerador, kCofins,
                      {EncodeCstCofins(cofins.CST), cofins.vBC, cofins.pCOFINS, cofins.vCOFINS, cofins.qBCProd,
                       cofins.vAliqProd},
                      IsNFe(), v310_);
}

void TNFeW::WritePISST(const TPISST& st) {
    // The ST groups carry no CST, so cst is empty.
    WriteContributionST(Gerador, kPisST, "Grupo PIS outras operações",
                        {"", st.vBc, st.pPis, st.vPIS, st.qBCProd, st.vAliqProd}, v310_);
}

void TNFeW::WriteCOFINSST(const TCOFINSST& st) {
    WriteContributionST(Gerador, kCofinsST, "Grupo de COFINS Substituição Tributária",
                        {"", st.vBC, st.pCOFINS, st.vCOFINS, st.qBCProd, st.vAliqProd}, v310_);
}

void TNFeW::WriteISSQN(const TISSQN& iss) {
    // ISSQN is written only when some amount is positive, cMunFG is at least 1, or cListServ is
    // filled.
    if (!(iss.vBC > kZero || iss.vAliq > kZero || iss.vISSQN > kZero || iss.cMunFG >= 1 || !iss.cListServ.empty()))
        return;
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    Gerador.WriteGroupTag("ISSQN", "U01");
    field(kIssVBC, iss.vBC);
    field(kVAliq, iss.vAliq);
    field(kVISSQN, iss.vISSQN);
    field(kIssCMunFG, iss.cMunFG);
    if (!IsValidMunicipalityCode(iss.cMunFG)) InvalidContent(kIssCMunFG.id, kIssCMunFG.tag, kIssCMunFG.description);
    TField listServ = kCListServ;
    // Before 3.10, the service list code is 3 to 4 characters; from 3.10 it is 5.
    if (!v310_) listServ.minSize = 3, listServ.maxSize = 4;
    field(listServ, iss.cListServ);
    if (Opcoes.ValidarListaServicos && !iss.cListServ.empty()) {
        // From 3.10, the separator is dropped: "14.01" becomes "14" plus "01", giving 1401 to
        // check. Earlier layouts parse the whole text. A code that cannot be parsed becomes 0.
        const std::string code = v310_ ? rtl::Copy(iss.cListServ, 1, 2) + rtl::Copy(iss.cListServ, 4, 2) : iss.cListServ;
        if (!IsValidServiceListCode(rtl::StrToIntDef(code, 0)))
            InvalidContent(kCListServ.id, kCListServ.tag, kCListServ.description);
    }
    // cSitTrib exists only from 2.00 up to (but not including) 3.00.
    if (v200_ && !v300_) field(kCSitTrib, EncodeISSQNcSitTrib(iss.cSitTrib));
    if (v310_) {
        // The deductions and the 3.10 indicators follow, in that order.
        writer::WriteAmounts<TISSQN>(Gerador, kIssDeductions, iss, v310_);
        field(kIndISS, EncodeIndISS(iss.indISS));
        field(kCServico, iss.cServico);
        field(kIssCMun, iss.cMun);
        field(kIssCPais, iss.cPais);
        field(kNProcesso, iss.nProcesso);
        field(kIndIncentivo, EncodeIndIncentivo(iss.indIncentivo));
    }
    Gerador.WriteGroupTag("/ISSQN");
}

void TNFeW::WriteICMSUFDest(const TICMSUFDest& uf) {
    Gerador.WriteGroupTag("ICMSUFDest", "NA01");
    // Every partition row is written, whatever its value, once WriteImposto has chosen to write
    // the group.
    writer::WriteAmounts<TICMSUFDest>(Gerador, kICMSUFDest, uf, v310_);
    Gerador.WriteGroupTag("/ICMSUFDest");
}

void TNFeW::WriteImpostoDevol(const TDetCollectionItem& det) {
    Gerador.WriteGroupTag("impostoDevol", "U50");
    // The returned percentage and the returned IPI are both written as required, whatever their
    // values.
    Gerador.WriteField(K::vkDecimal2, "U51", "pDevol", 1, 5, 1, det.pDevol, "Percentual da Mercadoria Devolvida");
    Gerador.WriteGroupTag("IPI", "U60");
    Gerador.WriteField(K::vkDecimal2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol, "Valor do IPI Devolvido");
    Gerador.WriteGroupTag("/IPI");
    Gerador.WriteGroupTag("/impostoDevol");
}

}  // namespace nfe
