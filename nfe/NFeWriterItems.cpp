// The items of the NF-e writer: det, prod and the product's specific groups
// (NVE, DI with adi, detExport, veicProd, med, arma, comb), in the order the
// reader reads them.
#include "framework/Util.h"
#include "framework/codes/AccessKey.h"
#include "framework/codes/DFeUtil.h"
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

// Stands in for xProd on the first item of an NFC-e issued in the homologation environment;
// WriteProd decides when it applies.
constexpr std::string_view kHomologationProduct = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// prod.
constexpr TField kCProd{"cProd", "I02", K::vkText, 1, 60, 1, "Código do produto ou serviço"};
// Minimum 0 with occurrence 1 means the cEAN tag is always written, even when the code is empty;
// cEANTrib follows the same rule.
constexpr TField kCEAN{"cEAN", "I03", K::vkText, 0, 14, 1, "Código de Barra do Item"};
constexpr TField kXProd{"xProd", "I04", K::vkText, 1, 120, 1, "Descrição do Produto ou Serviço"};
// The occurrence given here is not the one used: WriteProd passes 1 when v200_ is set and 0
// otherwise.
constexpr TField kNCM{"NCM", "I05", K::vkText, 2, 8, 1, "Código NCM"};
// Written once for each NVE entry of the product; the number of entries is checked against 8 only
// after all of them are written.
constexpr TField kNVE{"NVE", "I05a", K::vkText, 6, 6, 0, "Nomenclatura de Valor Aduaneiro e Estatística"};
// WriteProd passes this field the product's CEST through ExtractDigits, not the raw model value.
constexpr TField kCEST{"CEST", "I05w", K::vkText, 7, 7, 0, "Código Identificador da Substitução Tributária"};
constexpr TField kEXTIPI{"EXTIPI", "I06", K::vkText, 2, 3, 0, "EX_TIPI"};
// vkDigits with sizes 4..4; WriteProd passes the model's CFOP through ExtractDigits before writing
// it.
constexpr TField kCFOP{"CFOP", "I08", K::vkDigits, 4, 4, 1, "CFOP"};
constexpr TField kUCom{"uCom", "I09", K::vkText, 1, 6, 1, "Unidade Comercial"};
constexpr TField kQCom{"qCom", "I10", K::vkDecimal4, 0, 15, 1, "Quantidade Comercial"};
// vkDecimal10 applies only when v200_ is set; otherwise WriteProd builds a copy with the same tag,
// id and sizes but kind vkDecimal4, and does the same for vUnTrib.
constexpr TField kVUnCom{"vUnCom", "I10a", K::vkDecimal10, 0, 21, 1, "Valor Unitário de Comercialização"};
constexpr TField kVProd{"vProd", "I11", K::vkDecimal2, 0, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"};
constexpr TField kCEANTrib{"cEANTrib", "I12", K::vkText, 0, 14, 1, "Código de Barra do Item Tributação"};
constexpr TField kUTrib{"uTrib", "I13", K::vkText, 1, 6, 1, "Unidade Tributável"};
constexpr TField kQTrib{"qTrib", "I14", K::vkDecimal4, 0, 15, 1, "Quantidade Tributável"};
constexpr TField kVUnTrib{"vUnTrib", "I14a", K::vkDecimal10, 0, 21, 1, "Valor unitário de Tributação"};
// Written in this row order by WriteAmounts, right after vUnTrib. Every row has occurrence 0, so
// each charge is optional.
constexpr TAmountRow<TProd> kProdCharges[] = {
    {{"vFrete", "I15", K::vkDecimal2, 0, 15, 0, "Valor Total do Frete"}, &TProd::vFrete},
    {{"vSeg", "I16", K::vkDecimal2, 0, 15, 0, "Valor Total do Seguro"}, &TProd::vSeg},
    {{"vDesc", "I17", K::vkDecimal2, 0, 15, 0, "Valor do desconto"}, &TProd::vDesc},
    {{"vOutro", "I17a", K::vkDecimal2, 0, 15, 0, "Outras Despesas Acessórias"}, &TProd::vOutro},
};
// Written only when v200_ is set, from the model's IndTot passed through EncodeIndicadorTotal.
constexpr TField kIndTot{"indTot", "I17b", K::vkText, 1, 1, 1, "Indicador de soma no total da NFe"};
constexpr TField kXPed{"xPed", "I30", K::vkText, 1, 15, 0, "Pedido"};
// Receives ExtractDigits of the model's nItemPed, so the 6..6 size applies to that result.
constexpr TField kNItemPed{"nItemPed", "I31", K::vkText, 6, 6, 0, "Item do Pedido de Compra da DI – adição"};
constexpr TField kNFCI{"nFCI", "I70", K::vkText, 36, 36, 0, "Número de Controle da FCI"};
// Written last inside prod, after comb. A non-blank value is also checked with
// IsValidRecopiNumber.
constexpr TField kNRECOPI{"nRECOPI", "L109", K::vkText, 20, 20, 0, "Número do RECOPI"};

// DI and adi.
constexpr TField kNDI{"nDI", "I19", K::vkText, 1, 12, 1, "Numero do Documento de Importação DI/DSI/DA"};
// Dates reach TGerador through TXmlValue::FromDateTime; dDesemb, dFab and dVal are passed the same
// way.
constexpr TField kDDI{"dDI", "I20", K::vkDate, 10, 10, 1, "Data de registro da DI/DSI/DA"};
constexpr TField kXLocDesemb{"xLocDesemb", "I21", K::vkText, 1, 60, 1, "Local de Desembaraço"};
constexpr TField kUFDesemb{"UFDesemb", "I22", K::vkText, 2, 2, 1, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro"};
constexpr TField kDDesemb{"dDesemb", "I23", K::vkDate, 10, 10, 1, "Data do Desembaraço Aduaneiro"};
// This field and the four after it are written only when v300_ is set.
constexpr TField kTpViaTransp{"tpViaTransp", "I23a", K::vkText, 2, 2, 1, "Via de Transporte Internacional"};
// Occurrence 0 here, but WriteDI raises it to 1 when tpViaTransp is tvMaritima.
constexpr TField kVAFRMM{"vAFRMM", "I23b", K::vkDecimal2, 0, 15, 0, "Valor da AFRMM"};
constexpr TField kTpIntermedio{"tpIntermedio", "I23c", K::vkText, 1, 1, 1, "Forma de Importação"};
constexpr TField kDICNPJ{"CNPJ", "I23d", K::vkText, 14, 14, 0, "CNPJ(MF)"};
constexpr TField kUFTerceiro{"UFTerceiro", "I23e", K::vkText, 2, 2, 0, "Sigla da UF"};
constexpr TField kCExportador{"cExportador", "I24", K::vkText, 1, 60, 1, "Código do exportador"};
// nAdicao and nSeqAdic are integers of 1 to 3 digits, and both are required in each adi.
constexpr TField kNAdicao{"nAdicao", "I26", K::vkInteger, 1, 3, 1, "Numero da Adição"};
constexpr TField kNSeqAdic{"nSeqAdic", "I27", K::vkInteger, 1, 3, 1, "Numero seqüencial do item dentro da adição"};
constexpr TField kCFabricante{"cFabricante", "I28", K::vkText, 1, 60, 1, "Fabricante"};
constexpr TField kVDescDI{"vDescDI", "I29", K::vkDecimal2, 0, 15, 0, "Valor do desconto do item da DI – adição"};
// Shares the tag nDraw with kExportNDraw but carries the id I29a, so an alert names the group it
// came from.
constexpr TField kAdiNDraw{"nDraw", "I29a", K::vkText, 9, 11, 0, "Número do Drawback"};

// detExport.
constexpr TField kExportNDraw{"nDraw", "I51", K::vkText, 9, 11, 0, "Número do Drawback"};
// Required only inside exportInd, which WriteDetExport writes only when nRE or chNFe is non-empty.
constexpr TField kNRE{"nRE", "I53", K::vkText, 12, 12, 1, "Número do Registro de Exportação"};
// 44 digits. WriteDetExport writes ExtractDigits of the key but checks the raw key with
// IsValidAccessKey.
constexpr TField kExportChNFe{"chNFe", "I54", K::vkDigits, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
constexpr TField kQExport{"qExport", "I55", K::vkDecimal4, 0, 15, 1, "Qtde Exportada"};

// veicProd: every field required; the text fields of minimum 0 are written
// empty when empty.
enum class TVeicValue {
    // Each enumerator selects one member of TveicProd in VeicValue.
    tpOp, chassi, cCor, xCor, pot, cilin, pesoL, pesoB, nSerie, tpComb, nMotor, CMT, dist, anoMod, anoFab,
    tpPint, tpVeic, espVeic, VIN, condVeic, cMod, cCorDENATRAN, lota, tpRest
};
// One row of kVeicProd: the field to write, the model value to read for it, and whether the row
// exists before layout 2.00.
struct TVeicRow {
    TField field;
    TVeicValue value;
    // Rows with this flag are skipped by WriteVeicProd when v200_ is not set.
    bool from200;  // only from layout 2.00 on
};
// The row order here is the order the veicProd elements are written. Before 2.00, cilin and CMT go
// out under other tags and the last three rows are left out.
constexpr TVeicRow kVeicProd[] = {
    {{"tpOp", "J02", K::vkText, 1, 1, 1, "Tipo da operação"}, TVeicValue::tpOp, false},
    {{"chassi", "J03", K::vkText, 17, 17, 1, "Número do chassi"}, TVeicValue::chassi, false},
    {{"cCor", "J04", K::vkText, 4, 4, 1, "Cor do Veículo"}, TVeicValue::cCor, false},
    {{"xCor", "J05", K::vkText, 1, 40, 1, "Descrição da Cor"}, TVeicValue::xCor, false},
    {{"pot", "J06", K::vkText, 4, 4, 1, "Potência Motor"}, TVeicValue::pot, false},
    {{"cilin", "J07", K::vkText, 4, 4, 1, "Cilindradas"}, TVeicValue::cilin, false},
    {{"pesoL", "J08", K::vkText, 0, 9, 1, "Peso Líquido (em kg)"}, TVeicValue::pesoL, false},
    {{"pesoB", "J09", K::vkText, 0, 9, 1, "Peso Bruto (em kg)"}, TVeicValue::pesoB, false},
    {{"nSerie", "J10", K::vkText, 0, 9, 1, "Número de série"}, TVeicValue::nSerie, false},
    {{"tpComb", "J11", K::vkText, 2, 2, 1, "Tipo de combustível"}, TVeicValue::tpComb, false},
    {{"nMotor", "J12", K::vkText, 0, 21, 1, "Número de Motor"}, TVeicValue::nMotor, false},
    {{"CMT", "J13", K::vkText, 9, 9, 1, "Capacidade Máxima de Tração"}, TVeicValue::CMT, false},
    {{"dist", "J14", K::vkText, 0, 4, 1, "Distância entre os eixos"}, TVeicValue::dist, false},
    {{"anoMod", "J16", K::vkInteger, 0, 4, 1, "Ano do Modelo de Fabricação"}, TVeicValue::anoMod, false},
    {{"anoFab", "J17", K::vkInteger, 0, 4, 1, "Ano de Fabricação"}, TVeicValue::anoFab, false},
    {{"tpPint", "J18", K::vkText, 0, 1, 1, "Tipo de Pintura"}, TVeicValue::tpPint, false},
    {{"tpVeic", "J19", K::vkInteger, 0, 2, 1, "Tipo de Veículo"}, TVeicValue::tpVeic, false},
    {{"espVeic", "J20", K::vkInteger, 0, 1, 1, "Espécie de veículo"}, TVeicValue::espVeic, false},
    {{"VIN", "J21", K::vkText, 0, 1, 1, "Condição do VIN"}, TVeicValue::VIN, false},
    {{"condVeic", "J22", K::vkText, 0, 1, 1, "Condições do Veículo"}, TVeicValue::condVeic, false},
    {{"cMod", "J23", K::vkText, 0, 6, 1, "Modelo do Veículo"}, TVeicValue::cMod, false},
    {{"cCorDENATRAN", "J24", K::vkText, 0, 2, 1, "Código da Cor DENATRAN"}, TVeicValue::cCorDENATRAN, true},
    {{"lota", "J25", K::vkInteger, 1, 3, 1, "Indicador de lotação"}, TVeicValue::lota, true},
    {{"tpRest", "J26", K::vkInteger, 1, 1, 1, "Restrição"}, TVeicValue::tpRest, true},
};

// Maps a selector to its member of the vehicle. tpOp and condVeic go through their Encode
// functions; every other member is passed to TGerador as it is.
TXmlValue VeicValue(const TveicProd& v, TVeicValue which) {
    switch (which) {
        case TVeicValue::tpOp: return EncodeTipoOperacao(v.tpOP);
        case TVeicValue::chassi: return v.chassi;
        case TVeicValue::cCor: return v.cCor;
        case TVeicValue::xCor: return v.xCor;
        case TVeicValue::pot: return v.pot;
        case TVeicValue::cilin: return v.Cilin;
        case TVeicValue::pesoL: return v.pesoL;
        case TVeicValue::pesoB: return v.pesoB;
        case TVeicValue::nSerie: return v.nSerie;
        case TVeicValue::tpComb: return v.tpComb;
        case TVeicValue::nMotor: return v.nMotor;
        case TVeicValue::CMT: return v.CMT;
        case TVeicValue::dist: return v.dist;
        case TVeicValue::anoMod: return v.anoMod;
        case TVeicValue::anoFab: return v.anoFab;
        case TVeicValue::tpPint: return v.tpPint;
        case TVeicValue::tpVeic: return v.tpVeic;
        case TVeicValue::espVeic: return v.espVeic;
        case TVeicValue::VIN: return v.VIN;
        case TVeicValue::condVeic: return EncodeCondicaoVeiculo(v.condVeic);
        case TVeicValue::cMod: return v.cMod;
        case TVeicValue::cCorDENATRAN: return v.cCorDENATRAN;
        case TVeicValue::lota: return v.lota;
        case TVeicValue::tpRest: return v.tpRest;
    }
    // The switch covers all 24 enumerators, so an empty value comes back only for a selector
    // outside the enum.
    return {};
}

// med and arma.
constexpr TField kNLote{"nLote", "K02", K::vkText, 1, 20, 1, "Número do Lote do medicamento"};
// Three decimal places; the other amounts of med use their own kinds from this table.
constexpr TField kQLote{"qLote", "K03", K::vkDecimal3, 0, 11, 1, "Quantidade de produto no Lote do medicamento"};
constexpr TField kDFab{"dFab", "K04", K::vkDate, 10, 10, 1, "Data de fabricação"};
constexpr TField kDVal{"dVal", "K05", K::vkDate, 10, 10, 1, "Data de validade"};
constexpr TField kVPMC{"vPMC", "K06", K::vkDecimal2, 0, 15, 1, "Preço Máximo ao Consumidor"};
// WriteArma passes this field the arma's tpArma through EncodeTipoArma.
constexpr TField kTpArma{"tpArma", "L02", K::vkText, 1, 1, 1, "Indicador do tipo de arma de fogo"};
constexpr TField kArmaNSerie{"nSerie", "L03", K::vkText, 1, 15, 1, "Número de série"};
constexpr TField kNCano{"nCano", "L04", K::vkText, 1, 15, 1, "Numero de série do cano"};
constexpr TField kDescr{"descr", "L05", K::vkText, 1, 256, 1, "Descrição completa"};

// comb.
constexpr TField kCProdANP{"cProdANP", "L102", K::vkInteger, 9, 9, 1, "Código do produto ANP"};
constexpr TField kPMixGN{"pMixGN", "L102a", K::vkDecimal4, 0, 6, 0, "Percentual de Gás Natural"};
// Written only when CODIF is non-blank after trimming, even though its occurrence is 1.
constexpr TField kCODIF{"CODIF", "L103", K::vkDigits, 0, 21, 1, "Código de autorização / registro do CODIF"};
// Written only when qTemp differs from zero, even though its occurrence is 1.
constexpr TField kQTemp{"qTemp", "L104", K::vkDecimal4, 1, 16, 1,
                        "Quantidade de combustível faturada à temperatura ambiente."};
// Written by the ufCons step of WriteComb, which raises an invalid-content alert under the tag
// "UFcons".
constexpr TField kUFCons{"UFCons", "L120", K::vkText, 2, 2, 1, "Sigla da UF de consumo"};
// The CIDE group is written only when at least one of these three amounts is above zero.
constexpr TAmountRow<TCIDE> kCIDE[] = {
    {{"qBCProd", "L106", K::vkDecimal4, 1, 16, 1, "BC da CIDE"}, &TCIDE::qBCProd},
    {{"vAliqProd", "L107", K::vkDecimal4, 1, 15, 1, "Valor da alíquota (em reais)"}, &TCIDE::vAliqProd},
    {{"vCIDE", "L108", K::vkDecimal2, 1, 15, 1, "Valor da CIDE"}, &TCIDE::vCIDE},
};
// These amounts decide, together with kICMSInter and kICMSCons, which branch of WriteComb runs
// when v200_ is not set.
constexpr TAmountRow<TICMSComb> kICMSComb[] = {
    {{"vBCICMS", "L110", K::vkDecimal2, 1, 15, 1, "BC do ICMS"}, &TICMSComb::vBCICMS},
    {{"vICMS", "L111", K::vkDecimal2, 1, 15, 1, "Valor do ICMS"}, &TICMSComb::vICMS},
    {{"vBCICMSST", "L112", K::vkDecimal2, 1, 15, 1, "BC do ICMS ST retido"}, &TICMSComb::vBCICMSST},
    {{"vICMSST", "L113", K::vkDecimal2, 1, 15, 1, "Valor do ICMS Substituição Tributaria"}, &TICMSComb::vICMSST},
};
// Written as ICMSInter only when one of its two amounts is above zero.
constexpr TAmountRow<TICMSInter> kICMSInter[] = {
    {{"vBCICMSSTDest", "L115", K::vkDecimal2, 1, 15, 1, "BC do ICMS ST da UF de destino"}, &TICMSInter::vBCICMSSTDest},
    {{"vICMSSTDest", "L116", K::vkDecimal2, 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Destino"},
     &TICMSInter::vICMSSTDest},
};
// Written inside ICMSCons, before that group's UFcons.
constexpr TAmountRow<TICMSCons> kICMSCons[] = {
    {{"vBCICMSSTCons", "L118", K::vkDecimal2, 1, 15, 1, "Valor do ICMS ST da UF de consumo"}, &TICMSCons::vBCICMSSTCons},
    {{"vICMSSTCons", "L119", K::vkDecimal2, 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Consumo"},
     &TICMSCons::vICMSSTCons},
};
// The encerrante group is written only when nBico is above 0.
constexpr TField kNBico{"nBico", "LA12", K::vkInteger, 1, 3, 1, "Número de identificação do bico"};
// The only optional field of encerrante.
constexpr TField kNBomba{"nBomba", "LA13", K::vkInteger, 1, 3, 0, "Número de identificação da bomba"};
constexpr TField kNTanque{"nTanque", "LA14", K::vkInteger, 1, 3, 1, "Número de identificação do tanque"};
constexpr TField kVEncIni{"vEncIni", "LA15", K::vkDecimal3, 1, 15, 1, "Valor do Encerrante no início do abastecimento"};
constexpr TField kVEncFin{"vEncFin", "LA16", K::vkDecimal3, 1, 15, 1, "Valor do Encerrante no final do abastecimento"};

// A default Currency, used as the zero that pDevol and qTemp are compared against.
const rtl::Currency kZero;

}  // namespace

// Writes each item in model order. The nItem attribute comes from Prod.nItem, not from the loop
// index, so the numbering in the XML follows the model.
void TNFeW::WriteDet() {
    TDetCollection& items = nfe_.Det;
    for (int i = 0; i < items.Count(); ++i) {
        TDetCollectionItem& det = items[i];
        // The nItem attribute is built into the tag text handed to WriteGroupTag.
        Gerador.WriteGroupTag("det nItem=\"" + rtl::IntToStr(det.Prod.nItem) + "\"", "H01");
        WriteProd(det);
        WriteImposto(det);
        // impostoDevol is written only for a pDevol above zero; zero or less leaves the group out.
        if (det.pDevol > kZero) WriteImpostoDevol(det);
        Gerador.WriteField(K::vkText, "V01", "infAdProd", 1, 500, 0, det.infAdProd, "Informações adicionais do Produto");
        Gerador.WriteGroupTag("/det");
    }
    // The count is checked only after every item is written, so a note with 991 items still
    // carries all 991 det groups, plus the alert.
    OccurrenceAlert("H02", "nItem", "Numero do item", items.Count(), 990);
}

void TNFeW::WriteProd(const TDetCollectionItem& det) {
    const TProd& prod = det.Prod;
    // Binds Gerador and v310_. An occurrence of -1 keeps the table's own occurrence.
    auto field = [this](const TField& f, const TXmlValue& value, int occurrence = -1) {
        writer::WriteField(Gerador, f, value, v310_, occurrence);
    };
    Gerador.WriteGroupTag("prod", "I01");
    field(kCProd, prod.cProd);
    field(kCEAN, prod.cEAN);
    // All three conditions must hold. For an NFC-e in homologation with items 1 and 2, item 1 gets
    // the fixed text and item 2 keeps its own xProd; an NF-e is never changed.
    const bool homologationNFCe =
        IsNFCe() && nfe_.Ide.tpAmb == TzorTipoAmbiente::taHomologacao && prod.nItem == 1;
    field(kXProd, homologationNFCe ? std::string(kHomologationProduct) : prod.xProd);
    // NCM is required (1) when v200_ is set, optional (0) before.
    field(kNCM, prod.NCM, v200_ ? 1 : 0);
    for (int i = 0; i < prod.NVE.Count(); ++i) field(kNVE, prod.NVE[i].NVE);
    // Checked after the loop, so a ninth NVE is still written, along with the alert.
    OccurrenceAlert("I05a", "NVE", "Numero do item", prod.NVE.Count(), 8);
    field(kCEST, ExtractDigits(prod.CEST));
    field(kEXTIPI, prod.EXTIPI);
    field(kCFOP, ExtractDigits(prod.CFOP));
    field(kUCom, prod.uCom);
    field(kQCom, prod.qCom);
    // A copy is built rather than editing the table, so the constexpr kVUnCom stays valid for the
    // next item.
    const TField unitKind = v200_ ? kVUnCom : TField{kVUnCom.tag, kVUnCom.id, K::vkDecimal4, 0, 21, 1, kVUnCom.description};
    field(unitKind, prod.vUnCom);
    field(kVProd, prod.vProd);
    field(kCEANTrib, prod.cEANTrib);
    field(kUTrib, prod.uTrib);
    field(kQTrib, prod.qTrib);
    const TField tribKind = v200_ ? kVUnTrib : TField{kVUnTrib.tag, kVUnTrib.id, K::vkDecimal4, 0, 21, 1, kVUnTrib.description};
    field(tribKind, prod.vUnTrib);
    // The optional charges vFrete, vSeg, vDesc and vOutro sit between vUnTrib and indTot.
    writer::WriteAmounts<TProd>(Gerador, kProdCharges, prod, v310_);
    if (v200_) field(kIndTot, EncodeIndicadorTotal(prod.IndTot));
    // DI and detExport come before xPed, matching the order the reader expects.
    WriteDI(prod);
    WriteDetExport(prod);
    field(kXPed, prod.xPed);
    field(kNItemPed, ExtractDigits(prod.nItemPed));
    field(kNFCI, prod.nFCI);
    // veicProd is written only for a chassi that is non-blank after trimming; the other vehicle
    // members do not count.
    if (!rtl::Trim(prod.veicProd.chassi).empty()) WriteVeicProd(prod.veicProd);
    WriteMed(prod);
    WriteArma(prod);
    if (prod.comb.cProdANP > 0) WriteComb(prod.comb);
    field(kNRECOPI, prod.nRECOPI);
    // The value has already been written, so an invalid RECOPI number still appears in the XML,
    // with an alert added.
    if (!rtl::Trim(prod.nRECOPI).empty() && !IsValidRecopiNumber(prod.nRECOPI))
        InvalidContent(kNRECOPI.id, kNRECOPI.tag, kNRECOPI.description);
    Gerador.WriteGroupTag("/prod");
}

// Writes each import declaration with its additions, then checks the DI count against 100.
void TNFeW::WriteDI(const TProd& prod) {
    auto field = [this](const TField& f, const TXmlValue& value, int occurrence = -1) {
        writer::WriteField(Gerador, f, value, v310_, occurrence);
    };
    for (int i = 0; i < prod.DI.Count(); ++i) {
        const TDICollectionItem& di = prod.DI[i];
        Gerador.WriteGroupTag("DI", "I18");
        field(kNDI, di.nDi);
        // The number is accepted when either check passes; an alert is raised only when both fail.
        if (!IsValidImportNumberByYear(di.nDi) && !IsValidImportNumberWithCheckDigit(di.nDi))
            InvalidContent(kNDI.id, kNDI.tag, kNDI.description);
        field(kDDI, TXmlValue::FromDateTime(di.dDi));
        field(kXLocDesemb, di.xLocDesemb);
        field(kUFDesemb, di.UFDesemb);
        // Checked even when UFDesemb is empty, because the field is required.
        if (!IsValidUfAbbreviation(di.UFDesemb)) InvalidContent(kUFDesemb.id, kUFDesemb.tag, kUFDesemb.description);
        field(kDDesemb, TXmlValue::FromDateTime(di.dDesemb));
        if (v300_) {
            field(kTpViaTransp, EncodeTipoViaTransp(di.tpViaTransp));
            // Example: tpViaTransp tvMaritima gives occurrence 1, so vAFRMM is required; any other
            // route gives occurrence 0.
            field(kVAFRMM, di.vAFRMM, di.tpViaTransp == TzorTipoViaTransp::tvMaritima ? 1 : 0);
            field(kTpIntermedio, EncodeTipoIntermedio(di.tpIntermedio));
            field(kDICNPJ, di.CNPJ);
            field(kUFTerceiro, di.UFTerceiro);
            // Unlike UFDesemb, UFTerceiro is checked only when non-empty, since it is optional.
            if (!di.UFTerceiro.empty() && !IsValidUfAbbreviation(di.UFTerceiro))
                InvalidContent(kUFTerceiro.id, kUFTerceiro.tag, kUFTerceiro.description);
        }
        field(kCExportador, di.cExportador);
        for (int j = 0; j < di.adi.Count(); ++j) {
            const TAdiCollectionItem& adi = di.adi[j];
            Gerador.WriteGroupTag("adi", "I25");
            field(kNAdicao, adi.nAdicao);
            field(kNSeqAdic, adi.nSeqAdi);
            field(kCFabricante, adi.cFabricante);
            field(kVDescDI, adi.vDescDI);
            field(kAdiNDraw, adi.nDraw);
            // The drawback number is checked only when it is non-blank after trimming.
            if (!rtl::Trim(adi.nDraw).empty() && !IsValidDrawbackNumber(adi.nDraw))
                InvalidContent(kAdiNDraw.id, kAdiNDraw.tag, kAdiNDraw.description);
            Gerador.WriteGroupTag("/adi");
        }
        // The adi count is checked per DI, each against 100, before the DI group closes.
        OccurrenceAlert("I25", "adi", "Numero do item", di.adi.Count(), 100);
        Gerador.WriteGroupTag("/DI");
    }
    OccurrenceAlert("I18", "DI", "Numero do item", prod.DI.Count(), 100);
}

// Writes each detExport entry, with its exportInd group when there is data for it, then checks the
// count against 500.
void TNFeW::WriteDetExport(const TProd& prod) {
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    for (int i = 0; i < prod.detExport.Count(); ++i) {
        const TdetExportCollectionItem& ex = prod.detExport[i];
        Gerador.WriteGroupTag("detExport", "I50");
        field(kExportNDraw, ex.nDraw);
        if (!rtl::Trim(ex.nDraw).empty() && !IsValidDrawbackNumber(ex.nDraw))
            InvalidContent(kExportNDraw.id, kExportNDraw.tag, kExportNDraw.description);
        // Tests emptiness without trimming, and qExport alone never opens exportInd.
        if (!ex.nRE.empty() || !ex.chNFe.empty()) {
            Gerador.WriteGroupTag("exportInd", "I52");
            field(kNRE, ex.nRE);
            // Checked whenever exportInd is written, so a chNFe with an empty nRE still raises an
            // nRE alert.
            if (!IsValidExportRegistryNumber(ex.nRE)) InvalidContent(kNRE.id, kNRE.tag, kNRE.description);
            field(kExportChNFe, ExtractDigits(ex.chNFe));
            if (!IsValidAccessKey(ex.chNFe))
                InvalidContent(kExportChNFe.id, kExportChNFe.tag, kExportChNFe.description);
            field(kQExport, ex.qExport);
            Gerador.WriteGroupTag("/exportInd");
        }
        Gerador.WriteGroupTag("/detExport");
    }
    // The limit of 500 is checked after all entries are written.
    OccurrenceAlert("I50", "detExport", "Numero do item", prod.detExport.Count(), 500);
}

// Writes the vehicle from kVeicProd, one element per row, with the row skipped or renamed
// according to v200_.
void TNFeW::WriteVeicProd(const TveicProd& veic) {
    Gerador.WriteGroupTag("veicProd", "J01");
    for (const TVeicRow& row : kVeicProd) {
        // Before 2.00, cCorDENATRAN, lota and tpRest are left out entirely.
        if (row.from200 && !v200_) continue;
        TField f = row.field;
        // f is a local copy, so renaming the tag to CM3 here, or to CMKG below, leaves the table
        // untouched.
        if (!v200_ && row.value == TVeicValue::cilin) f.tag = "CM3";
        if (!v200_ && row.value == TVeicValue::CMT) f.tag = "CMKG";
        writer::WriteField(Gerador, f, VeicValue(veic, row.value), v310_);
    }
    Gerador.WriteGroupTag("/veicProd");
}

// One med group per entry; the count is checked against 500 after all are written.
void TNFeW::WriteMed(const TProd& prod) {
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    for (int i = 0; i < prod.med.Count(); ++i) {
        const TmedCollectionItem& med = prod.med[i];
        Gerador.WriteGroupTag("med", "K01");
        field(kNLote, med.nLote);
        field(kQLote, med.qLote);
        field(kDFab, TXmlValue::FromDateTime(med.dFab));
        field(kDVal, TXmlValue::FromDateTime(med.dVal));
        field(kVPMC, med.vPMC);
        Gerador.WriteGroupTag("/med");
    }
    OccurrenceAlert("K01", "med", "Numero do item", prod.med.Count(), 500);
}

// One arma group per entry; the count is checked against 500 after all are written.
void TNFeW::WriteArma(const TProd& prod) {
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    for (int i = 0; i < prod.arma.Count(); ++i) {
        const TarmaCollectionItem& arma = prod.arma[i];
        Gerador.WriteGroupTag("arma", "L01");
        field(kTpArma, EncodeTipoArma(arma.tpArma));
        field(kArmaNSerie, arma.nSerie);
        field(kNCano, arma.nCano);
        field(kDescr, arma.descr);
        Gerador.WriteGroupTag("/arma");
    }
    OccurrenceAlert("L01", "arma", "Numero do item", prod.arma.Count(), 500);
}

// Called only for a cProdANP above 0. The layout flag and the ICMS amounts choose between two
// different sets of closing groups.
void TNFeW::WriteComb(const TComb& comb) {
    auto field = [this](const TField& f, const TXmlValue& value) { writer::WriteField(Gerador, f, value, v310_); };
    // Writes UFCons, then checks it with IsValidUfAbbreviation. Because the field is required, an
    // empty UF is checked as well.
    auto ufCons = [&](const std::string& uf) {
        field(kUFCons, uf);
        if (!IsValidUfAbbreviation(uf)) InvalidContent(kUFCons.id, "UFcons", kUFCons.description);
    };
    // Leaves CIDE out when none of its amounts is above zero.
    auto cide = [&] {
        if (!writer::AnyAboveZero<TCIDE>(kCIDE, comb.CIDE)) return;
        Gerador.WriteGroupTag("CIDE", "L105");
        writer::WriteAmounts<TCIDE>(Gerador, kCIDE, comb.CIDE, v310_);
        Gerador.WriteGroupTag("/CIDE");
    };
    Gerador.WriteGroupTag("comb", "L01");
    field(kCProdANP, comb.cProdANP);
    field(kPMixGN, comb.pMixGN);
    if (!rtl::Trim(comb.CODIF).empty()) field(kCODIF, comb.CODIF);
    if (comb.qTemp != kZero) field(kQTemp, comb.qTemp);
    // True when any amount of ICMSComb, ICMSInter or ICMSCons is above zero.
    const bool icmsValues = writer::AnyAboveZero<TICMSComb>(kICMSComb, comb.ICMS) ||
                            writer::AnyAboveZero<TICMSInter>(kICMSInter, comb.ICMSInter) ||
                            writer::AnyAboveZero<TICMSCons>(kICMSCons, comb.ICMSCons);
    // When v200_ is set, or when there are no ICMS amounts, the first branch writes UFCons, CIDE
    // and encerrante. Example: v200_ not set and vICMS 10 takes the else branch, which writes CIDE
    // and then the ICMS groups.
    if (v200_ || !icmsValues) {
        ufCons(comb.UFcons);
        cide();
        // encerrante is left out when nBico is 0 or less.
        if (comb.encerrante.nBico > 0) {
            const Tencerrante& enc = comb.encerrante;
            Gerador.WriteGroupTag("encerrante", "LA11");
            field(kNBico, enc.nBico);
            field(kNBomba, enc.nBomba);
            field(kNTanque, enc.nTanque);
            field(kVEncIni, enc.vEncIni);
            field(kVEncFin, enc.vEncFin);
            Gerador.WriteGroupTag("/encerrante");
        }
    } else {
        cide();
        // Written in full in this branch, zero amounts included, since icmsValues may be true only
        // because of ICMSInter or ICMSCons.
        Gerador.WriteGroupTag("ICMSComb", "L109");
        writer::WriteAmounts<TICMSComb>(Gerador, kICMSComb, comb.ICMS, v310_);
        Gerador.WriteGroupTag("/ICMSComb");
        if (writer::AnyAboveZero<TICMSInter>(kICMSInter, comb.ICMSInter)) {
            Gerador.WriteGroupTag("ICMSInter", "L114");
            writer::WriteAmounts<TICMSInter>(Gerador, kICMSInter, comb.ICMSInter, v310_);
            Gerador.WriteGroupTag("/ICMSInter");
        }
        // ICMSCons is also opened for a non-blank UFcons with every amount at zero.
        if (writer::AnyAboveZero<TICMSCons>(kICMSCons, comb.ICMSCons) || !rtl::Trim(comb.ICMSCons.UFcons).empty()) {
            Gerador.WriteGroupTag("ICMSCons", "L117");
            writer::WriteAmounts<TICMSCons>(Gerador, kICMSCons, comb.ICMSCons, v310_);
            // In this branch UFcons comes from ICMSCons, not from comb.UFcons, and is written
            // after the two amounts.
            ufCons(comb.ICMSCons.UFcons);
            Gerador.WriteGroupTag("/ICMSCons");
        }
    }
    // Both branches end here, so comb is always closed.
    Gerador.WriteGroupTag("/comb");
}

}  // namespace nfe
