// infModal and its modal groups: road (CT-e and CT-e OS), air, waterway,
// rail, pipeline and multimodal. Each modal group numbers its items from #01.
#include "cte/CTeWriterContext.h"
#include "framework/Util.h"
#include "framework/codes/CodeChecks.h"
#include "framework/documents/AddressGroup.h"

namespace cte::writer {

using namespace framework;
using rtl::Currency;

namespace {

// Field description for the UF fields below. UfField also gets "Sigla da UF" as its alert
// description, so either text can reach the alert list.
constexpr std::string_view dUf = "Código do UF (Unidade da Federação)";
// Country used for every CNPJ and railway address in this file. With it, AdjustAddressForCountry
// leaves cMun, xMun and UF as they are and only passes the name through LookUpMunicipalityName.
constexpr int kBrazil = 1058;

// Converts a date into the TXmlValue that a vkDate field takes. CTeWriterNorm.cpp has its own copy
// in its unnamed namespace, so the two names never clash.
TXmlValue Date(rtl::TDateTime value) { return TXmlValue::FromDateTime(value); }

constexpr TMemberRow<TDetVagCollectionItem, Currency> kWagonWeights[] = {
    {{"pesoR", "#27", K::vkDecimal2, 1, 5, 1, "Peso Real em Toneladas"}, &TDetVagCollectionItem::pesoR},
    {{"pesoBC", "#28", K::vkDecimal2, 1, 5, 1, "Peso Base de Calculo de Frete em Toneladas"},
     &TDetVagCollectionItem::pesoBC}};

// The enderFerro table in tag order. WriteAddressElements takes each part from TAddressValues by
// its TAddressPart. cMun must be exactly 7 characters and CEP exactly 8; nro, xCpl, xBairro and
// CEP may be left out, the rest must be present.
constexpr TAddressRow kEnderFerro[] = {
    {TAddressPart::xLgr, {"xLgr", "#15", K::vkText, 2, 255, 1, "Logradouro"}},
    {TAddressPart::nro, {"nro", "#16", K::vkText, 1, 60, 0, "Número"}},
    {TAddressPart::xCpl, {"xCpl", "#17", K::vkText, 1, 60, 0, "Complemento (Endereço)"}},
    {TAddressPart::xBairro, {"xBairro", "#18", K::vkText, 2, 60, 0, "Bairro"}},
    {TAddressPart::cMun, {"cMun", "#19", K::vkInteger, 7, 7, 1, "Código do Município"}},
    {TAddressPart::xMun, {"xMun", "#20", K::vkText, 2, 60, 1, "Nome do Município"}},
    {TAddressPart::CEP, {"CEP", "#21", K::vkInteger, 8, 8, 0, "CEP"}},
    {TAddressPart::UF, {"UF", "#22", K::vkText, 2, 2, 1, "Sigla da UF"}}};

}  // namespace

// The versaoModal attribute comes from VersaoModalText for the run's layout and the modal. Exactly
// one modal group follows; a modal value outside the six cases leaves infModal open and closed
// with nothing inside. InfCTeNorm calls this after the documents and insurance and before the
// model-57 groups.
void TWriterRun::InfModal() {
    Open("infModal versaoModal=\"" + VersaoModalText(w.VersaoDF, m.ide.modal) + "\"", "#366");
    switch (m.ide.modal) {
        // With an empty infCTe.root the model number decides: 57 gives rodo, any other number
        // gives rodoOS. With a root set, the run's model67 flag decides instead. So a document
        // read with a root and model67 false writes rodo even if ide.modelo is 67.
        case TzorteModal::mdRodoviario:
            // A document read under <CTe> keeps the CT-e's road group.
            if (m.infCTe.root.empty() ? m.ide.modelo == 57 : !model67) Rodo();
            else RodoOS();
            break;
        case TzorteModal::mdAereo: Aereo(); break;
        case TzorteModal::mdAquaviario: Aquav(); break;
        case TzorteModal::mdFerroviario: Ferrov(); break;
        case TzorteModal::mdDutoviario: Duto(); break;
        case TzorteModal::mdMultimodal: Multimodal(); break;
    }
    Close("infModal");
}

// RNTRC and the collection orders are written in every layout. The prevision date, lotação, CIOT,
// tolls, vehicles, seals and drivers are written only when the layout is not 3.00, so a 3.00 rodo
// holds just RNTRC and occ.
void TWriterRun::Rodo() {
    const TRodo& r = m.infCTeNorm.rodo;
    Open("rodo", "#01");
    RntrcField("#02", r.RNTRC);
    const bool layout3 = v300;  // the road group alone is tested for 3.00 and later
    if (!layout3) {
        // These three exist only in layout 2.00. The lota value read here also decides, through
        // full, whether vehicles and drivers are written further down.
        Field({"dPrev", "#03", K::vkDate, 10, 10, 1, "Data prevista de entrega"}, Date(r.dPrev));
        Field({"lota", "#04", K::vkText, 1, 1, 1, "Indicador de lotação"}, EncodeLotacao(r.lota));
        Field({"CIOT", "#05", K::vkText, 12, 12, 0, "Código Identificador da Operação de Transporte"}, r.CIOT);
    }
    // All items are written even past ten. The Occurrences call after the loop only adds an alert;
    // it never drops items.
    for (const auto& occ : r.occ) {
        Open("occ", "#06");
        Field({"serie", "#07", K::vkText, 1, 3, 0, "Série do Documento Fiscal"}, occ.serie);
        Field({"nOcc", "#08", K::vkInteger, 1, 6, 1, "Número da Ordem de Coleta"}, occ.nOcc);
        Field({"dEmi", "#09", K::vkDate, 10, 10, 1, "Data de emissão"}, Date(occ.dEmi));
        Open("emiOcc", "#10");
        // The issuer of a collection order is identified by CNPJ alone, always written for Brazil.
        g.WriteCnpjForCountry("#11", occ.emiOcc.CNPJ, kBrazil, true);
        Field({"cInt", "#12", K::vkText, 1, 10, 0, "Código interno do emitente"}, occ.emiOcc.cInt);
        // allowExempt is false, so "ISENTO" is not kept as it stands here. With ValidarInscricoes,
        // the digits are tested against the issuer's UF that follows.
        StateRegistrationField({"IE", "#13", K::vkText, 2, 14, 1, "Inscrição Estadual"}, occ.emiOcc.IE,
                               occ.emiOcc.UF, false);
        UfField({"UF", "#14", K::vkText, 2, 2, 1, dUf}, occ.emiOcc.UF, "Sigla da UF");
        // Only the digits are kept: "(11) 5555-1234" becomes "1155551234", ten characters within
        // the allowed 7 to 12.
        Field({"fone", "#15", K::vkText, 7, 12, 0, "Telefone"}, ExtractDigits(occ.emiOcc.fone));
        Close("emiOcc");
        Close("occ");
    }
    Occurrences("#06", "occ", r.occ.Count(), 10, "10", "Ordens de Coleta associados");
    if (!layout3) {
        // Toll vouchers are written only in layout 2.00, up to 990 before an alert.
        for (const auto& vale : r.valePed) {
            Open("valePed", "#16");
            Field({"CNPJForn", "#17", K::vkText, 14, 14, 1, "CNPJ(MF)"}, vale.CNPJForn);
            Field({"nCompra", "#18", K::vkText, 1, 20, 1, "Número do Comprovante de Compra"}, vale.nCompra);
            Field({"CNPJPg", "#19", K::vkText, 14, 14, 0, "CNPJ(MF)"}, vale.CNPJPg);
            Field({"vValePed", "#20", K::vkDecimal2, 1, 15, 1, "Valor do Vale-Pedagio"}, vale.vValePed);
            Close("valePed");
        }
        Occurrences("#16", "valePed", r.valePed.Count(), 990, "990", "Valor do Vale-Pedagio");
        // Only a full-load shipment (ltSim) carries vehicles and drivers. With ltNao, three veic
        // items and two moto items are skipped without any alert, while the seals are still
        // written.
        const bool full = r.lota == TzorteLotacao::ltSim;
        if (full) {
            // A full load may list at most four vehicles; a fifth is still written and then
            // reported by the Occurrences call after the loop.
            for (const auto& v : r.veic) {
                Open("veic", "#21");
                Field({"cInt", "#22", K::vkText, 1, 10, 0, "Código interno do Veículo"}, v.cInt);
                Field({"RENAVAM", "#23", K::vkText, 9, 11, 1, "RENAVAM"}, v.RENAVAM);
                Field({"placa", "#24", K::vkText, 1, 7, 1, "Placa do Veículo"}, v.placa);
                Field({"tara", "#25", K::vkInteger, 1, 6, 1, "Tara em KG"}, v.tara);
                Field({"capKG", "#26", K::vkInteger, 1, 6, 1, "Capacidade em KG"}, v.capKG);
                Field({"capM3", "#27", K::vkInteger, 1, 3, 1, "Capacidade em M3"}, v.capM3);
                Field({"tpProp", "#28", K::vkText, 1, 1, 1, "Tipo de Proprietário"}, EncodeTipoPropriedade(v.tpProp));
                Field({"tpVeic", "#29", K::vkText, 1, 1, 1, "Tipo de Veículo"}, EncodeTipoVeiculo(v.tpVeic));
                Field({"tpRod", "#30", K::vkText, 2, 2, 1, "Tipo de Rodado"}, EncodeTipoRodado(v.tpRod));
                Field({"tpCar", "#31", K::vkText, 2, 2, 1, "Tipo de Carroceria"}, EncodeTipoCarroceria(v.tpCar));
                UfField({"UF", "#32", K::vkText, 2, 2, 1, dUf}, v.UF, "Sigla da UF");
                const TProp& p = v.Prop;
                // The owner group appears only when CNPJ/CPF, RNTRC or name has text. An owner
                // with only IE, UF or tpProp filled is left out entirely.
                if (!IsBlank(p.CNPJCPF) || !IsBlank(p.RNTRC) || !IsBlank(p.xNome)) {
                    Open("prop", "#33");
                    // The two IDs serve the CNPJ and CPF alternatives; WriteCnpjCpfField picks the
                    // tag from the value.
                    g.WriteCnpjCpfField("#34", "#35", p.CNPJCPF, true, true);
                    RntrcField("#36", p.RNTRC);
                    Field({"xNome", "#37", K::vkText, 2, 60, 1, "Razão Social ou Nome"}, p.xNome);
                    // IE is optional here. A blank one writes nothing, and because allowExempt is
                    // true "ISENTO" is kept as it stands.
                    if (!IsBlank(p.IE))
                        StateRegistrationField({"IE", "#38", K::vkText, 2, 14, 1, "Inscrição Estadual"}, p.IE, p.UF,
                                               true);
                    UfField({"UF", "#39", K::vkText, 2, 2, 1, dUf}, p.UF, "Sigla da UF");
                    Field({"tpProp", "#40", K::vkText, 1, 1, 1, "Tipo de Proprietário"}, EncodeProp(p.tpProp));
                    Close("prop");
                }
                Close("veic");
            }
            Occurrences("#21", "veic", r.veic.Count(), 4, "4", "Veiculos");
        }
        // Seals do not depend on lota and are written whenever the collection has items.
        for (const auto& seal : r.lacRodo) {
            Open("lacRodo", "#41");
            Field({"nLacre", "#42", K::vkText, 1, 20, 1, "Número dos Lacres"}, seal.nLacre);
            Close("lacRodo");
        }
        Occurrences("#41", "lacRodo", r.lacRodo.Count(), 990, "990", "Grupo de lacres");
        if (full) {
            for (const auto& driver : r.moto) {
                Open("moto", "#43");
                Field({"xNome", "#44", K::vkText, 2, 60, 1, "Razão Social ou Nome"}, driver.xNome);
                Field({"CPF", "#45", K::vkText, 11, 11, 1, "CPF"}, driver.CPF);
                Close("moto");
            }
            Occurrences("#43", "moto", r.moto.Count(), 990, "990", "Informações do(s) Motorista(s)");
        }
    }
    Close("rodo");
}

// Road group of a CT-e OS, with no layout branch. The registration lambda writes TAF when it is
// not empty and otherwise NroRegEstadual, so exactly one of the two appears for the vehicle group
// and again for the owner. Because it tests empty() rather than IsBlank, a TAF of spaces still
// wins.
void TWriterRun::RodoOS() {
    const TRodoOS& r = m.infCTeNorm.rodoOS;
    const auto registration = [this](std::string_view tafId, std::string_view regId, const std::string& taf,
                                      const std::string& reg) {
        if (!taf.empty()) Field({"TAF", tafId, K::vkText, 12, 12, 1, "Termo de Autorização de Fretamento"}, taf);
        else Field({"NroRegEstadual", regId, K::vkText, 25, 25, 1, "Número do Registro Estadual"}, reg);
    };
    Open("rodoOS", "#01");
    registration("#02", "#03", r.TAF, r.NroRegEstadual);
    Open("veic", "#04");
    Field({"placa", "#05", K::vkText, 1, 7, 1, "Placa do Veículo"}, r.veic.placa);
    Field({"RENAVAM", "#06", K::vkText, 9, 11, 1, "RENAVAM"}, r.veic.RENAVAM);
    const TPropOS& p = r.veic.prop;
    // The owner group is written only when CNPJ/CPF or name has text. Unlike rodo, RNTRC plays no
    // part here.
    if (!IsBlank(p.CNPJCPF) || !IsBlank(p.xNome)) {
        Open("prop", "#07");
        g.WriteCnpjCpfField("#08", "#09", p.CNPJCPF, true, true);
        registration("#10", "#11", p.TAF, p.NroRegEstadual);
        Field({"xNome", "#12", K::vkText, 2, 60, 1, "Razão Social ou Nome"}, p.xNome);
        if (!IsBlank(p.IE))
            StateRegistrationField({"IE", "#13", K::vkText, 2, 14, 1, "Inscrição Estadual"}, p.IE, p.UF, true);
        UfField({"UF", "#14", K::vkText, 2, 2, 1, dUf}, p.UF, "Sigla da UF");
        Field({"tpProp", "#15", K::vkText, 1, 1, 1, "Tipo de Proprietário"}, EncodeProp(p.tpProp));
        Close("prop");
    }
    // The vehicle's UF goes through Field directly, so only TGerador's kind and size checks apply,
    // without UfField's state test.
    Field({"UF", "#16", K::vkText, 2, 2, 1, dUf}, r.veic.UF);
    Close("veic");
    Close("rodoOS");
}

// required3 makes dPrevAereo, CL and vTar required in layout 3.00 and optional in 2.00. natCarga
// is one lambda so that both positions write the same rows.
void TWriterRun::Aereo() {
    const TAereo& a = m.infCTeNorm.aereo;
    const TNatCarga& n = a.natCarga;
    // Layout 3.00 requires the forecast date, the nature of the cargo (without
    // cIMP) before the tariff and the tariff's class and value, and has no
    // issuer or taker identification.
    const auto natCarga = [&] {
        Open("natCarga", "#11");
        Field({"xDime", "#12", K::vkText, 5, 14, 0, "Dimensão"}, n.xDime);
        // Two digits from layout 3.00 on ("02").
        Field({"cInfManu", "#13", K::vkInteger, v300 ? 2 : 1, 2, 0, "Informações de Manuseio"}, n.cInfManu);
        if (!v300) Field({"cIMP", "#14", K::vkText, 3, 3, 0, "Carga Especial"}, n.cIMP);
        Close("natCarga");
    };
    // 1 makes a field required, 0 optional; the value feeds the occurrence column of the rows
    // below.
    const int required3 = v300 ? 1 : 0;
    Open("aereo", "#01");
    Field({"nMinu", "#02", K::vkInteger, 9, 9, 0, "Número da Minuta"}, a.nMinu);
    Field({"nOCA", "#03", K::vkText, 11, 11, 0, "Número Operacional do Conhecimento Aéreo"}, a.nOCA);
    Field({"dPrevAereo", "#04", K::vkDate, 10, 10, required3, "Data prevista de entrega"}, Date(a.dPrevAereo));
    // In 3.00 natCarga is always written, even when all its members are empty, and it precedes
    // tarifa.
    if (v300) {
        natCarga();
    } else {
        Field({"xLAgEmi", "#05", K::vkText, 1, 20, 0, "Identificação do Emissor"}, a.xLAgEmi);
        Field({"IdT", "#06", K::vkText, 1, 14, 0, "Identificação Interna do Tomador"}, a.IdT);
    }
    Open("tarifa", "#07");
    Field({"CL", "#08", K::vkText, 1, 2, required3, "Classe"}, a.tarifa.CL);
    Field({"cTar", "#09", K::vkText, 1, 4, 0, "Código da Tarifa"}, a.tarifa.cTar);
    Field({"vTar", "#10", K::vkDecimal2, 1, 15, required3, "Valor da Tarifa"}, a.tarifa.vTar);
    Close("tarifa");
    // In 2.00 natCarga follows tarifa and appears only when some member is set. With xDime blank,
    // cInfManu 0 and cIMP blank, the group is omitted.
    if (!v300 && (!IsBlank(n.xDime) || n.cInfManu != 0 || !IsBlank(n.cIMP))) natCarga();
    Close("aereo");
}

// Waterway group. tpNav is written either after prtDest in 2.00 or as the last field in 3.00. Each
// container carries its own seals and, only when it lists NF or NF-e items, an infDoc.
void TWriterRun::Aquav() {
    const TAquav& a = m.infCTeNorm.aquav;
    Open("aquav", "#01");
    Field({"vPrest", "#02", K::vkDecimal2, 1, 15, 1, "Valor da prestação BC do AFRMM"}, a.vPrest);
    Field({"vAFRMM", "#03", K::vkDecimal2, 1, 15, 1, "Valor da AFRMM"}, a.vAFRMM);
    // Layout 3.00 has no booking, control number or ports, and its navigation
    // type closes the group.
    if (!v300) {
        Field({"nBooking", "#04", K::vkText, 1, 10, 0, "Número do Booking"}, a.nBooking);
        Field({"nCtrl", "#05", K::vkText, 1, 10, 0, "Número de Controle"}, a.nCtrl);
    }
    Field({"xNavio", "#06", K::vkText, 1, 60, 1, "Identificação do Navio"}, a.xNavio);
    for (const auto& balsa : a.balsa) {
        Open("balsa", "#07");
        Field({"xBalsa", "#08", K::vkText, 1, 60, 1, "Identificador da Balsa"}, balsa.xBalsa);
        Close("balsa");
    }
    // At most three barges before the alert; all of them are still written.
    Occurrences("#07", "balsa", a.balsa.Count(), 3, "3", "Identificador da Balsa");
    Field({"nViag", "#09", K::vkText, 1, 10, 0, "Número da Viagem"}, a.nViag);
    Field({"direc", "#10", K::vkText, 1, 1, 1, "Direção"}, EncodeDirecao(a.direc));
    // Declared once so that both positions, before irin in 2.00 and at the end in 3.00, write the
    // same row.
    const TWriterField tpNav{"tpNav", "#14", K::vkText, 1, 1, 1, "Tipo de Navegação"};
    if (!v300) {
        Field({"prtEmb", "#11", K::vkText, 1, 60, 0, "Porto de Embarque"}, a.prtEmb);
        Field({"prtTrans", "#12", K::vkText, 1, 60, 0, "Porto de Transbordo"}, a.prtTrans);
        Field({"prtDest", "#13", K::vkText, 1, 60, 0, "Porto de Destino"}, a.prtDest);
        Field(tpNav, EncodeTipoNavegacao(a.tpNav));
    }
    Field({"irin", "#15", K::vkText, 1, 10, 1, "IRIN do Navio"}, a.irin);
    for (const auto& c : a.detCont) {
        Open("detCont", "#16");
        Field({"nCont", "#17", K::vkText, 1, 20, 1, "Identificação do Container"}, c.nCont);
        for (const auto& seal : c.Lacre) {
            Open("lacre", "#18");
            Field({"nLacre", "#19", K::vkText, 1, 20, 1, "Número dos Lacres"}, seal.nLacre);
            Close("lacre");
        }
        Occurrences("#18", "Lacre", c.Lacre.Count(), 3, "3", "Número dos Lacres");
        // A container with neither NF nor NF-e items gets no infDoc group at all, and so no empty
        // group.
        if (!c.infDoc.infNF.Empty() || !c.infDoc.infNFe.Empty()) {
            Open("infDoc", "#20");
            for (const auto& nf : c.infDoc.infNF) {
                Open("infNF", "#21");
                Field({"serie", "#22", K::vkText, 1, 3, 1, "Série do Documento Fiscal"}, nf.serie);
                // Only digits reach the field; "12.345" is written as "12345".
                Field({"nDoc", "#23", K::vkDigits, 1, 20, 1, "Número da Nota Fiscal"}, ExtractDigits(nf.nDoc));
                Field({"unidRat", "#24", K::vkDecimal2, 1, 5, 0, "Quantidade Rateada"}, nf.unidRat);
                Close("infNF");
            }
            Occurrences("#21", "infNF", c.infDoc.infNF.Count(), 999, "999", "Informações da Nota Fiscal");
            for (const auto& nfe : c.infDoc.infNFe) {
                Open("infNFe", "#25");
                KeyField({"chave", "#26", K::vkText, 44, 44, 1, "Chave de acesso das NF-e referenciadas"}, nfe.chave,
                         kNFeKeyAlert);
                Field({"unidRat", "#27", K::vkDecimal2, 1, 5, 0, "Quantidade Rateada"}, nfe.unidRat);
                Close("infNFe");
            }
            Occurrences("#25", "infNFe", c.infDoc.infNFe.Count(), 999, "999", "Informações da Nota Fiscal");
            Close("infDoc");
        }
        Close("detCont");
    }
    Occurrences("#16", "detCont", a.detCont.Count(), 999, "999", "Detalhamento dos Containers");
    // The 3.00 position of tpNav, after all containers.
    if (v300) Field(tpNav, EncodeTipoNavegacao(a.tpNav));
    Close("aquav");
}

// Rail group. Layout 3.00 returns early: freight and railways sit inside trafMut and fluxo comes
// last. Layout 2.00 closes trafMut first, then writes fluxo, idTrem, vFrete, the railways and the
// wagons.
void TWriterRun::Ferrov() {
    const TFerrov& f = m.infCTeNorm.ferrov;
    // Each involved railway with both CNPJ and name blank is skipped silently, without an alert.
    // Its optional IE is tested against its address UF.
    const auto railways = [&] {
        for (const auto& e : f.ferroEnv) {
            if (IsBlank(e.CNPJ) && IsBlank(e.xNome)) continue;
            Open("ferroEnv", "#09");
            g.WriteCnpjForCountry("#10", e.CNPJ, kBrazil, true);
            Field({"cInt", "#11", K::vkText, 1, 10, 0, "Código interno da Ferrovia envolvida"}, e.cInt);
            if (!IsBlank(e.IE))
                StateRegistrationField({"IE", "#12", K::vkText, 2, 14, 1, "Inscrição Estadual"}, e.IE,
                                       e.enderFerro.UF, false);
            Field({"xNome", "#13", K::vkText, 2, 60, 1, "Razão Social ou Nome"}, e.xNome);
            const TEnderFerro& d = e.enderFerro;
            // The address is copied with country kBrazil and two trailing empty values. The
            // adjusted copy a is written, so the model's enderFerro stays unchanged.
            TAddressValues a{d.xLgr, d.nro, d.xCpl, d.xBairro, d.cMun, d.xMun, d.CEP, d.UF, kBrazil, "", ""};
            w.AdjustAddressForCountry(a.cMun, a.xMun, a.UF, kBrazil);
            Open("enderFerro", "#14");
            // With AjustarTagNro, a one- or two-digit number such as "7" is written as "007".
            WriteAddressElements(g, kEnderFerro, a, o.AjustarTagNro);
            Close("enderFerro");
            Close("ferroEnv");
        }
    };
    // vFrete and fluxo are declared once because each layout writes them at a different position.
    const TWriterField vFrete{"vFrete", "#08", K::vkDecimal2, 1, 15, 1, "Valor Total do Frete"};
    const TWriterField fluxo{"fluxo", "#06", K::vkText, 1, 10, 1, "Fluxo Ferroviário"};
    Open("ferrov", "#01");
    Field({"tpTraf", "#02", K::vkText, 1, 1, 1, "Tipo de Tráfego"}, EncodeTipoTrafego(f.tpTraf));
    Open("trafMut", "#03");
    Field({"respFat", "#04", K::vkText, 1, 1, 1, "Responsável pelo Faturamento"}, EncodeTrafegoMutuo(f.trafMut.respFat));
    Field({"ferrEmi", "#05", K::vkText, 1, 1, 1, "Ferrovia Emitente do CTe"}, EncodeTrafegoMutuo(f.trafMut.ferrEmi));
    // Wagons and the train ID are never written in 3.00, so their model data is ignored there.
    if (v300) {
        // Layout 3.00: the freight and the railways involved belong to the
        // mutual traffic, the flow closes the group; no train, no wagons.
        Field(vFrete, f.vFrete);
        railways();
        Close("trafMut");
        Field(fluxo, f.fluxo);
        Close("ferrov");
        return;
    }
    Close("trafMut");
    Field(fluxo, f.fluxo);
    Field({"idTrem", "#07", K::vkText, 1, 7, 0, "Identificação do Trem"}, f.idTrem);
    Field(vFrete, f.vFrete);
    railways();
    // Wagon weights come from the kWagonWeights rows after nVag, cap and tpVag. nVag must be
    // exactly eight digits.
    for (const auto& wagon : f.detVag) {
        Open("detVag", "#23");
        Field({"nVag", "#24", K::vkInteger, 8, 8, 1, "Identificação do vagão"}, wagon.nVag);
        Field({"cap", "#25", K::vkDecimal2, 1, 5, 0, "Capacidade em Toneladas"}, wagon.cap);
        Field({"tpVag", "#26", K::vkText, 3, 3, 0, "Tipo de Vagão"}, wagon.tpVag);
        WriteMemberRows<TDetVagCollectionItem, Currency>(g, kWagonWeights, wagon);
        Close("detVag");
    }
    Occurrences("#23", "detVag", f.detVag.Count(), 990, "990", "Identificação do vagão");
    Close("ferrov");
}

// Pipeline group, the same in every layout. vTar has six decimals and is optional; both dates are
// required.
void TWriterRun::Duto() {
    const TDuto& d = m.infCTeNorm.duto;
    Open("duto", "#01");
    Field({"vTar", "#02", K::vkDecimal6, 1, 15, 0, "Valor da Tarifa"}, d.vTar);
    Field({"dIni", "#03", K::vkDate, 10, 10, 1, "Data inicial"}, Date(d.dIni));
    Field({"dFim", "#04", K::vkDate, 10, 10, 1, "Data final"}, Date(d.dFim));
    Close("duto");
}

// Multimodal group, the same in every layout: the operator's certificate number and the encoded
// negotiable indicator, both required.
void TWriterRun::Multimodal() {
    const TMultimodal& mm = m.infCTeNorm.multimodal;
    Open("multimodal", "#01");
    Field({"COTM", "#02", K::vkText, 1, 255, 1, "Número do Certificado do Operador de Transporte Multimodal"},
          mm.COTM);
    Field({"indNegociavel", "#03", K::vkText, 1, 1, 1, "Indicador Negociável"},
          EncodeIndNegociavel(mm.indNegociavel));
    Close("multimodal");
}

}  // namespace cte::writer
