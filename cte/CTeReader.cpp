/*
 * Fills one CT-e or CT-e OS model from a document's text. ReadXml first reads the infCte frame,
 * storing Id and versao, then runs the group readers in document order: identification and takers,
 * complement, parties, values and taxes, infCTeNorm, and the closing groups. Each reader cuts a
 * group at a nesting level through TGroupReader and reads that group's fields. The versao stored
 * from the frame drives every Layout3OrLater, Before3 and Before2 test made by the readers after
 * it. The anonymous namespace holds the shared party, address and place readers, the field tables
 * of two tax groups, and the ICMS group table with the CSTs each group accepts.
 */
#include "cte/CTeReader.h"

#include "framework/xml/GroupReader.h"
#include "rtl/Convert.h"
#include "rtl/Strings.h"

namespace cte {

using namespace framework;

namespace {

// The ten fields of a party's address.
void ReadEndereco(const TGroupReader& r, TEndereco& ender) {
    r.ReadAddressLines(ender);
    ender.cPais = r.Integer("cPais");
    ender.xPais = r.Text("xPais");
}

// The shipper and the receiver: the same fields, each with its address.
template <class Party>
void ReadParty(TGroupReader& r, Party& party, std::string_view enderTag, TEndereco Party::*ender) {
    party.CNPJCPF = r.CnpjCpf();
    party.IE = r.Text("IE");
    party.xNome = r.Text("xNome");
    party.fone = r.Text("fone");
    party.email = r.Text("email");
    // The party's own fields are read before this level-2 cut narrows the reader to the address
    // group; the member pointer picks which address (enderExped or enderReceb) receives it.
    if (r.Cut(2, enderTag)) ReadEndereco(r, party.*ender);
}

// The pick-up and delivery places.
void ReadLocal(const TGroupReader& r, TLocal& local) {
    // The place's CNPJ/CPF and name come from its own group; the sender and recipient readers pass
    // the place's tag so that these are not taken as theirs.
    local.CNPJCPF = r.CnpjCpf();
    local.xNome = r.Text("xNome");
    local.xLgr = r.Text("xLgr");
    local.nro = r.Text("nro");
    local.xCpl = r.Text("xCpl");
    local.xBairro = r.Text("xBairro");
    local.cMun = r.Integer("cMun");
    local.xMun = r.Text("xMun");
    local.UF = r.Text("UF");
}

// A whole number written as text; EVariantTypeCastError naming the tag when
// it is absent, empty or not a whole number.
int WholeNumber(const TGroupReader& r, std::string_view tag) { return framework::WholeNumberOf(r.Text(tag), tag); }

// The ICMS situation groups, each accepted only with the CSTs the layout
// gives it; a group found later overwrites SituTrib.
struct IcmsGroup {
    // Sought at level 3, inside the ICMS group.
    std::string_view tag;
    std::string_view csts;  // "|00|", "|40|41|51|" ...; empty: any (no CST)
    TzorCSTIcms situTrib;   // ICMS45's is the CST read
};
// The groups are tried in this order, and each accepted one overwrites SituTrib, so with several
// present the one listed last wins: ICMS00 and ICMSSN both present leave SituTrib as cstICMSSN.
const IcmsGroup kIcmsGroups[] = {
    {"ICMS00", "|00|", TzorCSTIcms::cst00},
    {"ICMS20", "|20|", TzorCSTIcms::cst20},
    {"ICMS45", "|40|41|51|", TzorCSTIcms::cst40},
    {"ICMS60", "|60|", TzorCSTIcms::cst60},
    {"ICMS90", "|90|", TzorCSTIcms::cst90},
    {"ICMSOutraUF", "|90|", TzorCSTIcms::cstICMSOutraUF},
    {"ICMSSN", "", TzorCSTIcms::cstICMSSN},
};

// An empty list accepts any CST, even an empty one. Otherwise the CST must be non-empty, contain
// no '|', and appear as "|cst|". For ICMS45, "41" matches "|41|" and is accepted, "4" is refused,
// and "40|41" is refused by the '|' test, though "|40|41|" is in the list.
bool AcceptsCst(const IcmsGroup& group, const std::string& cst) {
    return group.csts.empty() ||
           (!cst.empty() && cst.find('|') == std::string::npos &&
            group.csts.find("|" + cst + "|") != std::string_view::npos);
}

// Each entry pairs a tag with the member its amount goes into; ReadValuesAndTaxes applies the
// table to the cut ICMSUFFim group with ReadFields.
const TFieldTable<TICMSUFFim> kICMSUFFimFields = {
    {"vBCUFFim", AmountInto<&TICMSUFFim::vBCUFFim>},
    {"pFCPUFFim", AmountInto<&TICMSUFFim::pFCPUFFim>},
    {"pICMSUFFim", AmountInto<&TICMSUFFim::pICMSUFFim>},
    {"pICMSInter", AmountInto<&TICMSUFFim::pICMSInter>},
    {"pICMSInterPart", AmountInto<&TICMSUFFim::pICMSInterPart>},
    {"vFCPUFFim", AmountInto<&TICMSUFFim::vFCPUFFim>},
    {"vICMSUFFim", AmountInto<&TICMSUFFim::vICMSUFFim>},
    {"vICMSUFIni", AmountInto<&TICMSUFFim::vICMSUFIni>},
};

// The same kind of table for the infTribFed group, one amount per federal tax.
const TFieldTable<TinfTribFed> kTribFedFields = {
    {"vPIS", AmountInto<&TinfTribFed::vPIS>},
    {"vCOFINS", AmountInto<&TinfTribFed::vCOFINS>},
    {"vIR", AmountInto<&TinfTribFed::vIR>},
    {"vINSS", AmountInto<&TinfTribFed::vINSS>},
    {"vCSLL", AmountInto<&TinfTribFed::vCSLL>},
};

// The document's root element: "CTeOS" when a <CTeOS> stands before its
// infCte, else "CTe" (what the collection reads, even when the root's own
// tag is broken).
std::string RootElement(std::string_view text) {
    // With no "<infCte" in the text, find gives npos and substr keeps the whole text as the head.
    const std::size_t infCte = text.find("<infCte");
    const std::string_view head = text.substr(0, infCte);
    const auto opens = [head](std::string_view tag) {
        // Every occurrence of the tag in the head is checked, not only the first. It counts only
        // when followed by a space or '>', so "<CTeOS versao=..." counts while a longer name
        // beginning "<CTeOS" does not.
        for (std::size_t at = head.find(tag); at != std::string_view::npos; at = head.find(tag, at + 1)) {
            const std::size_t after = at + tag.size();
            if (after < head.size() && (head[after] == ' ' || head[after] == '>')) return true;
        }
        return false;
    };
    // A CTe, a cteProc, or a head with no match at all gives "CTe".
    return opens("<CTeOS") ? "CTeOS" : "CTe";
}

}  // namespace

// Order matters here. The frame's versao must be stored before any reader tests the layout. The
// parties come before infCTeNorm because, before layout 2.00, the sender's documents read in
// ReadParties must already exist when ReadRodo copies the road modal's forecast date onto them.
bool TCTeR::ReadXml() {
    TGroupReader r(leitor_);
    const TGroupReader::Frame frame = r.ReadFrame("infCte");
    cte_.infCTe.Id = frame.id;
    cte_.infCTe.versao = frame.versao;
    // Taken from the whole text held by the reader, not from the frame.
    cte_.infCTe.root = RootElement(leitor_.ArquivoView());

    ReadIde(r);
    ReadCompl(r);
    ReadParties(r);
    ReadValuesAndTaxes(r);
    ReadInfCTeNorm(r);
    ReadClosingGroups(r);
    return true;
}

// ---------------------------------------------------------------------------
// Identification and service takers

void TCTeR::ReadIde(TGroupReader& r) {
    TIde& ide = cte_.ide;
    if (r.Cut(1, "ide")) {
        ide.cUF = r.Integer("cUF");
        ide.cCT = WholeNumber(r, "cCT");
        ide.CFOP = WholeNumber(r, "CFOP");
        ide.natOp = r.Text("natOp");
        // forPag is read only for layouts before 3.00.
        if (Before3()) ide.forPag = DecodeFormaPagamentoCTe(r.Text("forPag"));
        ide.modelo = WholeNumber(r, "mod");
        ide.serie = r.Integer("serie");
        ide.nCT = r.Integer("nCT");
        ide.dhEmi = r.DateTime("dhEmi");
        ide.tpImp = DecodeTipoImpressao(r.Text("tpImp"));
        ide.tpEmis = DecodeTipoEmissao(r.Text("tpEmis"));
        ide.cDV = r.Integer("cDV");
        ide.tpAmb = DecodeTipoAmbiente(r.Text("tpAmb"));
        ide.tpCTe = DecodeTipoCTe(r.Text("tpCTe"));
        ide.procEmi = DecodeProcessoEmissao(r.Text("procEmi"));
        ide.verProc = r.Text("verProc");
        if (Layout3OrLater())
            ide.indGlobalizado = r.Text("indGlobalizado") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
        ide.refCTe = r.Text("refCTE");
        ide.cMunEnv = r.Integer("cMunEnv");
        ide.xMunEnv = r.Text("xMunEnv");
        ide.UFEnv = r.Text("UFEnv");
        ide.modal = DecodeModal(r.Text("modal"));
        ide.tpServ = DecodeTipoServico(r.Text("tpServ"));
        ide.cMunIni = r.Integer("cMunIni");
        ide.xMunIni = r.Text("xMunIni");
        ide.UFIni = r.Text("UFIni");
        ide.cMunFim = r.Integer("cMunFim");
        ide.xMunFim = r.Text("xMunFim");
        ide.UFFim = r.Text("UFFim");
        ide.retira = DecodeRetira(r.Text("retira"));
        ide.xDetRetira = r.Text("xDetRetira");
        if (Layout3OrLater()) ide.indIEToma = DecodeIndIEDest(r.Text("indIEToma"));
        ide.dhCont = r.DateTime("dhCont");
        ide.xJust = r.Text("xJust");
    }

    // Cutting ide again makes the taker role be sought only inside ide; from layout 3.00 its group
    // is toma3, before that toma03.
    if (r.Cut(1, "ide") && r.Cut(2, Layout3OrLater() ? "toma3" : "toma03"))
        ide.toma03.Toma = DecodeTomador(r.Text("toma"));

    // toma4 is read independently of toma3, so a document carrying both fills both parts of the
    // model.
    if (r.Cut(1, "ide") && r.Cut(2, "toma4")) {
        TToma4& toma4 = ide.toma4;
        toma4.toma = DecodeTomador(r.Text("toma"));
        toma4.CNPJCPF = r.CnpjCpf();
        toma4.IE = r.Text("IE");
        toma4.xNome = r.Text("xNome");
        toma4.xFant = r.Text("xFant");
        toma4.fone = r.Text("fone");
        toma4.email = r.Text("email");
        // The taker's address sits one level below toma4, at level 3.
        if (r.Cut(3, "enderToma")) ReadEndereco(r, toma4.enderToma);
    }
}

// ---------------------------------------------------------------------------
// Complement: route, planned delivery, observations

void TCTeR::ReadCompl(TGroupReader& r) {
    // Without compl, the delivery types keep whatever values the model already held.
    if (!r.Cut(1, "compl")) return;
    TCompl& compl_ = cte_.Compl;
    compl_.xCaracAd = r.Text("xCaracAd");
    compl_.xCaracSer = r.Text("xCaracSer");
    compl_.xEmi = r.Text("xEmi");
    compl_.origCalc = r.Text("origCalc");
    compl_.destCalc = r.Text("destCalc");
    compl_.xObs = r.Text("xObs");

    if (r.Cut(2, "fluxo")) {
        TFluxo& fluxo = compl_.fluxo;
        fluxo.xOrig = r.Text("xOrig");
        fluxo.xDest = r.Text("xDest");
        fluxo.xRota = r.Text("xRota");
        // Each pass found inside fluxo is appended to the list.
        r.ReadEach(3, "pass", fluxo.pass, [&](TPassCollectionItem& pass) { pass.xPass = r.Text("xPass"); });
    }

    // The delivery groups say which date and which time the document
    // carries; a compl without them carries neither.
    TEntrega& entrega = compl_.Entrega;
    entrega.TipoData = TzorteTipoDataPeriodo::tdNaoInformado;
    entrega.TipoHora = TzorteTipoHorarioIntervalo::thNaoInformado;
    // The date groups are checked in this order and each found one overwrites TipoData, so with
    // several present noPeriodo wins over comData, and comData wins over semData. Likewise noInter
    // wins over comHora, and comHora over semHora, for TipoHora.
    if (r.Cut(2, "Entrega")) {
        if (r.Cut(3, "semData")) {
            entrega.TipoData = TzorteTipoDataPeriodo::tdSemData;
            entrega.semData.tpPer = DecodeTipoDataPeriodo(r.Text("tpPer"));
        }
        if (r.Cut(3, "comData")) {
            entrega.TipoData = TzorteTipoDataPeriodo::tdNaData;
            entrega.comData.tpPer = DecodeTipoDataPeriodo(r.Text("tpPer"));
            entrega.comData.dProg = r.Date("dProg");
        }
        if (r.Cut(3, "noPeriodo")) {
            entrega.TipoData = TzorteTipoDataPeriodo::tdNoPeriodo;
            entrega.noPeriodo.tpPer = DecodeTipoDataPeriodo(r.Text("tpPer"));
            entrega.noPeriodo.dIni = r.Date("dIni");
            entrega.noPeriodo.dFim = r.Date("dFim");
        }
        if (r.Cut(3, "semHora")) {
            entrega.TipoHora = TzorteTipoHorarioIntervalo::thSemHorario;
            entrega.semHora.tpHor = DecodeTipoHorarioIntervalo(r.Text("tpHor"));
        }
        if (r.Cut(3, "comHora")) {
            entrega.TipoHora = TzorteTipoHorarioIntervalo::thNoHorario;
            entrega.comHora.tpHor = DecodeTipoHorarioIntervalo(r.Text("tpHor"));
            entrega.comHora.hProg = r.Time("hProg");
        }
        if (r.Cut(3, "noInter")) {
            entrega.TipoHora = TzorteTipoHorarioIntervalo::thNoIntervalo;
            entrega.noInter.tpHor = DecodeTipoHorarioIntervalo(r.Text("tpHor"));
            entrega.noInter.hIni = r.Time("hIni");
            entrega.noInter.hFim = r.Time("hFim");
        }
    }

    // The observation's field name is its xCampo attribute.
    r.ReadEach(2, "ObsCont", compl_.ObsCont, [&](TObsContCollectionItem& obs) {
        obs.xCampo = r.Attribute("xCampo=", "ObsCont");
        obs.xTexto = r.Text("xTexto");
    });
    r.ReadEach(2, "ObsFisco", compl_.ObsFisco, [&](TObsFiscoCollectionItem& obs) {
        obs.xCampo = r.Attribute("xCampo=", "ObsFisco");
        obs.xTexto = r.Text("xTexto");
    });
}

// ---------------------------------------------------------------------------
// Parties

void TCTeR::ReadParties(TGroupReader& r) {
    // The issuer's id is read only as CNPJ, with no CPF alternative.
    if (r.Cut(1, "emit")) {
        TEmit& issuer = cte_.Emit;
        issuer.CNPJ = r.Text("CNPJ");
        issuer.IE = r.Text("IE");
        issuer.xNome = r.Text("xNome");
        issuer.xFant = r.Text("xFant");
        if (r.Cut(2, "enderEmit")) {
            r.ReadAddressLines(issuer.enderEmit);
            // The issuer's phone is read inside enderEmit, after the address lines.
            issuer.enderEmit.fone = r.Text("fone");
        }
    }

    // The CT-e OS's taker; sought anywhere, so in a CT-e the first toma is
    // the role inside toma3 or toma4 and the fields read empty.
    if (Layout3OrLater() && r.Cut(1, "toma")) {
        TToma& toma = cte_.toma;
        toma.CNPJCPF = r.CnpjCpf();
        toma.IE = r.Text("IE");
        toma.xNome = r.Text("xNome");
        toma.xFant = r.Text("xFant");
        toma.fone = r.Text("fone");
        toma.email = r.Text("email");
        if (r.Cut(2, "enderToma")) ReadEndereco(r, toma.enderToma);
    }

    // The pick-up place's own CNPJ and name are not the sender's.
    if (r.Cut(1, "rem")) {
        TRem& rem = cte_.rem;
        rem.CNPJCPF = r.CnpjCpf("locColeta");
        rem.IE = r.Text("IE");
        rem.xNome = r.Text("xNome", "locColeta");
        rem.xFant = r.Text("xFant");
        rem.fone = r.Text("fone");
        rem.email = r.Text("email");
        if (r.Cut(2, "enderReme")) ReadEndereco(r, rem.enderReme);
        // The sender's address and the pick-up place are sibling groups, each cut at level 2
        // inside rem.
        if (r.Cut(2, "locColeta")) ReadLocal(r, rem.locColeta);
        // Before layout 2.00 the documents carried were the sender's.
        if (Before2()) ReadDocuments(r, 2, /*withUnits=*/false);
    }

    // Shipper and receiver share one reader; only the address tag and the address member differ.
    if (r.Cut(1, "exped")) ReadParty(r, cte_.exped, "enderExped", &TExped::enderExped);
    if (r.Cut(1, "receb")) ReadParty(r, cte_.receb, "enderReceb", &TReceb::enderReceb);

    // The delivery place's own CNPJ and name are not the recipient's.
    if (r.Cut(1, "dest")) {
        TDest& dest = cte_.dest;
        dest.CNPJCPF = r.CnpjCpf("locEnt");
        dest.IE = r.Text("IE");
        dest.xNome = r.Text("xNome", "locEnt");
        dest.fone = r.Text("fone");
        dest.ISUF = r.Text("ISUF");
        dest.email = r.Text("email");
        if (r.Cut(2, "enderDest")) ReadEndereco(r, dest.enderDest);
        if (r.Cut(2, "locEnt")) ReadLocal(r, dest.locEnt);
    }
}

// ---------------------------------------------------------------------------
// Service values and taxes

void TCTeR::ReadValuesAndTaxes(TGroupReader& r) {
    if (r.Cut(1, "vPrest")) {
        TVPrest& vPrest = cte_.vPrest;
        vPrest.vTPrest = r.Amount("vTPrest");
        vPrest.vRec = r.Amount("vRec");
        // Each Comp found is appended, with its name and amount.
        r.ReadEach(2, "Comp", vPrest.Comp, [&](TCompCollectionItem& comp) {
            comp.xNome = r.Text("xNome");
            comp.vComp = r.Amount("vComp");
        });
    }

    // Without imp, the ICMS, ICMSUFFim and infTribFed parts are all left as they were.
    if (!r.Cut(1, "imp")) return;
    TImp& imp = cte_.imp;
    imp.vTotTrib = r.Amount("vTotTrib");
    imp.infAdFisco = r.Text("infAdFisco");
    ReadIcms(r);
    if (r.Cut(2, "ICMSUFFim")) r.ReadFields(imp.ICMSUFFim, kICMSUFFimFields);
    if (r.Cut(2, "infTribFed")) r.ReadFields(imp.infTribFed, kTribFedFields);
}

void TCTeR::ReadIcms(TGroupReader& r) {
    // Every group of the table is then sought inside ICMS, not just the first one found.
    if (!r.Cut(2, "ICMS")) return;
    TICMS& icms = cte_.imp.ICMS;
    for (const IcmsGroup& group : kIcmsGroups) {
        if (!r.Cut(3, group.tag)) continue;
        const std::string cstText = r.Text("CST");
        // A group whose CST does not fit is skipped whole, leaving its fields and SituTrib
        // unchanged; for example, ICMS00 carrying CST "20" is ignored.
        if (!AcceptsCst(group, cstText)) continue;
        const TzorCSTIcms cst = DecodeCSTIcms(cstText);
        // The dispatch compares string_view tags, so each branch's tag must match a table entry
        // exactly.
        if (group.tag == "ICMS00") {
            icms.ICMS00.CST = cst;
            icms.ICMS00.vBC = r.Amount("vBC");
            icms.ICMS00.pICMS = r.Amount("pICMS");
            icms.ICMS00.vICMS = r.Amount("vICMS");
        } else if (group.tag == "ICMS20") {
            icms.ICMS20.CST = cst;
            icms.ICMS20.pRedBC = r.Amount("pRedBC");
            icms.ICMS20.vBC = r.Amount("vBC");
            icms.ICMS20.pICMS = r.Amount("pICMS");
            icms.ICMS20.vICMS = r.Amount("vICMS");
        } else if (group.tag == "ICMS45") {
            icms.ICMS45.CST = cst;
        } else if (group.tag == "ICMS60") {
            icms.ICMS60.CST = cst;
            icms.ICMS60.vBCSTRet = r.Amount("vBCSTRet");
            icms.ICMS60.vICMSSTRet = r.Amount("vICMSSTRet");
            icms.ICMS60.pICMSSTRet = r.Amount("pICMSSTRet");
            icms.ICMS60.vCred = r.Amount("vCred");
        } else if (group.tag == "ICMS90") {
            icms.ICMS90.CST = cst;
            icms.ICMS90.pRedBC = r.Amount("pRedBC");
            icms.ICMS90.vBC = r.Amount("vBC");
            icms.ICMS90.pICMS = r.Amount("pICMS");
            icms.ICMS90.vICMS = r.Amount("vICMS");
            icms.ICMS90.vCred = r.Amount("vCred");
        } else if (group.tag == "ICMSOutraUF") {
            icms.ICMSOutraUF.CST = cst;
            icms.ICMSOutraUF.pRedBCOutraUF = r.Amount("pRedBCOutraUF");
            icms.ICMSOutraUF.vBCOutraUF = r.Amount("vBCOutraUF");
            icms.ICMSOutraUF.pICMSOutraUF = r.Amount("pICMSOutraUF");
            icms.ICMSOutraUF.vICMSOutraUF = r.Amount("vICMSOutraUF");
        } else {
            // Only ICMSSN reaches this branch, since every other table tag has its own branch; no
            // CST is stored for it.
            icms.ICMSSN.indSN = r.Integer("indSN");
        }
        // ICMS45 holds three situations: its SituTrib is the CST read.
        icms.SituTrib = group.tag == "ICMS45" ? cst : group.situTrib;
    }
}

// ---------------------------------------------------------------------------
// Complement, annulment, authorised parties, signature, protocol

void TCTeR::ReadClosingGroups(TGroupReader& r) {
    // The complemented CT-e's key is chCTe from layout 3.00 on.
    if (r.Cut(1, "infCteComp")) cte_.infCteComp.chave = r.Text(Layout3OrLater() ? "chCTe" : "chave");
    // The annulled CT-e's key is read from the tag chCte.
    if (r.Cut(1, "infCteAnu")) {
        cte_.infCteAnu.chCTe = r.Text("chCte");
        cte_.infCteAnu.dEmi = r.Date("dEmi");
    }
    // Each autXML found is appended with its CNPJ/CPF.
    r.ReadEach(1, "autXML", cte_.autXML,
               [&](TautXMLCollectionItem& aut) { aut.CNPJCPF = r.CnpjCpf(); });

    // The signature and the QR code's supplement inside the CTe element (the
    // address often on a line of its own, CDATA or not); the protocol that
    // names the document's key.
    cte_.signature.SetValues(r.ReadSignature("CTe"));
    // Trim drops the whitespace and line breaks around the QR code address.
    if (r.Cut(1, "infCTeSupl")) cte_.infCTeSupl.qrCodCTe = rtl::Trim(r.Text("qrCodCTe"));
    // The protocol is matched to the document through the Id read from the frame. It is looked up
    // in the file's protocols when SetFileProtocols gave them; otherwise it comes from the
    // reader's own text.
    framework::ReadDocumentProtocol(r, cte_.infCTe.Id, fileProtocols_, kProtocolTags, cte_.procCTe, &TProcCTe::chCTe);
}

}  // namespace cte
