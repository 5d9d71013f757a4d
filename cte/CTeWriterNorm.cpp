// infCTeNorm: cargo, the documents carried with their units, previous
// documents, insurance, the CT-e OS service, dangerous goods, new vehicles,
// billing, substitution, global and linked services.
#include <array>

#include "cte/CTeWriterContext.h"
#include "framework/Util.h"
#include "framework/codes/CodeChecks.h"
#include "framework/codes/UfCodes.h"

namespace cte::writer {

using namespace framework;
using rtl::Currency;

namespace {

// Converts a date into the TXmlValue that a vkDate field takes, as in CTeWriterModal.cpp.
TXmlValue Date(rtl::TDateTime value) { return TXmlValue::FromDateTime(value); }

// The IDs of the unit groups of one kind of carried document.
struct TUnitIds {
    // The first line holds the IDs of infUnidTransp and its seals. The second holds the cargo
    // units nested in a transport unit, plus the transport unit's own qtdRat. The third holds the
    // cargo units listed directly under the document. Instances are filled by position, so field
    // order must match the tables below.
    std::string_view transp, tpTransp, idTransp, lacTransp, nLacreTransp;
    std::string_view nestedCarga, nestedTp, nestedId, nestedLac, nestedNLacre, nestedQtdRat, transpQtdRat;
    std::string_view carga, tpCarga, idCarga, lacCarga, nLacreCarga, qtdRat;
};
// Filled in declaration order, so "#279" is transp and "#296" is qtdRat. Each of the three tables
// takes 18 consecutive IDs: NF from #279, NF-e from #301, other documents from #326.
constexpr TUnitIds kNFUnits{"#279", "#280", "#281", "#282", "#283", "#284", "#285", "#286", "#287",
                            "#288", "#289", "#290", "#291", "#292", "#293", "#294", "#295", "#296"};
constexpr TUnitIds kNFeUnits{"#301", "#302", "#303", "#304", "#305", "#306", "#307", "#308", "#309",
                             "#310", "#311", "#312", "#313", "#314", "#315", "#316", "#317", "#318"};
constexpr TUnitIds kOutrosUnits{"#326", "#327", "#328", "#329", "#330", "#331", "#332", "#333", "#334",
                                "#335", "#336", "#337", "#338", "#339", "#340", "#341", "#342", "#343"};

// A free function, so it closes tags by passing "/tag" to WriteGroupTag rather than using Close.
// For each unit it writes type, identification, every seal, then qtdRat. No occurrence alert is
// raised for units or seals.
void WriteCargoUnits(TGerador& g, const TinfUnidCargaCollection& units, std::string_view groupId,
                     std::string_view tpId, std::string_view idId, std::string_view lacId,
                     std::string_view nLacreId, std::string_view qtdRatId) {
    for (const auto& unit : units) {
        g.WriteGroupTag("infUnidCarga", groupId);
        WriteTableField(g, {"tpUnidCarga", tpId, K::vkText, 1, 1, 1, "Tipo de Unidade de Carga"},
                        EncodeUnidCarga(unit.tpUnidCarga));
        WriteTableField(g, {"idUnidCarga", idId, K::vkText, 1, 20, 1, "Identificação da Unidade de Carga"},
                        unit.idUnidCarga);
        for (const auto& seal : unit.lacUnidCarga) {
            g.WriteGroupTag("lacUnidCarga", lacId);
            WriteTableField(g, {"nLacre", nLacreId, K::vkText, 1, 20, 1, "Número dos Lacres"}, seal.nLacre);
            g.WriteGroupTag("/lacUnidCarga");
        }
        WriteTableField(g, {"qtdRat", qtdRatId, K::vkDecimal2, 1, 5, 0, "Quantidade Rateada"}, unit.qtdRat);
        g.WriteGroupTag("/infUnidCarga");
    }
}

// Each transport unit is written with its nested cargo units, and the document-level cargo units
// follow after all transport units. Example: two transport units with one cargo unit each, plus
// one loose cargo unit, give transp(carga), transp(carga), carga.
void WriteUnits(TGerador& g, const TinfUnidTranspCollection& transport, const TinfUnidCargaCollection& cargo,
                const TUnitIds& ids) {
    for (const auto& unit : transport) {
        g.WriteGroupTag("infUnidTransp", ids.transp);
        WriteTableField(g, {"tpUnidTransp", ids.tpTransp, K::vkText, 1, 1, 1, "Tipo de Unidade de Transporte"},
                        EncodeUnidTransp(unit.tpUnidTransp));
        WriteTableField(g,
                        {"idUnidTransp", ids.idTransp, K::vkText, 1, 20, 1, "Identificação da Unidade de Transporte"},
                        unit.idUnidTransp);
        for (const auto& seal : unit.lacUnidTransp) {
            g.WriteGroupTag("lacUnidTransp", ids.lacTransp);
            WriteTableField(g, {"nLacre", ids.nLacreTransp, K::vkText, 1, 20, 1, "Número dos Lacres"}, seal.nLacre);
            g.WriteGroupTag("/lacUnidTransp");
        }
        WriteCargoUnits(g, unit.infUnidCarga, ids.nestedCarga, ids.nestedTp, ids.nestedId, ids.nestedLac,
                        ids.nestedNLacre, ids.nestedQtdRat);
        WriteTableField(g, {"qtdRat", ids.transpQtdRat, K::vkDecimal2, 1, 5, 0, "Quantidade Rateada"}, unit.qtdRat);
        g.WriteGroupTag("/infUnidTransp");
    }
    WriteCargoUnits(g, cargo, ids.carga, ids.tpCarga, ids.idCarga, ids.lacCarga, ids.nLacreCarga, ids.qtdRat);
}

// Text members of a new vehicle, in tag order. The chassis number must be exactly 17 characters.
constexpr TMemberRow<TVeicNovosCollectionItem, std::string> kVeicNovosTexts[] = {
    {{"chassi", "#378", K::vkText, 17, 17, 1, "Número do chassi"}, &TVeicNovosCollectionItem::chassi},
    {{"cCor", "#379", K::vkText, 1, 4, 1, "Cor do Veículo"}, &TVeicNovosCollectionItem::cCor},
    {{"xCor", "#380", K::vkText, 1, 40, 1, "Descrição da Cor"}, &TVeicNovosCollectionItem::xCor},
    {{"cMod", "#381", K::vkText, 1, 6, 1, "Modelo do Veículo"}, &TVeicNovosCollectionItem::cMod}};
// Written after the text rows, so vUnit and vFrete close each veicNovos group.
constexpr TMemberRow<TVeicNovosCollectionItem, Currency> kVeicNovosValues[] = {
    {{"vUnit", "#382", K::vkDecimal2, 1, 15, 1, "Valor Unitário do Veículo"}, &TVeicNovosCollectionItem::vUnit},
    {{"vFrete", "#383", K::vkDecimal2, 1, 15, 1, "Frete Unitário"}, &TVeicNovosCollectionItem::vFrete}};

// Dangerous-goods rows in tag order, read by WriteMemberRows. Peri uses them only in layout 2.00.
constexpr TMemberRow<TPeriCollectionItem, std::string> kPeri[] = {
    {{"nONU", "#370", K::vkText, 1, 4, 1, "Número ONU/UN"}, &TPeriCollectionItem::nONU},
    {{"xNomeAE", "#371", K::vkText, 1, 150, 1, "Nome apropriado para embarque do produto"},
     &TPeriCollectionItem::xNomeAE},
    {{"xClaRisco", "#372", K::vkText, 1, 40, 1, "Classe e Risco secundário"}, &TPeriCollectionItem::xClaRisco},
    {{"grEmb", "#373", K::vkText, 1, 6, 0, "Grupo de Embalagem"}, &TPeriCollectionItem::grEmb},
    {{"qTotProd", "#374", K::vkText, 1, 20, 1, "Quantidade total por produto"}, &TPeriCollectionItem::qTotProd},
    {{"qVolTipo", "#375", K::vkText, 1, 60, 0, "Quantidade e tipo de volumes"}, &TPeriCollectionItem::qVolTipo},
    {{"pontoFulgor", "#375", K::vkText, 1, 6, 0, "Ponto de Fulgor"}, &TPeriCollectionItem::pontoFulgor}};

}  // namespace

// Cargo path: a CT-e, or any model in a layout other than 3.00, writes cargo, documents, previous
// documents and, in 2.00, insurance. Model 67 in 3.00 takes the service path instead. infModal
// follows on both paths. Only ide.modelo 57 then adds the later groups.
void TWriterRun::InfCTeNorm() {
    const bool model57 = m.ide.modelo == 57;
    Open("infCTeNorm", "#252");
    // A model-67 document in layout 2.00 takes the cargo path, because this test only diverts
    // model 67 when v300 is set.
    if (!model67 || !v300) {
        InfCarga();
        // An infDoc without documents is no valid group: it is left out.
        const TInfDoc& d = m.infCTeNorm.infDoc;
        // A document with no NF, NF-e or other document would otherwise produce an empty infDoc.
        const bool documents = !d.infNF.Empty() || !d.infNFe.Empty() || !d.infOutros.Empty();
        // Intermediary and multimodal services never write infDoc, even when documents are
        // present; those documents are ignored without an alert.
        if (documents && m.ide.tpServ != TzorteTipoServico::tsIntermediario &&
            m.ide.tpServ != TzorteTipoServico::tsMultimodal)
            InfDoc();
        if (!m.infCTeNorm.docAnt.emiDocAnt.Empty()) DocAnt();
        // On this path insurance is written only in 2.00; on the service path it always follows
        // infServico.
        if (v200) Seg();
    } else {
        InfServicoOS();
        Seg();
    }
    InfModal();
    // Uses ide.modelo rather than the model67 flag, so a model number other than 57 skips
    // everything below.
    if (model57) {
        if (v200) Peri();
        VeicNovos();
        Cobr();
        // The substitution group exists only for a substitute CT-e, whatever its content.
        if (m.ide.tpCTe == TzorteTipoCTe::tcSubstituto) InfCteSub();
        const TInfCTeNorm& n = m.infCTeNorm;
        // Global service notes are written only in 3.00 and only when xObs has text; it must be 15
        // to 256 characters.
        if (v300 && !IsBlank(n.infGlobalizado.xObs)) {
            Open("infGlobalizado", "#386");
            Field({"xObs", "#387", K::vkText, 15, 256, 1, "Observações Gerais"}, n.infGlobalizado.xObs);
            Close("infGlobalizado");
        }
        // Linked multimodal CT-e keys are written only in 3.00 and only when at least one exists;
        // past 999 an alert follows.
        if (v300 && !n.infServVinc.infCTeMultimodal.Empty()) {
            Open("infServVinc", "#388");
            for (const auto& item : n.infServVinc.infCTeMultimodal) {
                Open("infCTeMultimodal", "#389");
                Field({"chCTeMultimodal", "#390", K::vkText, 44, 44, 1, "Chave do CT-e Multimodal"},
                      item.chCTeMultimodal);
                Close("infCTeMultimodal");
            }
            Occurrences("#389", "infCTeMultimodal", n.infServVinc.infCTeMultimodal.Count(), 999, "999",
                        "Informações do CT-e Multimodal");
            Close("infServVinc");
        }
    }
    Close("infCTeNorm");
}

// Always written on the cargo path. Each infQ holds an encoded unit, a measure type and a
// four-decimal quantity; past 990 items an alert is added.
void TWriterRun::InfCarga() {
    const TInfCarga& c = m.infCTeNorm.infCarga;
    Open("infCarga", "#253");
    Field({"vCarga", "#254", K::vkDecimal2, 1, 15, 1, "Valor total da mercadoria"}, c.vCarga);
    Field({"proPred", "#255", K::vkText, 1, 60, 1, "Produto predominante"}, c.proPred);
    Field({"xOutCat", "#256", K::vkText, 1, 30, 0, "Outras características da carga"}, c.xOutCat);
    for (const auto& q : c.infQ) {
        Open("infQ", "#257");
        Field({"cUnid", "#258", K::vkText, 2, 2, 1, "Código da unidade de medida"}, EncodeUnidMed(q.cUnid));
        Field({"tpMed", "#259", K::vkText, 1, 20, 1, "Tipo da Medida"}, q.tpMed);
        Field({"qCarga", "#260", K::vkDecimal4, 1, 15, 1, "Quantidade"}, q.qCarga);
        Close("infQ");
    }
    Occurrences("#257", "infQ", c.infQ.Count(), 990, "990", "Informações de quantidades da Carga");
    Close("infCarga");
}

// Writes the three document lists in order: paper NF, NF-e, other documents. Each item closes with
// its units through WriteUnits, using that kind's ID table. Each list gets its own 990 limit.
void TWriterRun::InfDoc() {
    const TInfDoc& d = m.infCTeNorm.infDoc;
    constexpr std::string_view dSerie = "Série do Documento Fiscal";
    constexpr std::string_view dPin = "Inscrição na SUFRAMA";
    constexpr std::string_view dPrev = "Data prevista de entrega";
    Open("infDoc", "#261");
    for (const auto& nf : d.infNF) {
        Open("infNF", "#262");
        Field({"nRoma", "#263", K::vkText, 1, 20, 0, "Numero do Romaneio"}, nf.nRoma);
        Field({"nPed", "#264", K::vkText, 1, 20, 0, "Numero do Pedido"}, nf.nPed);
        Field({"mod", "#265", K::vkText, 2, 2, 1, "Modelo"}, EncodeModeloNF(nf.modelo));
        Field({"serie", "#266", K::vkText, 1, 3, 1, dSerie}, nf.serie);
        // nDoc keeps only digits, as vkDigits expects.
        Field({"nDoc", "#267", K::vkDigits, 1, 20, 1, "Número da Nota Fiscal"}, ExtractDigits(nf.nDoc));
        Field({"dEmi", "#268", K::vkDate, 10, 10, 1, "Data de emissão"}, Date(nf.dEmi));
        Field({"vBC", "#269", K::vkDecimal2, 1, 15, 1, "BC do ICMS"}, nf.vBC);
        Field({"vICMS", "#270", K::vkDecimal2, 1, 15, 1, "Valor do ICMS"}, nf.vICMS);
        Field({"vBCST", "#271", K::vkDecimal2, 1, 15, 1, "Valor da BC do ICMS ST"}, nf.vBCST);
        Field({"vST", "#272", K::vkDecimal2, 1, 15, 1, "Valor TOTAL Icms substituição Tributária"}, nf.vST);
        Field({"vProd", "#273", K::vkDecimal2, 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"}, nf.vProd);
        Field({"vNF", "#274", K::vkDecimal2, 1, 15, 1, "Valor Total do DF-e"}, nf.vNF);
        Field({"nCFOP", "#275", K::vkInteger, 4, 4, 1, "CFOP"}, nf.nCFOP);
        Field({"nPeso", "#276", K::vkDecimal3, 1, 15, 0, "Peso"}, nf.nPeso);
        // A blank PIN writes nothing to test. Otherwise ValidarInscricoes decides whether the
        // SUFRAMA code is checked.
        SuframaField({"PIN", "#277", K::vkText, 2, 9, 0, dPin}, nf.PIN);
        Field({"dPrev", "#278", K::vkDate, 10, 10, 0, dPrev}, Date(nf.dPrev));
        // Units come after dPrev, the last field of the NF.
        WriteUnits(g, nf.infUnidTransp, nf.infUnidCarga, kNFUnits);
        Close("infNF");
    }
    Occurrences("#262", "infNF", d.infNF.Count(), 990, "990", "Informações da Nota Fiscal");
    for (const auto& nfe : d.infNFe) {
        Open("infNFe", "#297");
        // The 44-digit key goes through KeyField. An empty key gets no "Conteúdo inválido" alert,
        // only TGerador's occurrence check.
        KeyField({"chave", "#298", K::vkDigits, 44, 44, 1, "Chave de acesso das NF-e referenciadas"}, nfe.chave,
                 kNFeKeyAlert);
        SuframaField({"PIN", "#299", K::vkText, 2, 9, 0, dPin}, nfe.PIN);
        Field({"dPrev", "#300", K::vkDate, 10, 10, 0, dPrev}, Date(nfe.dPrev));
        WriteUnits(g, nfe.infUnidTransp, nfe.infUnidCarga, kNFeUnits);
        Close("infNFe");
    }
    Occurrences("#297", "infNFe", d.infNFe.Count(), 990, "990", "Informações da Nota Fiscal Eletrônica");
    for (const auto& other : d.infOutros) {
        Open("infOutros", "#319");
        Field({"tpDoc", "#320", K::vkText, 2, 2, 1, "Tipo de documento originário"}, EncodeTipoDocumento(other.tpDoc));
        Field({"descOutros", "#321", K::vkText, 1, 100, 0, "Descrição"}, other.descOutros);
        Field({"nDoc", "#322", K::vkText, 1, 20, 0, "Número"}, other.nDoc);
        Field({"dEmi", "#323", K::vkDate, 10, 10, 0, "Data de emissão"}, Date(other.dEmi));
        Field({"vDocFisc", "#324", K::vkDecimal2, 1, 15, 0, "Valor do documento"}, other.vDocFisc);
        Field({"dPrev", "#325", K::vkDate, 10, 10, 0, dPrev}, Date(other.dPrev));
        WriteUnits(g, other.infUnidTransp, other.infUnidCarga, kOutrosUnits);
        Close("infOutros");
    }
    Occurrences("#319", "infOutros", d.infOutros.Count(), 990, "990", "informações dos demais documentos");
    Close("infDoc");
}

// For each issuer of a previous document: identification, IE, UF, name, then up to two idDocAnt
// groups. Each group mixes paper documents and electronic CT-e keys, each list limited to 990.
void TWriterRun::DocAnt() {
    const TDocAnt& d = m.infCTeNorm.docAnt;
    Open("docAnt", "#344");
    for (const auto& issuer : d.emiDocAnt) {
        Open("emiDocAnt", "#345");
        g.WriteCnpjCpfField("#346", "#347", issuer.CNPJCPF, true, true);
        // allowExempt is true, so "ISENTO" is kept as it stands; with ValidarInscricoes, other
        // values are tested against the issuer's UF.
        StateRegistrationField({"IE", "#348", K::vkText, 2, 14, 1, "Inscrição Estadual"}, issuer.IE, issuer.UF, true);
        UfField({"UF", "#349", K::vkText, 2, 2, 1, "Sigla da UF"}, issuer.UF);
        Field({"xNome", "#350", K::vkText, 2, 60, 1, "Razão Social ou Nome"}, issuer.xNome);
        for (const auto& group : issuer.idDocAnt) {
            Open("idDocAnt", "#351");
            for (const auto& paper : group.idDocAntPap) {
                Open("idDocAntPap", "#352");
                Field({"tpDoc", "#353", K::vkText, 2, 2, 1, "Tipo do Documento Fiscal"},
                      EncodeTipoDocumentoAnterior(paper.tpDoc));
                Field({"serie", "#354", K::vkText, 1, 3, 1, "Série do Documento Fiscal"}, paper.serie);
                Field({"subser", "#355", K::vkText, 1, 2, 0, "Série do Documento Fiscal"}, paper.subser);
                Field({"nDoc", "#356", K::vkInteger, 1, 20, 1, "Número do Documento Fiscal"}, paper.nDoc);
                Field({"dEmi", "#357", K::vkDate, 10, 10, 1, "Data de emissão"}, Date(paper.dEmi));
                Close("idDocAntPap");
            }
            Occurrences("#352", "idDocAntPap", group.idDocAntPap.Count(), 990, "990",
                        "Documentos de transporte anterior de Papel");
            for (const auto& electronic : group.idDocAntEle) {
                Open("idDocAntEle", "#358");
                KeyField({"chave", "#359", K::vkText, 44, 44, 1, "Chave do CTe"}, electronic.chave, kCteKeyAlert);
                Close("idDocAntEle");
            }
            Occurrences("#358", "idDocAntEle", group.idDocAntEle.Count(), 990, "990",
                        "Documentos de transporte anterior eletrônicos");
            Close("idDocAnt");
        }
        // The maximum text "02" is zero-filled to two digits, unlike the other limits.
        Occurrences("#351", "idDocAnt", issuer.idDocAnt.Count(), 2, "02", "Documentos de transporte anterior");
        Close("emiDocAnt");
    }
    Occurrences("#345", "emiDocAnt", d.emiDocAnt.Count(), 990, "990", "Emissor do documento anterior");
    Close("docAnt");
}

// Writes seg items directly into whatever group is open, with no wrapper. An empty collection
// writes nothing and raises no alert.
void TWriterRun::Seg() {
    const TSegCollection& seg = m.infCTeNorm.seg;
    for (const auto& s : seg) {
        Open("seg", "#360");
        Field({"respSeg", "#361", K::vkText, 1, 1, 1, "Responsável pelo Seguro"}, EncodeRspSeg(s.respSeg));
        Field({"xSeg", "#362", K::vkText, 1, 30, 0, "Nome da Seguradora"}, s.xSeg);
        Field({"nApol", "#363", K::vkText, 1, 20, 0, "Número da Apólice"}, s.nApol);
        Field({"nAver", "#364", K::vkText, 1, 20, 0, "Número da Averbação"}, s.nAver);
        Field({"vCarga", "#365", K::vkDecimal2, 1, 15, 0, "Valor da mercadoria para efeito de averbação"}, s.vCarga);
        Close("seg");
    }
    Occurrences("#360", "seg", seg.Count(), 990, "990", "Informações de seguro da carga");
}

// infQ appears only when qCarga is above zero, so a zero or negative quantity leaves it out. The
// referenced documents follow after infServico is closed, as siblings inside infCTeNorm.
void TWriterRun::InfServicoOS() {
    const TInfCTeNorm& n = m.infCTeNorm;
    Open("infServico", "#132");
    Field({"xDescServ", "#133", K::vkText, 1, 30, 1, "Descrição do Serviço"}, n.infServico.xDescServ);
    if (n.infServico.qCarga > Currency()) {
        Open("infQ", "#134");
        Field({"qCarga", "#135", K::vkDecimal4, 1, 15, 1, "Quantidade de Carga"}, n.infServico.qCarga);
        Close("infQ");
    }
    Close("infServico");
    for (const auto& ref : n.infDocRef) {
        Open("infDocRef", "#136");
        Field({"nDoc", "#137", K::vkDigits, 1, 20, 1, "Número da Nota Fiscal"}, ExtractDigits(ref.nDoc));
        Field({"serie", "#138", K::vkText, 1, 3, 1, "Série do Documento Fiscal"}, ref.serie);
        Field({"subserie", "#139", K::vkText, 1, 3, 1, "Série do Documento Fiscal"}, ref.subserie);
        Field({"dEmi", "#140", K::vkDate, 10, 10, 1, "Data de emissão"}, Date(ref.dEmi));
        Field({"vDoc", "#141", K::vkDecimal2, 1, 15, 1, "Valor Total do DF-e"}, ref.vDoc);
        Close("infDocRef");
    }
    Occurrences("#136", "infDocRef", n.infDocRef.Count(), 990, "990", "Informações dos documentos referenciados");
}

// Each item's fields come from the kPeri rows. The collection is written in full, and past 990 an
// alert is added.
void TWriterRun::Peri() {
    for (const auto& p : m.infCTeNorm.peri) {
        Open("peri", "#369");
        WriteMemberRows<TPeriCollectionItem, std::string>(g, kPeri, p);
        Close("peri");
    }
    Occurrences("#369", "peri", m.infCTeNorm.peri.Count(), 990, "990", "Produtos Perigosos");
}

// Each new vehicle gets its four text rows and then its two value rows. Past 990 an alert is
// added.
void TWriterRun::VeicNovos() {
    for (const auto& v : m.infCTeNorm.veicNovos) {
        Open("veicNovos", "#377");
        WriteMemberRows<TVeicNovosCollectionItem, std::string>(g, kVeicNovosTexts, v);
        WriteMemberRows<TVeicNovosCollectionItem, Currency>(g, kVeicNovosValues, v);
        Close("veicNovos");
    }
    Occurrences("#377", "veicNovos", m.infCTeNorm.veicNovos.Count(), 990, "990", "Veículos Novos");
}

// The invoice counts as present when nFat has text or any of its three values is above zero.
// Example: a blank nFat, all values 0 and two dup items give cobr with only the two dup groups. No
// invoice and no dup writes nothing.
void TWriterRun::Cobr() {
    const TCobr& c = m.infCTeNorm.cobr;
    const bool invoice = !IsBlank(c.fat.nFat) || c.fat.vOrig > Currency() || c.fat.vDesc > Currency() ||
                         c.fat.vLiq > Currency();
    if (!invoice && c.dup.Empty()) return;
    Open("cobr", "#384");
    if (invoice) {
        Open("fat", "#385");
        Field({"nFat", "#386", K::vkText, 1, 60, 0, "Número da fatura"}, c.fat.nFat);
        Field({"vOrig", "#387", K::vkDecimal2, 1, 15, 0, "Valor Original da Fatura"}, c.fat.vOrig);
        Field({"vDesc", "#388", K::vkDecimal2, 1, 15, 0, "Valor do desconto"}, c.fat.vDesc);
        Field({"vLiq", "#389", K::vkDecimal2, 1, 15, 0, "Valor Líquido da Fatura"}, c.fat.vLiq);
        Close("fat");
    }
    for (const auto& dup : c.dup) {
        Open("dup", "#390");
        Field({"nDup", "#391", K::vkText, 1, 60, 0, "Número da duplicata"}, dup.nDup);
        Field({"dVenc", "#392", K::vkDate, 10, 10, 0, "Data de vencimento"}, Date(dup.dVenc));
        Field({"vDup", "#393", K::vkDecimal2, 1, 15, 0, "Valor da duplicata"}, dup.vDup);
        Close("dup");
    }
    Close("cobr");
}

void TWriterRun::InfCteSub() {
    const TInfCteSub& s = m.infCTeNorm.infCteSub;
    Open("infCteSub", "#394");
    KeyField({"chCte", "#395", K::vkDigits, 44, 44, 1, "Chave do CTe"}, s.chCte, kCteKeyAlert);
    const bool payer = (v200 && IsBlank(s.tomaNaoICMS.refCteAnu)) || (v300 && IsBlank(s.refCteAnu));
    if (payer) {
        const TTomaICMS& t = s.tomaICMS;
        Open("tomaICMS", "#396");
        if (!IsBlank(t.refNFe)) {
            KeyField({"refNFe", "#397", K::vkDigits, 44, 44, 1, "Chave do DFe"}, t.refNFe, kNFeKeyAlert);
        } else if (!IsBlank(t.refNF.CNPJCPF)) {
            const TRefNF& r = t.refNF;
            Open("refNF", "#398");
            g.WriteCnpjCpfField("#399", "#400", r.CNPJCPF, true, true);
            Field({"mod", "#401", K::vkText, 2, 2, 1, "Modelo"}, r.modelo);
            Field({"serie", "#402", K::vkInteger, 1, 3, 1, "Série do Documento Fiscal"}, r.serie);
            Field({"subserie", "#403", K::vkInteger, 1, 3, 0, "Série do Documento Fiscal"}, r.subserie);
            Field({"nro", "#404", K::vkInteger, 1, 6, 1, "Número do Documento Fiscal"}, r.nro);
            Field({"valor", "#405", K::vkDecimal2, 1, 15, 1, "Valor do documento"}, r.valor);
            Field({"dEmi", "#406", K::vkDate, 10, 10, 1, "Data de emissão"}, Date(r.dEmi));
            Close("refNF");
        } else {
            KeyField({"refCte", "#407", K::vkDigits, 44, 44, 1, "Chave do CTe"}, t.refCte, kCteKeyAlert);
        }
        Close("tomaICMS");
    } else if (!v200) {
        KeyField({"refCteAnu", "#372", K::vkDigits, 44, 44, 1, "Chave do CTe"}, s.refCteAnu, kCteKeyAlert);
    } else {
        Open("tomaNaoICMS", "#408");
        KeyField({"refCteAnu", "#409", K::vkDigits, 44, 44, 1, "Chave do CTe"}, s.tomaNaoICMS.refCteAnu,
                 kCteKeyAlert);
        Close("tomaNaoICMS");
    }
    // Only written in 3.00 and only when set. The value always comes from encoding tiSim, so no
    // other indicator value reaches the document.
    if (v300 && s.indAlteraToma == TIndicador::tiSim)
        Field({"indAlteraToma", "#385", K::vkText, 1, 1, 0, "Indicador de alteração de Tomador"},
              EncodeIndicador(TIndicador::tiSim));
    Close("infCteSub");
}

}  // namespace cte::writer
