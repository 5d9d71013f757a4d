// The infCTeNorm block of the CT-e reader: service and referenced documents
// of a CT-e OS, cargo, the documents carried with their transport and cargo
// units, previous documents, insurance, the modals, dangerous goods, new
// vehicles, billing, substitution, global and linked services.
#include <string_view>

#include "cte/CTeReader.h"
#include "framework/Util.h"
#include "framework/xml/GroupReader.h"
#include "rtl/Convert.h"
#include "rtl/Strings.h"

namespace cte {

using namespace framework;

namespace {

// The fields of the units of the documents carried, read as tables: one
// pass over the unit's small group, which ends once every field is found
// (a transport unit's come before its cargo units), instead of a look-up
// per field in the index of the whole text. A document's own few fields
// and a seal's one are read a field at a time: there the look-ups cost
// less (the pass over a document would go over all its units to find that
// one field is absent).
const TFieldTable<TinfUnidTranspCollectionItem> kTransportUnitFields = {
    {"tpUnidTransp",
     [](TinfUnidTranspCollectionItem& unit, const TField& f) { unit.tpUnidTransp = DecodeUnidTransp(f.Text()); }},
    {"idUnidTransp", TextInto<&TinfUnidTranspCollectionItem::idUnidTransp>},
};
const TFieldTable<TinfUnidCargaCollectionItem> kCargoUnitFields = {
    {"tpUnidCarga",
     [](TinfUnidCargaCollectionItem& unit, const TField& f) { unit.tpUnidCarga = DecodeUnidCarga(f.Text()); }},
    {"idUnidCarga", TextInto<&TinfUnidCargaCollectionItem::idUnidCarga>},
    {"qtdRat", NumberInto<&TinfUnidCargaCollectionItem::qtdRat>},
};

// The cargo units at `level` (their seals one level down), appended.
void ReadCargoUnits(TGroupReader& r, int level, TinfUnidCargaCollection& units) {
    r.ReadEach(level, "infUnidCarga", units, [&](TinfUnidCargaCollectionItem& unit) {
        r.ReadFields(unit, kCargoUnitFields);
        r.ReadEach(level + 1, "lacUnidCarga", unit.lacUnidCarga,
                   [&](TlacUnidCargaCollectionItem& seal) { seal.nLacre = r.Text("nLacre"); });
    });
}

// A transport unit's own apportioned quantity. Its group holds its cargo
// units, whose qtdRat come first; the unit's own is the last one, when it
// follows the last cargo unit. Read as a decimal field's amount is, rounded
// to four places; a value that is no number refuses the document.
double TransportUnitQtdRat(const TLeitor& leitor) {
    constexpr size_t npos = std::string_view::npos;
    const std::string_view unit = leitor.Grupo();
    // The last "<name>" of the group, through the index of its text.
    const auto last = [&leitor](std::string_view name) {
        size_t found = npos;
        for (size_t at = leitor.FindTagInGrupo(name, '>', 0); at != npos; at = leitor.FindTagInGrupo(name, '>', at + 1))
            found = at;
        return found;
    };
    constexpr std::string_view open = "<qtdRat>";
    const size_t b = last("qtdRat");
    if (b == npos) return 0;
    const size_t c = last("/qtdRat");
    if (c == npos || c < b + open.size()) return 0;
    // A cargo unit closing after it: that unit's own, not the transport unit's.
    if (leitor.FindTagInGrupo("/infUnidCarga", '>', c) != npos) return 0;
    const std::string_view raw = rtl::TrimView(unit.substr(b + open.size(), c - b - open.size()));
    return framework::TRawValue(raw, leitor.IsDocumentText(), "qtdRat").Amount().ToDouble();
}

// The units of one document at `level` (the document one level up): its
// transport units with their seals and cargo units, or, only when it has
// none, its own cargo units.
template <class Document>
void ReadUnits(TGroupReader& r, int level, Document& doc) {
    r.ReadEach(level, "infUnidTransp", doc.infUnidTransp, [&](TinfUnidTranspCollectionItem& unit) {
        r.ReadFields(unit, kTransportUnitFields);
        unit.qtdRat = TransportUnitQtdRat(r.Leitor());
        r.ReadEach(level + 1, "lacUnidTransp", unit.lacUnidTransp,
                   [&](TlacUnidTranspCollectionItem& seal) { seal.nLacre = r.Text("nLacre"); });
        ReadCargoUnits(r, level + 1, unit.infUnidCarga);
    });
    if (doc.infUnidTransp.Count() == 0) ReadCargoUnits(r, level, doc.infUnidCarga);
}

}  // namespace

void TCTeR::ReadInfCTeNorm(TGroupReader& r) {
    if (!r.Cut(1, "infCTeNorm")) return;
    TInfCTeNorm& norm = cte_.infCTeNorm;

    if (r.Cut(2, "infServico")) {
        norm.infServico.xDescServ = r.Text("xDescServ");
        norm.infServico.qCarga = r.Amount("qCarga");
    }
    r.ReadEach(2, "infDocRef", norm.infDocRef, [&](TinfDocRefCollectionItem& ref) {
        ref.nDoc = r.Digits("nDoc");
        ref.serie = r.Text("serie");
        ref.subserie = r.Text("subserie");
        ref.dEmi = r.Date("dEmi");
        ref.vDoc = r.Amount("vDoc");
    });

    if (r.Cut(2, "infCarga")) {
        TInfCarga& carga = norm.infCarga;
        carga.vCarga = r.Amount("vCarga");
        carga.proPred = r.Text("proPred");
        carga.xOutCat = r.Text("xOutCat");
    }
    // The quantities are sought inside the cargo group only: a CT-e OS
    // without one carries its own quantities in infServico, which are no
    // cargo.
    r.ReadEach(3, "infQ", norm.infCarga.infQ, [&](TInfQCollectionItem& q) {
        // The unit code "00" to "05" is the unit's number; a number outside
        // that range keeps the first unit.
        const int unit = framework::WholeNumberOf(r.Text("cUnid"), "cUnid", framework::TConversion::cvCode);
        if (unit >= 0 && unit <= static_cast<int>(TUnidMed::uMMBTU)) q.cUnid = static_cast<TUnidMed>(unit);
        q.tpMed = r.Text("tpMed");
        q.qCarga = r.Amount("qCarga");
    });

    if (r.Cut(2, "infDoc")) ReadDocuments(r, 3, /*withUnits=*/true);
    ReadDocAnt(r);

    r.ReadEach(2, "seg", norm.seg, [&](TSegCollectionItem& seg) {
        seg.respSeg = DecodeRspSeg(r.Text("respSeg"));
        seg.xSeg = r.Text("xSeg");
        seg.nApol = r.Text("nApol");
        seg.nAver = r.Text("nAver");
        seg.vCarga = r.Amount("vCarga");
    });

    ReadModals(r);

    r.ReadEach(2, "peri", norm.peri, [&](TPeriCollectionItem& peri) {
        peri.nONU = r.Text("nONU");
        peri.xNomeAE = r.Text("xNomeAE");
        peri.xClaRisco = r.Text("xClaRisco");
        peri.grEmb = r.Text("grEmb");
        peri.qTotProd = r.Text("qTotProd");
        peri.qVolTipo = r.Text("qVolTipo");
        peri.pontoFulgor = r.Text("pontoFulgor");
    });
    r.ReadEach(2, "veicNovos", norm.veicNovos, [&](TVeicNovosCollectionItem& v) {
        v.chassi = r.Text("chassi");
        v.cCor = r.Text("cCor");
        v.xCor = r.Text("xCor");
        v.cMod = r.Text("cMod");
        v.vUnit = r.Amount("vUnit");
        v.vFrete = r.Amount("vFrete");
    });

    // The invoice's fields are read from the cobr group itself.
    if (r.Cut(2, "cobr")) {
        TCobr& cobr = norm.cobr;
        cobr.fat.nFat = r.Text("nFat");
        cobr.fat.vOrig = r.Amount("vOrig");
        cobr.fat.vDesc = r.Amount("vDesc");
        cobr.fat.vLiq = r.Amount("vLiq");
        r.ReadEach(3, "dup", cobr.dup, [&](TDupCollectionItem& dup) {
            dup.nDup = r.Text("nDup");
            dup.dVenc = r.Date("dVenc");
            dup.vDup = r.Amount("vDup");
        });
    }

    ReadInfCteSub(r);
    if (r.Cut(2, "infGlobalizado")) norm.infGlobalizado.xObs = r.Text("xObs");
    if (r.Cut(2, "infServVinc"))
        r.ReadEach(3, "infCTeMultimodal", norm.infServVinc.infCTeMultimodal,
                   [&](TinfCTeMultimodalCollectionItem& m) { m.chCTeMultimodal = r.Text("chCTeMultimodal"); });
}

// The three document lists inside the group cut at level - 1 (infDoc, or
// the sender before layout 2.00, whose documents have no forecast date nor
// units of their own).
void TCTeR::ReadDocuments(TGroupReader& r, int level, bool withUnits) {
    TInfDoc& docs = cte_.infCTeNorm.infDoc;
    r.ReadEach(level, "infNF", docs.infNF, [&](TInfNFCollectionItem& nf) {
        nf.nRoma = r.Text("nRoma");
        nf.nPed = r.Text("nPed");
        nf.modelo = DecodeModeloNF(r.Text("mod"));
        nf.serie = r.Text("serie");
        nf.nDoc = r.Digits("nDoc");
        nf.dEmi = r.Date("dEmi");
        nf.vBC = r.Amount("vBC");
        nf.vICMS = r.Amount("vICMS");
        nf.vBCST = r.Amount("vBCST");
        nf.vST = r.Amount("vST");
        nf.vProd = r.Amount("vProd");
        nf.vNF = r.Amount("vNF");
        nf.nCFOP = r.Integer("nCFOP");
        nf.nPeso = r.Amount("nPeso");
        nf.PIN = r.Text("PIN");
        if (!withUnits) return;
        nf.dPrev = r.Date("dPrev");
        ReadUnits(r, level + 1, nf);
    });
    r.ReadEach(level, "infNFe", docs.infNFe, [&](TInfNFeCollectionItem& nfe) {
        nfe.chave = r.Text("chave");
        nfe.PIN = r.Text("PIN");
        if (!withUnits) return;
        nfe.dPrev = r.Date("dPrev");
        ReadUnits(r, level + 1, nfe);
    });
    r.ReadEach(level, "infOutros", docs.infOutros, [&](TInfOutrosCollectionItem& other) {
        other.tpDoc = DecodeTipoDocumento(r.Text("tpDoc"));
        other.descOutros = r.Text("descOutros");
        other.nDoc = r.Text("nDoc");
        other.dEmi = r.Date("dEmi");
        other.vDocFisc = r.Amount("vDocFisc");
        if (!withUnits) return;
        other.dPrev = r.Date("dPrev");
        ReadUnits(r, level + 1, other);
    });
}

// The previous documents, by issuer; an electronic one's key is chCTe from
// layout 3.00 on.
void TCTeR::ReadDocAnt(TGroupReader& r) {
    if (!r.Cut(2, "docAnt")) return;
    const char* keyTag = Layout3OrLater() ? "chCTe" : "chave";
    r.ReadEach(3, "emiDocAnt", cte_.infCTeNorm.docAnt.emiDocAnt, [&](TEmiDocAntCollectionItem& issuer) {
        issuer.CNPJCPF = r.CnpjCpf();
        issuer.IE = r.Text("IE");
        issuer.UF = r.Text("UF");
        issuer.xNome = r.Text("xNome");
        r.ReadEach(4, "idDocAnt", issuer.idDocAnt, [&](TIdDocAntCollectionItem& group) {
            r.ReadEach(5, "idDocAntPap", group.idDocAntPap, [&](TIdDocAntPapCollectionItem& pap) {
                pap.tpDoc = DecodeTipoDocumentoAnterior(r.Text("tpDoc"));
                pap.serie = r.Text("serie");
                pap.subser = r.Text("subser");
                // The layouts allow text here: the number its digits make.
                pap.nDoc = r.DigitsNumber("nDoc");
                pap.dEmi = r.Date("dEmi");
            });
            r.ReadEach(5, "idDocAntEle", group.idDocAntEle,
                       [&](TIdDocAntEleCollectionItem& ele) { ele.chave = r.Text(keyTag); });
        });
    });
}

// ---------------------------------------------------------------------------
// Modals: sought directly in infCTeNorm (inside infModal where the layout
// has it), each only when found.

void TCTeR::ReadModals(TGroupReader& r) {
    TInfCTeNorm& norm = cte_.infCTeNorm;
    ReadRodo(r);

    if (r.Cut(2, "rodoOS")) {
        TRodoOS& os = norm.rodoOS;
        os.TAF = r.Text("TAF");
        os.NroRegEstadual = r.Text("NroRegEstadual");
        if (r.Cut(3, "veic")) {
            os.veic.placa = r.Text("placa");
            os.veic.RENAVAM = r.Text("RENAVAM");
            os.veic.UF = r.Text("UF");
            if (r.Cut(4, "prop")) {
                TPropOS& prop = os.veic.prop;
                prop.CNPJCPF = r.CnpjCpf();
                prop.TAF = r.Text("TAF");
                prop.NroRegEstadual = r.Text("NroRegEstadual");
                prop.xNome = r.Text("xNome");
                prop.IE = r.Text("IE");
                prop.UF = r.Text("UF");
                prop.tpProp = DecodeProp(r.Text("tpProp"));
            }
        }
    }

    if (r.Cut(2, "aereo")) {
        TAereo& aereo = norm.aereo;
        aereo.nMinu = r.Integer("nMinu");
        aereo.nOCA = r.Text("nOCA");
        aereo.dPrevAereo = r.Date("dPrevAereo");
        aereo.xLAgEmi = r.Text("xLAgEmi");
        aereo.IdT = r.Text("IdT");
        if (r.Cut(3, "tarifa")) {
            aereo.tarifa.CL = r.Text("CL");
            aereo.tarifa.cTar = r.Text("cTar");
            aereo.tarifa.vTar = r.Amount("vTar");
        }
        if (r.Cut(3, "natCarga")) {
            aereo.natCarga.xDime = r.Text("xDime");
            aereo.natCarga.cInfManu = r.Integer("cInfManu");
            aereo.natCarga.cIMP = r.Text("cIMP");
        }
    }

    ReadAquav(r);
    ReadFerrov(r);

    if (r.Cut(2, "duto")) {
        norm.duto.vTar = r.Amount("vTar");
        norm.duto.dIni = r.Date("dIni");
        norm.duto.dFim = r.Date("dFim");
    }
    if (r.Cut(2, "multimodal")) {
        norm.multimodal.COTM = r.Text("COTM");
        norm.multimodal.indNegociavel = DecodeIndNegociavel(r.Text("indNegociavel"));
    }
}

void TCTeR::ReadRodo(TGroupReader& r) {
    if (!r.Cut(2, "rodo")) return;
    TRodo& rodo = cte_.infCTeNorm.rodo;
    rodo.RNTRC = r.Text("RNTRC");
    rodo.dPrev = r.Date("dPrev");
    rodo.lota = DecodeLotacao(r.Text("lota"));
    rodo.CIOT = r.Text("CIOT");

    // Before layout 2.00 the documents' forecast date is the road modal's.
    if (Before2()) {
        TInfDoc& docs = cte_.infCTeNorm.infDoc;
        for (TInfNFeCollectionItem& doc : docs.infNFe) doc.dPrev = rodo.dPrev;
        for (TInfNFCollectionItem& doc : docs.infNF) doc.dPrev = rodo.dPrev;
        for (TInfOutrosCollectionItem& doc : docs.infOutros) doc.dPrev = rodo.dPrev;
    }

    r.ReadEach(3, "occ", rodo.occ, [&](TOccCollectionItem& occ) {
        occ.serie = r.Text("serie");
        occ.nOcc = r.Integer("nOcc");
        occ.dEmi = r.Date("dEmi");
        if (r.Cut(4, "emiOcc")) {
            occ.emiOcc.CNPJ = r.Text("CNPJ");
            occ.emiOcc.cInt = r.Text("cInt");
            occ.emiOcc.IE = r.Text("IE");
            occ.emiOcc.UF = r.Text("UF");
            occ.emiOcc.fone = r.Text("fone");
        }
    });
    r.ReadEach(3, "valePed", rodo.valePed, [&](TValePedCollectionItem& vale) {
        vale.CNPJForn = r.Text("CNPJForn");
        vale.nCompra = r.Text("nCompra");
        vale.CNPJPg = r.Text("CNPJPg");
        vale.vValePed = r.Amount("vValePed");
    });
    r.ReadEach(3, "veic", rodo.veic, [&](TVeicCollectionItem& veic) {
        veic.cInt = r.Text("cInt");
        veic.RENAVAM = r.Text("RENAVAM");
        veic.placa = r.Text("placa");
        veic.tara = r.Integer("tara");
        veic.capKG = r.Integer("capKG");
        veic.capM3 = r.Integer("capM3");
        veic.tpProp = DecodeTipoPropriedade(r.Text("tpProp"));
        veic.tpVeic = DecodeTipoVeiculo(r.Text("tpVeic"));
        veic.tpRod = DecodeTipoRodado(r.Text("tpRod"));
        veic.tpCar = DecodeTipoCarroceria(r.Text("tpCar"));
        veic.UF = r.Text("UF");
        if (r.Cut(4, "prop")) {
            veic.Prop.CNPJCPF = r.CnpjCpf();
            veic.Prop.RNTRC = r.Text("RNTRC");
            veic.Prop.xNome = r.Text("xNome");
            veic.Prop.IE = r.Text("IE");
            veic.Prop.UF = r.Text("UF");
            veic.Prop.tpProp = DecodeProp(r.Text("tpProp"));
        }
    });
    r.ReadEach(3, "lacRodo", rodo.lacRodo,
               [&](TLacRodoCollectionItem& seal) { seal.nLacre = r.Text("nLacre"); });
    r.ReadEach(3, "moto", rodo.moto, [&](TMotoCollectionItem& moto) {
        moto.xNome = r.Text("xNome");
        moto.CPF = r.Text("CPF");
    });
}

void TCTeR::ReadAquav(TGroupReader& r) {
    if (!r.Cut(2, "aquav")) return;
    TAquav& aquav = cte_.infCTeNorm.aquav;
    aquav.vPrest = r.Amount("vPrest");
    aquav.vAFRMM = r.Amount("vAFRMM");
    aquav.nBooking = r.Text("nBooking");
    aquav.nCtrl = r.Text("nCtrl");
    aquav.xNavio = r.Text("xNavio");
    aquav.nViag = r.Text("nViag");
    aquav.direc = DecodeDirecao(r.Text("direc"));
    aquav.prtEmb = r.Text("prtEmb");
    aquav.prtTrans = r.Text("prtTrans");
    aquav.prtDest = r.Text("prtDest");
    aquav.tpNav = DecodeTipoNavegacao(r.Text("tpNav"));
    aquav.irin = r.Text("irin");
    r.ReadEach(3, "balsa", aquav.balsa, [&](TBalsaCollectionItem& b) { b.xBalsa = r.Text("xBalsa"); });
    r.ReadEach(3, "detCont", aquav.detCont, [&](TdetContCollectionItem& cont) {
        cont.nCont = r.Text("nCont");
        r.ReadEach(4, "lacre", cont.Lacre, [&](TLacreCollectionItem& seal) { seal.nLacre = r.Text("nLacre"); });
        if (!r.Cut(4, "infDoc")) return;
        r.ReadEach(5, "infNF", cont.infDoc.infNF, [&](TInfNFAquavCollectionItem& nf) {
            nf.serie = r.Text("serie");
            nf.nDoc = r.Text("nDoc");
            nf.unidRat = r.Number("unidRat");
        });
        r.ReadEach(5, "infNFe", cont.infDoc.infNFe, [&](TInfNFeAquavCollectionItem& nfe) {
            nfe.chave = r.Text("chave");
            nfe.unidRat = r.Number("unidRat");
        });
    });
}

void TCTeR::ReadFerrov(TGroupReader& r) {
    if (!r.Cut(2, "ferrov")) return;
    TFerrov& ferrov = cte_.infCTeNorm.ferrov;
    ferrov.tpTraf = DecodeTipoTrafego(r.Text("tpTraf"));
    ferrov.fluxo = r.Text("fluxo");
    ferrov.idTrem = r.Text("idTrem");
    ferrov.vFrete = r.Amount("vFrete");
    if (r.Cut(3, "trafMut")) {
        ferrov.trafMut.respFat = DecodeTrafegoMutuo(r.Text("respFat"));
        ferrov.trafMut.ferrEmi = DecodeTrafegoMutuo(r.Text("ferrEmi"));
    }
    r.ReadEach(3, "ferroEnv", ferrov.ferroEnv, [&](TFerroEnvCollectionItem& env) {
        env.CNPJ = r.Text("CNPJ");
        env.cInt = r.Text("cInt");
        env.IE = r.Text("IE");
        env.xNome = r.Text("xNome");
        if (r.Cut(4, "enderFerro")) r.ReadAddressLines(env.enderFerro);
    });
    r.ReadEach(3, "detVag", ferrov.detVag, [&](TDetVagCollectionItem& vag) {
        vag.nVag = r.Integer("nVag");
        vag.cap = r.Amount("cap");
        vag.tpVag = r.Text("tpVag");
        vag.pesoR = r.Amount("pesoR");
        vag.pesoBC = r.Amount("pesoBC");
    });
}

// The substitution data; indAlteraToma is read from the infCteSub group and
// changes the model only when the document gives it.
void TCTeR::ReadInfCteSub(TGroupReader& r) {
    if (!r.Cut(2, "infCteSub")) return;
    TInfCteSub& sub = cte_.infCTeNorm.infCteSub;
    sub.chCte = r.Text("chCte");
    if (Layout3OrLater()) sub.refCteAnu = r.Text("refCteAnu");
    const std::string indAlteraToma = r.Text("indAlteraToma");
    if (r.Cut(3, "tomaICMS")) {
        sub.tomaICMS.refNFe = r.Text("refNFe");
        sub.tomaICMS.refCte = r.Text("refCte");
        if (r.Cut(4, "refNF")) {
            TRefNF& ref = sub.tomaICMS.refNF;
            ref.CNPJCPF = r.CnpjCpf();
            ref.modelo = r.Text("mod");
            ref.serie = r.Integer("serie");
            ref.subserie = r.Integer("subserie");
            ref.nro = r.Integer("nro");
            ref.valor = r.Amount("valor");
            ref.dEmi = r.Date("dEmi");
        }
    }
    if (r.Cut(3, "tomaNaoICMS")) sub.tomaNaoICMS.refCteAnu = r.Text("refCteAnu");
    if (!indAlteraToma.empty()) sub.indAlteraToma = DecodeIndicador(indAlteraToma);
}

}  // namespace cte
