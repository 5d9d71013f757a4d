/*
 * Fills a TNFe model from one NF-e or NFC-e text. ReadXml reads the infNFe frame first, because
 * its versao decides, through IsLayout3OrLater, which tags the later steps read; it then walks the
 * groups in document order. Each step narrows a TNFeGroupReader with Cut to a group at a given
 * nesting level and reads tags inside it, and a false Cut skips the group and leaves that part of
 * the model as it was. Repeating groups go through ReadRepeated into the model's owned lists, and
 * flat groups of amounts use field tables. ReadIde hands ReadPag a flag so that a 4.00 document
 * can take its payment term from detPag.
 */
#include "nfe/NFeReader.h"

#include "framework/Util.h"
#include "framework/codes/TimeZone.h"
#include "nfe/NFeGroupReader.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace nfe {

using namespace framework;

namespace {

// Stored when an address has cPais 0 or an empty xPais, so an address without country tags reads
// as Brazil.
constexpr int kCodigoPaisBrasil = 1058;
constexpr const char* kNomePaisBrasil = "BRASIL";
// An absent or zero cNF is kept as -2, which the key builder reads as the
// numeric code zero.
constexpr int kCNFZero = -2;

// The address of the issuer or the recipient (the same tags for both).
void ReadEndereco(const TNFeGroupReader& r, TEndereco& ender) {
    // The shared address lines come from ReadAddressLines; only country and phone are read here,
    // then defaulted below.
    r.ReadAddressLines(ender);
    ender.cPais = r.Integer("cPais");
    ender.xPais = r.Text("xPais");
    ender.fone = r.Text("fone");
    if (ender.cPais == 0) ender.cPais = kCodigoPaisBrasil;
    if (ender.xPais.empty()) ender.xPais = kNomePaisBrasil;
}

// The pick-up and delivery places.
void ReadLocal(const TNFeGroupReader& r, TLocal& local) {
    // Retirada and entrega use the same tag names, so this one function serves both once
    // ReadParties has cut to either group.
    local.CNPJCPF = r.CnpjCpf();
    local.xLgr = r.Text("xLgr");
    local.nro = r.Text("nro");
    local.xCpl = r.Text("xCpl");
    local.xBairro = r.Text("xBairro");
    local.cMun = r.Integer("cMun");
    local.xMun = r.Text("xMun");
    local.UF = r.Text("UF");
}

// The document totals (the interstate-sharing ones in every version).
const TFieldTable<TICMSTot> kICMSTotFields = {
    {"vBC", AmountInto<&TICMSTot::vBC>},
    {"vICMS", AmountInto<&TICMSTot::vICMS>},
    {"vICMSDeson", AmountInto<&TICMSTot::vICMSDeson>},
    {"vFCPUFDest", AmountInto<&TICMSTot::vFCPUFDest>},
    {"vICMSUFDest", AmountInto<&TICMSTot::vICMSUFDest>},
    {"vICMSUFRemet", AmountInto<&TICMSTot::vICMSUFRemet>},
    {"vBCST", AmountInto<&TICMSTot::vBCST>},
    {"vST", AmountInto<&TICMSTot::vST>},
    {"vProd", AmountInto<&TICMSTot::vProd>},
    {"vFrete", AmountInto<&TICMSTot::vFrete>},
    {"vSeg", AmountInto<&TICMSTot::vSeg>},
    {"vDesc", AmountInto<&TICMSTot::vDesc>},
    {"vII", AmountInto<&TICMSTot::vII>},
    {"vIPI", AmountInto<&TICMSTot::vIPI>},
    {"vPIS", AmountInto<&TICMSTot::vPIS>},
    {"vCOFINS", AmountInto<&TICMSTot::vCOFINS>},
    {"vOutro", AmountInto<&TICMSTot::vOutro>},
    {"vNF", AmountInto<&TICMSTot::vNF>},
    {"vTotTrib", AmountInto<&TICMSTot::vTotTrib>},
};

// Read through ReadFields like the ICMSTot table, pairing each tag with the Currency member it
// fills.
const TFieldTable<TretTrib> kRetTribFields = {
    {"vRetPIS", AmountInto<&TretTrib::vRetPIS>},
    {"vRetCOFINS", AmountInto<&TretTrib::vRetCOFINS>},
    {"vRetCSLL", AmountInto<&TretTrib::vRetCSLL>},
    {"vBCIRRF", AmountInto<&TretTrib::vBCIRRF>},
    {"vIRRF", AmountInto<&TretTrib::vIRRF>},
    {"vBCRetPrev", AmountInto<&TretTrib::vBCRetPrev>},
    {"vRetPrev", AmountInto<&TretTrib::vRetPrev>},
};

}  // namespace

// True for 3.10 and 4.00 alike. It reads the version from the model, so it only means something
// after ReadXml has stored the frame's versao.
bool TNFeR::IsLayout3OrLater() const { return nfe_.infNFe.GetVersao() >= 3.0; }

bool TNFeR::ReadXml() {
    TNFeGroupReader r(leitor_);
    // The attribute quote: a double quote when the text holds versao=" anywhere, a single quote
    // otherwise; only ReadItems uses it.
    const char quote = leitor_.ArquivoView().find("versao=\"") != std::string_view::npos ? '"' : '\'';
    // Must come first, since every later layout check reads the versao stored just below.
    const TNFeGroupReader::Frame frame = r.ReadFrame("infNFe");
    nfe_.infNFe.ID = frame.id;
    nfe_.infNFe.SetVersao(frame.versao);

    // Set by ReadIde when ide has no indPag, so that ReadPag can take the term from a 4.00 detPag.
    bool ideWithoutIndPag = false;
    ReadIde(r, ideWithoutIndPag);
    ReadParties(r);
    ReadItems(r, quote);
    ReadTotal(r);
    ReadTransp(r);
    ReadCobr(r);
    // Layouts before 3.0 have no pag group, so their payment list and vTroco are left untouched.
    if (IsLayout3OrLater()) ReadPag(r, ideWithoutIndPag);
    ReadInfAdic(r);
    ReadExportaCompraCana(r);
    ReadClosingGroups(r);
    return true;
}

// ---------------------------------------------------------------------------
// Identification

void TNFeR::ReadIde(TNFeGroupReader& r, bool& ideWithoutIndPag) {
    // Without an ide the flag stays false, so ReadPag never overwrites indPag.
    if (!r.Cut(1, "ide")) return;
    TIde& ide = nfe_.Ide;
    const bool v3 = IsLayout3OrLater();
    ide.cUF = r.Integer("cUF");
    ide.cNF = r.Integer("cNF");
    if (ide.cNF == 0) ide.cNF = kCNFZero;
    ide.natOp = r.Text("natOp");
    const std::string indPag = r.Text("indPag");
    ideWithoutIndPag = indPag.empty();
    ide.indPag = DecodeIndicadorPagamento(indPag);
    ide.modelo = r.Integer("mod");
    ide.serie = r.Integer("serie");
    ide.nNF = r.Integer("nNF");
    // From layout 3 the dates are date-times and dhEmi's UTC offset is kept apart; older layouts
    // split date and time into dEmi, dSaiEnt and hSaiEnt.
    if (v3) {
        ide.dEmi = r.DateTime("dhEmi");
        ide.dhEmiUtcOffset = framework::UtcOffsetOfXmlDateTime(r.Text("dhEmi"));
        ide.dSaiEnt = r.DateTime("dhSaiEnt");
    } else {
        ide.dEmi = r.Date("dEmi");
        ide.dSaiEnt = r.Date("dSaiEnt");
        ide.hSaiEnt = r.Time("hSaiEnt");
    }
    ide.tpNF = DecodeTipoNFe(r.Text("tpNF"));
    // idDest, indFinal and indPres exist only from layout 3, so an older document leaves them as
    // they were.
    if (v3) ide.idDest = DecodeDestinoOperacao(r.Text("idDest"));
    ide.cMunFG = r.Integer("cMunFG");
    ide.tpImp = DecodeTipoImpressao(r.Text("tpImp"));
    ide.tpEmis = DecodeTipoEmissao(r.Text("tpEmis"));
    ide.cDV = r.Integer("cDV");
    ide.tpAmb = DecodeTipoAmbiente(r.Text("tpAmb"));
    ide.finNFe = DecodeFinalidadeNFe(r.Text("finNFe"));
    if (v3) {
        ide.indFinal = DecodeConsumidorFinal(r.Text("indFinal"));
        ide.indPres = DecodePresencaComprador(r.Text("indPres"));
    }
    ide.procEmi = DecodeProcessoEmissao(r.Text("procEmi"));
    ide.verProc = r.Text("verProc");
    // The contingency date-time and its justification are read in every version.
    ide.dhCont = r.DateTime("dhCont");
    ide.xJust = r.Text("xJust");
    ReadNFref(r);
}

// The referenced documents; the fields of refNF, refNFP and refECF are read
// straight from the NFref group.
void TNFeR::ReadNFref(TNFeGroupReader& r) {
    r.ReadRepeated(2, "NFref", nfe_.Ide.NFref, [&](TNFrefCollectionItem& ref) {
        ref.refNFe = r.Digits("refNFe");
        // A refNF holding only blanks counts as absent. cUF, mod, serie and nNF are looked up by
        // bare name in the NFref group, so a reference carrying both refNF and refNFP gives both
        // the same values.
        if (!rtl::TrimView(r.Digits("refNF")).empty()) {
            ref.RefNF.cUF = r.Integer("cUF");
            ref.RefNF.AAMM = r.Digits("AAMM");
            ref.RefNF.CNPJ = r.Digits("CNPJ");
            ref.RefNF.modelo = r.Integer("mod");
            ref.RefNF.serie = r.Integer("serie");
            ref.RefNF.nNF = r.Integer("nNF");
        }
        if (!rtl::TrimView(r.Digits("refNFP")).empty()) {
            ref.RefNFP.cUF = r.Integer("cUF");
            ref.RefNFP.AAMM = r.Digits("AAMM");
            ref.RefNFP.CNPJCPF = r.CnpjCpf();
            ref.RefNFP.IE = r.Digits("IE");
            ref.RefNFP.modelo = r.IntegerText("mod");
            ref.RefNFP.serie = r.Integer("serie");
            ref.RefNFP.nNF = r.Integer("nNF");
        }
        ref.refCTe = r.Digits("refCTe");
        // Decoded from the same mod tag for every reference, whether or not the reference is an
        // ECF one.
        ref.RefECF.modelo = DecodeECFModRef(r.Text("mod"));
        ref.RefECF.nECF = r.Text("nECF");
        ref.RefECF.nCOO = r.Text("nCOO");
    });
}

// ---------------------------------------------------------------------------
// Parties

void TNFeR::ReadParties(TNFeGroupReader& r) {
    const bool v3 = IsLayout3OrLater();
    // The issuer and its address; enderEmit is cut at level 2, inside emit.
    if (r.Cut(1, "emit")) {
        TEmit& emit = nfe_.Emit;
        emit.CNPJCPF = r.CnpjCpf();
        emit.xNome = r.Text("xNome");
        emit.xFant = r.Text("xFant");
        emit.IE = r.Text("IE");
        emit.IEST = r.Text("IEST");
        emit.IM = r.Text("IM");
        emit.CNAE = r.Text("CNAE");
        emit.CRT = DecodeCRT(r.Text("CRT"));
        if (r.Cut(2, "enderEmit")) ReadEndereco(r, emit.EnderEmit);
    }

    if (r.Cut(1, "avulsa")) {
        TAvulsa& avulsa = nfe_.Avulsa;
        avulsa.CNPJ = r.Text("CNPJ");
        avulsa.xOrgao = r.Text("xOrgao");
        avulsa.matr = r.Text("matr");
        avulsa.xAgente = r.Text("xAgente");
        avulsa.fone = r.Text("fone");
        avulsa.UF = r.Text("UF");
        avulsa.nDAR = r.Text("nDAR");
        avulsa.dEmi = r.Date("dEmi");
        avulsa.vDAR = r.Amount("vDAR");
        avulsa.repEmi = r.Text("repEmi");
        avulsa.dPag = r.Date("dPag");
    }

    if (r.Cut(1, "dest")) {
        TDest& dest = nfe_.Dest;
        dest.CNPJCPF = r.CnpjCpf();
        // idEstrangeiro, indIEDest and IM are read only from layout 3.
        if (v3) dest.idEstrangeiro = r.Text("idEstrangeiro");
        dest.xNome = r.Text("xNome");
        if (v3) dest.indIEDest = DecodeIndIEDest(r.Text("indIEDest"));
        dest.IE = r.Text("IE");
        dest.ISUF = r.Text("ISUF");
        if (v3) dest.IM = r.Text("IM");
        dest.Email = r.Text("email");
        if (r.Cut(2, "enderDest")) ReadEndereco(r, dest.EnderDest);
    } else {
        // A document without dest marks the recipient as a non-contributor instead of leaving
        // indIEDest at its initial value.
        nfe_.Dest.indIEDest = TzorindIEDest::inNaoContribuinte;
    }

    if (r.Cut(1, "retirada")) ReadLocal(r, nfe_.Retirada);
    if (r.Cut(1, "entrega")) ReadLocal(r, nfe_.Entrega);

    // Each autXML group at level 1 contributes one CNPJ or CPF.
    r.ReadRepeated(1, "autXML", nfe_.autXML,
                   [&](TautXMLCollectionItem& aut) { aut.CNPJCPF = r.CnpjCpf(); });
}

// ---------------------------------------------------------------------------
// Totals, transport, billing and payment

void TNFeR::ReadTotal(TNFeGroupReader& r) {
    if (!r.Cut(1, "total")) return;
    // ICMSTot, ISSQNtot and retTrib are each optional and checked separately inside total.
    if (r.Cut(2, "ICMSTot")) r.ReadFields(nfe_.Total.ICMSTot, kICMSTotFields);
    if (r.Cut(2, "ISSQNtot")) {
        TISSQNtot& t = nfe_.Total.ISSQNtot;
        t.vServ = r.Amount("vServ");
        t.vBC = r.Amount("vBC");
        t.vISS = r.Amount("vISS");
        t.vPIS = r.Amount("vPIS");
        t.vCOFINS = r.Amount("vCOFINS");
        // The competence date and the deduction, discount, withholding and regime fields exist
        // only from layout 3.
        if (IsLayout3OrLater()) {
            t.dCompet = r.Date("dCompet");
            t.vDeducao = r.Amount("vDeducao");
            t.vOutro = r.Amount("vOutro");
            t.vDescIncond = r.Amount("vDescIncond");
            t.vDescCond = r.Amount("vDescCond");
            t.vISSRet = r.Amount("vISSRet");
            t.cRegTrib = DecodeRegTribISSQN(r.Text("cRegTrib"));
        }
    }
    if (r.Cut(2, "retTrib")) r.ReadFields(nfe_.Total.retTrib, kRetTribFields);
}

void TNFeR::ReadTransp(TNFeGroupReader& r) {
    if (!r.Cut(1, "transp")) return;
    TTransp& transp = nfe_.Transp;
    // Read at the transp level before any sub-group cut narrows the reader.
    transp.modFrete = DecodeModalidadeFrete(r.Text("modFrete"));
    transp.vagao = r.Text("vagao");
    transp.balsa = r.Text("balsa");
    if (r.Cut(2, "transporta")) {
        TTransporta& t = transp.Transporta;
        t.CNPJCPF = r.CnpjCpf();
        t.xNome = r.Text("xNome");
        t.IE = r.Text("IE");
        t.xEnder = r.Text("xEnder");
        t.xMun = r.Text("xMun");
        t.UF = r.Text("UF");
    }
    if (r.Cut(2, "retTransp")) {
        TretTransp& t = transp.retTransp;
        t.vServ = r.Amount("vServ");
        t.vBCRet = r.Amount("vBCRet");
        t.pICMSRet = r.Amount("pICMSRet");
        t.vICMSRet = r.Amount("vICMSRet");
        t.CFOP = r.Digits("CFOP");
        // WholeNumberOf fails the whole read with an exception when cMunFG is not a whole number.
        t.cMunFG = framework::WholeNumberOf(r.Text("cMunFG"), "cMunFG");
    }
    if (r.Cut(2, "veicTransp")) {
        TveicTransp& t = transp.veicTransp;
        t.placa = r.Text("placa");
        t.UF = r.Text("UF");
        t.RNTC = r.Text("RNTC");
    }
    r.ReadRepeated(2, "reboque", transp.Reboque, [&](TreboqueCollectionItem& reboque) {
        reboque.placa = r.Text("placa");
        reboque.UF = r.Text("UF");
        reboque.RNTC = r.Text("RNTC");
    });
    r.ReadRepeated(2, "vol", transp.Vol, [&](TVolCollectionItem& vol) {
        // qVol may have up to fifteen digits, so it is read as a 64-bit integer.
        vol.qVol = r.Int64("qVol");
        vol.esp = r.Text("esp");
        vol.marca = r.Text("marca");
        vol.nVol = r.Text("nVol");
        vol.pesoL = r.Amount("pesoL");
        vol.pesoB = r.Amount("pesoB");
        // lacres sits at level 3, inside its own vol, so each volume receives only its own seals.
        r.ReadRepeated(3, "lacres", vol.Lacres,
                       [&](TLacresCollectionItem& lacre) { lacre.nLacre = r.Text("nLacre"); });
    });
}

// fat and dup are sought in the whole document, only when it has cobr.
void TNFeR::ReadCobr(TNFeGroupReader& r) {
    if (!r.Cut(1, "cobr")) return;
    if (r.Cut(1, "fat")) {
        TFat& fat = nfe_.Cobr.Fat;
        fat.nFat = r.Text("nFat");
        fat.vOrig = r.Amount("vOrig");
        fat.vDesc = r.Amount("vDesc");
        fat.vLiq = r.Amount("vLiq");
    }
    r.ReadRepeated(1, "dup", nfe_.Cobr.Dup, [&](TDupCollectionItem& dup) {
        dup.nDup = r.Text("nDup");
        dup.dVenc = r.Date("dVenc");
        dup.vDup = r.Amount("vDup");
    });
}

// Layout 3.10 writes one pag group per payment; layout 4.00 writes one pag
// holding a detPag group per payment (with its card group inside). Each
// detPag becomes a payment; a pag without detPag is one payment itself.
void TNFeR::ReadPag(TNFeGroupReader& r, bool ideWithoutIndPag) {
    TpagCollection& pag = nfe_.pag;
    // Cleared and zeroed first, because items are appended and vTroco is summed across the pag
    // groups below.
    pag.Clear();
    nfe_.vTroco = rtl::Currency();
    // level is 1 for a 3.10 pag read as one payment and 2 for a 4.00 detPag; the card group is
    // sought one level deeper.
    auto readPayment = [&](int level) {
        TpagCollectionItem& item = pag.AddItem();
        // A code this program does not know is no other payment type: "Outro".
        bool known = false;
        item.tPag = DecodeFormaPagamento(r.Text("tPag"), known);
        if (!known) item.tPag = TzorFormaPagamento::fpOutro;
        item.vPag = r.Amount("vPag");
        if (r.Cut(level + 1, "card")) {
            item.tpIntegra = DecodeTpIntegra(r.Text("tpIntegra"));
            item.CNPJ = r.Text("CNPJ");
            item.tBand = DecodeBandeiraCartao(r.Text("tBand"));
            item.cAut = r.Text("cAut");
        }
    };
    // Layout 4.00 moved the term of payment from ide to each detPag; a
    // document whose ide has none takes that of its first detPag with one.
    std::string indPag;
    // Visits the nth pag at level 1 until no further one is found.
    for (int n = 1; r.Cut(1, "pag", {}, n); ++n) {
        // No detPag means layout 3.10: the nth pag is cut again to become the current group and is
        // read as one payment, and its vTroco is not read.
        if (!r.Cut(2, "detPag")) {
            r.Cut(1, "pag", {}, n);
            readPayment(1);
            continue;
        }
        // Example: a 4.00 document with one pag holding two detPag and a vTroco of 5.00 yields two
        // payments and vTroco 5.00; a 3.10 document with two pag groups yields two payments and
        // vTroco 0.
        for (int d = 1; r.Cut(2, "detPag", {}, d); ++d) {
            // Only the first non-empty detPag term is kept.
            if (indPag.empty()) indPag = r.Text("indPag");
            readPayment(2);
        }
        // Returns to the nth pag so that vTroco is read from the pag group rather than from the
        // last detPag.
        r.Cut(1, "pag", {}, n);
        nfe_.vTroco = nfe_.vTroco + r.Amount("vTroco");
    }
    // Fills ide's term only when ide had none, so a term already in ide stays as it was.
    if (ideWithoutIndPag && !indPag.empty()) nfe_.Ide.indPag = DecodeIndicadorPagamento(indPag);
}

// ---------------------------------------------------------------------------
// Additional data, export, purchase and sugar cane

void TNFeR::ReadInfAdic(TNFeGroupReader& r) {
    if (!r.Cut(1, "infAdic")) return;
    TInfAdic& inf = nfe_.InfAdic;
    inf.infAdFisco = r.Text("infAdFisco");
    inf.infCpl = r.Text("infCpl");
    r.ReadRepeated(2, "obsCont", inf.obsCont, [&](TobsContCollectionItem& obs) {
        // xCampo is an attribute of obsCont, found by its attribute text, while xTexto is a child
        // tag.
        obs.xCampo = r.Attribute("xCampo=", "obsCont");
        obs.xTexto = r.Text("xTexto");
    });
    r.ReadRepeated(2, "obsFisco", inf.obsFisco, [&](TobsFiscoCollectionItem& obs) {
        obs.xCampo = r.Attribute("xCampo=", "obsFisco");
        obs.xTexto = r.Text("xTexto");
    });
    r.ReadRepeated(2, "procRef", inf.procRef, [&](TprocRefCollectionItem& proc) {
        proc.nProc = r.Text("nProc");
        proc.indProc = DecodeIndicadorProcesso(r.Text("indProc"));
    });
}

void TNFeR::ReadExportaCompraCana(TNFeGroupReader& r) {
    if (r.Cut(1, "exporta")) {
        TExporta& e = nfe_.exporta;
        // The tag is UFEmbarq, with a capital E, and it is stored in UFembarq.
        e.UFembarq = r.Text("UFEmbarq");
        e.xLocEmbarq = r.Text("xLocEmbarq");
        e.UFSaidaPais = r.Text("UFSaidaPais");
        e.xLocExporta = r.Text("xLocExporta");
        e.xLocDespacho = r.Text("xLocDespacho");
    }
    if (r.Cut(1, "compra")) {
        TCompra& c = nfe_.compra;
        c.xNEmp = r.Text("xNEmp");
        c.xPed = r.Text("xPed");
        c.xCont = r.Text("xCont");
    }
    if (r.Cut(1, "cana")) {
        TCana& cana = nfe_.cana;
        cana.safra = r.Text("safra");
        cana.ref = r.Text("ref");
        // The monthly totals are read as plain numbers into doubles, not as amounts.
        cana.qTotMes = r.Number("qTotMes");
        cana.qTotAnt = r.Number("qTotAnt");
        cana.qTotGer = r.Number("qTotGer");
        cana.vFor = r.Amount("vFor");
        cana.vTotDed = r.Amount("vTotDed");
        cana.vLiqFor = r.Amount("vLiqFor");
        r.ReadRepeated(2, "forDia", cana.fordia, [&](TForDiaCollectionItem& dia) {
            // dia comes from the forDia attribute and must be a whole number, or the read throws.
            dia.dia = framework::WholeNumberOf(r.Attribute("dia=", "forDia"), "dia");
            dia.qtde = r.Amount("qtde");
        });
        r.ReadRepeated(2, "deduc", cana.deduc, [&](TDeducCollectionItem& deduc) {
            deduc.xDed = r.Text("xDed");
            deduc.vDed = r.Amount("vDed");
        });
    }
}

// ---------------------------------------------------------------------------
// Signature, NFC-e supplement and authorisation protocol

void TNFeR::ReadClosingGroups(TNFeGroupReader& r) {
    // The signature and the NFC-e's supplement inside the NFe element, after
    // infNFe; the protocol that names the document's key.
    nfe_.signature.SetValues(r.ReadSignature("NFe"));
    // Only the QR-code text is taken from the NFC-e supplement; a document without the group
    // leaves qrCode as it was.
    if (r.Cut(1, "infNFeSupl")) nfe_.infNFeSupl.qrCode = r.Text("qrCode");
    // The protocol whose chNFe equals infNFe.ID fills procNFe; with no file protocols set, it is
    // searched for in the reader's own text.
    framework::ReadDocumentProtocol(r, nfe_.infNFe.ID, fileProtocols_, kProtocolTags, nfe_.procNFe, &TProcNFe::chNFe);
}

}  // namespace nfe
