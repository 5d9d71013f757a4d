// The item block of TNFeR::ReadXml: cuts the document's det elements out one
// after the other and reads each into a new item of TNFe::Det, with its
// product, the product's specific groups and the taxes.
#include <string>
#include <string_view>

#include "framework/AsciiSearch.h"
#include "framework/xml/CanonicalXml.h"
#include "framework/xml/Unreadable.h"
#include "nfe/NFeGroupReader.h"
#include "nfe/NFeReader.h"
#include "rtl/Convert.h"
#include "rtl/Strings.h"

namespace nfe {

using namespace framework;

namespace {

constexpr std::string_view kItemStart = "<det nItem=";

// Where the items start and the numbers they carry. In a document's
// canonical text (TLeitor::IsDocumentText) an item is a det start tag that
// holds the attribute nItem, found by its whole name among any others; in a
// text read as it stands, the text "<det nItem=" and the document's quote
// character, as the layouts' first readers found them. The tags are found
// through the index of the reader's text (TLeitor::FindTag); offsets are in
// its Arquivo.
class TItemSpelling {
public:
    TItemSpelling(const TLeitor& leitor, char quote)
        : leitor_(leitor), text_(leitor.ArquivoView()), canonical_(leitor.IsDocumentText()), quote_(quote) {}

    std::string_view Text() const { return text_; }

    // The next item's start in text[from, to); npos when none.
    std::size_t NextStart(std::size_t from, std::size_t to) const {
        if (!canonical_) return FindExact(text_, kItemStart, from, to);
        for (std::size_t at = leitor_.FindTag("det", ' ', from, to); at != std::string_view::npos;
             at = leitor_.FindTag("det", ' ', at + 1, to))
            if (StartTag(text_.substr(at, to - at)).find(kCanonicalNumber) != std::string_view::npos) return at;
        return std::string_view::npos;
    }
    // The next "</det>" in text[from, to); npos when none.
    std::size_t NextEnd(std::size_t from, std::size_t to) const { return leitor_.FindTag("/det", '>', from, to); }
    // The first "<total" in text[from, to); npos when none.
    std::size_t TotalStart(std::size_t from, std::size_t to) const {
        return leitor_.FindTagBeginning("total", from, to);
    }

    // The item's number: the whole number its text holds (TryWholeNumber);
    // a text that is none (an empty one included) is refused naming the
    // value and nItem.
    int Number(std::string_view numberText) const {
        int number = 0;
        if (!TryWholeNumber(numberText, number))
            RaiseUnreadable(TConversion::cvInteger, canonical_ ? UnescapeCanonical(numberText) : std::string(numberText),
                            "nItem");
        return number;
    }

    // The text of the item's number: in the canonical text, the value of its
    // start tag's nItem; otherwise the
    // text after the first "nItem=" and its opening quote, up to the next
    // occurrence of the document's quote character.
    std::string_view NumberText(std::string_view item) const {
        if (canonical_) {
            const std::string_view tag = StartTag(item);
            const std::size_t at = tag.find(kCanonicalNumber);
            if (at == std::string_view::npos) return "";
            const std::string_view rest = tag.substr(at + kCanonicalNumber.size());
            return rest.substr(0, rest.find('"'));
        }
        constexpr std::string_view kAttribute = "nItem=";
        const std::size_t at = item.find(kAttribute);
        if (at == std::string_view::npos || at + kAttribute.size() + 1 > item.size()) return "";
        const std::string_view rest = item.substr(at + kAttribute.size() + 1);
        const std::size_t close = rest.find(quote_);
        return close == std::string_view::npos ? "" : rest.substr(0, close);
    }

    // Cuts the item's det group out of the item's text: the group whose
    // start tag carries the number written without leading zeros (so an
    // nItem written with them has no group).
    bool CutItem(TNFeGroupReader& r, std::string_view numberText, int number) const {
        const std::string written = rtl::IntToStr(number);
        if (canonical_) return numberText == written && r.Cut(1, "det");
        const std::string q(1, quote_);
        return r.Cut(1, "det nItem=" + q + written + q, "det");
    }

private:
    static constexpr std::string_view kCanonicalNumber = " nItem=\"";
    static std::string_view StartTag(std::string_view item) { return item.substr(0, item.find('>')); }

    const TLeitor& leitor_;
    std::string_view text_;
    bool canonical_;
    char quote_;
};

// The part [begin, end) of the text that holds the document's items, for a
// document in text[from, to): from the first item up to, not including, the
// first "<total". Empty when there is no item or "<total" is missing or
// comes before the first item.
struct TItemsRegion {
    std::size_t begin = 0, end = 0;
};
TItemsRegion ItemsRegion(const TItemSpelling& spelling, std::size_t from, std::size_t to) {
    const std::size_t first = spelling.NextStart(from, to);
    const std::size_t total = spelling.TotalStart(from, to);
    if (first == std::string_view::npos || total == std::string_view::npos || total < first) return {};
    return {first, total};
}

// The text without its CR LF pairs (a lone CR or LF stays).
std::string WithoutCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", from)) {
        result.append(text, from, at - from);
        from = at + 2;
    }
    result.append(text, from);
    return result;
}

// Walks the item texts of the items region text[from, to) in order: each
// item runs from the next item start to the end of the next "</det>". The
// walk ends at the first item start without a "</det>" after it, and at a
// "</det>" that comes before the next item start.
class TItemCursor {
public:
    TItemCursor(const TItemSpelling& spelling, std::size_t from, std::size_t to)
        : spelling_(spelling), pos_(from), to_(to) {}

    bool Next(std::string_view& item) {
        const std::size_t start = spelling_.NextStart(pos_, to_);
        if (start == std::string_view::npos) return false;
        const std::size_t end = spelling_.NextEnd(pos_, to_);
        if (end == std::string_view::npos || end < start) return false;
        pos_ = end + kItemEnd.size();
        item = spelling_.Text().substr(start, pos_ - start);
        return true;
    }

private:
    static constexpr std::string_view kItemEnd = "</det>";
    const TItemSpelling& spelling_;
    std::size_t pos_;
    std::size_t to_;
};

// The destination state's share of the ICMS.
const TFieldTable<TICMSUFDest> kICMSUFDestFields = {
    {"vBCUFDest", AmountInto<&TICMSUFDest::vBCUFDest>},
    {"pFCPUFDest", AmountInto<&TICMSUFDest::pFCPUFDest>},
    {"pICMSUFDest", AmountInto<&TICMSUFDest::pICMSUFDest>},
    {"pICMSInter", AmountInto<&TICMSUFDest::pICMSInter>},
    {"pICMSInterPart", AmountInto<&TICMSUFDest::pICMSInterPart>},
    {"vFCPUFDest", AmountInto<&TICMSUFDest::vFCPUFDest>},
    {"vICMSUFDest", AmountInto<&TICMSUFDest::vICMSUFDest>},
    {"vICMSUFRemet", AmountInto<&TICMSUFDest::vICMSUFRemet>},
};

// The IPI group's own fields, and those of its taxed and untaxed
// situations.
void IpiCstInto(TIPI& ipi, const TField& field) { ipi.CST = DecodeCstIpi(field.Text()); }
const TFieldTable<TIPI> kIpiFields = {
    {"clEnq", TextInto<&TIPI::clEnq>},
    {"CNPJProd", TextInto<&TIPI::CNPJProd>},
    {"cSelo", TextInto<&TIPI::cSelo>},
    {"qSelo", [](TIPI& t, const TField& f) { t.qSelo = f.Int64(); }},
    {"cEnq", TextInto<&TIPI::cEnq>},
};
const TFieldTable<TIPI> kIpiTribFields = {
    {"CST", IpiCstInto},
    {"vBC", AmountInto<&TIPI::vBC>},
    {"qUnid", AmountInto<&TIPI::qUnid>},
    {"vUnid", AmountInto<&TIPI::vUnid>},
    {"pIPI", AmountInto<&TIPI::pIPI>},
    {"vIPI", AmountInto<&TIPI::vIPI>},
};
const TFieldTable<TIPI> kIpiNtFields = {
    {"CST", IpiCstInto},
};

// PIS and COFINS, read as wholes like the ICMS.
const TFieldTable<TPIS> kPisFields = {
    {"CST", [](TPIS& t, const TField& f) { t.CST = DecodeCstPis(f.Text()); }},
    {"vBC", AmountInto<&TPIS::vBC>},
    {"pPIS", AmountInto<&TPIS::pPIS>},
    {"vPIS", AmountInto<&TPIS::vPIS>},
    {"qBCProd", AmountInto<&TPIS::qBCProd>},
    {"vAliqProd", AmountInto<&TPIS::vAliqProd>},
};
const TFieldTable<TCOFINS> kCofinsFields = {
    {"CST", [](TCOFINS& t, const TField& f) { t.CST = DecodeCstCofins(f.Text()); }},
    {"vBC", AmountInto<&TCOFINS::vBC>},
    {"pCOFINS", AmountInto<&TCOFINS::pCOFINS>},
    {"qBCProd", AmountInto<&TCOFINS::qBCProd>},
    {"vAliqProd", AmountInto<&TCOFINS::vAliqProd>},
    {"vCOFINS", AmountInto<&TCOFINS::vCOFINS>},
};

// The product's own fields.
const TFieldTable<TProd> kProdFields = {
    {"cProd", TextInto<&TProd::cProd>},
    {"cEAN", TextInto<&TProd::cEAN>},
    {"xProd", TextInto<&TProd::xProd>},
    {"NCM", TextInto<&TProd::NCM>},
    {"CEST", TextInto<&TProd::CEST>},
    {"EXTIPI", TextInto<&TProd::EXTIPI>},
    {"CFOP", [](TProd& t, const TField& f) { t.CFOP = f.Digits(); }},
    {"uCom", TextInto<&TProd::uCom>},
    {"qCom", AmountInto<&TProd::qCom>},
    {"vUnCom", NumberInto<&TProd::vUnCom>},
    {"vProd", AmountInto<&TProd::vProd>},
    {"cEANTrib", TextInto<&TProd::cEANTrib>},
    {"uTrib", TextInto<&TProd::uTrib>},
    {"qTrib", AmountInto<&TProd::qTrib>},
    {"vUnTrib", NumberInto<&TProd::vUnTrib>},
    {"vFrete", AmountInto<&TProd::vFrete>},
    {"vSeg", AmountInto<&TProd::vSeg>},
    {"vDesc", AmountInto<&TProd::vDesc>},
    {"vOutro", AmountInto<&TProd::vOutro>},
    {"indTot", [](TProd& t, const TField& f) { t.IndTot = DecodeIndicadorTotal(f.DecimalText()); }},
    {"xPed", TextInto<&TProd::xPed>},
    {"nItemPed", TextInto<&TProd::nItemPed>},
    {"nRECOPI", TextInto<&TProd::nRECOPI>},
    {"nFCI", TextInto<&TProd::nFCI>},
};

// The ICMS group's fields, whichever situation group (ICMS00, ICMS10 ...)
// holds them.
const TFieldTable<TICMS> kIcmsFields = {
    {"orig", [](TICMS& t, const TField& f) { t.orig = DecodeOrigemMercadoria(f.Text()); }},
    {"CST", [](TICMS& t, const TField& f) { t.CST = DecodeCSTIcms(f.Text()); }},
    {"CSOSN", [](TICMS& t, const TField& f) { t.CSOSN = DecodeCSOSNIcms(f.IntegerText()); }},
    {"modBC", [](TICMS& t, const TField& f) { t.modBC = DecodeDeterminacaoBaseIcms(f.Text()); }},
    {"pRedBC", AmountInto<&TICMS::pRedBC>},
    {"vBC", AmountInto<&TICMS::vBC>},
    {"pICMS", AmountInto<&TICMS::pICMS>},
    {"vICMSOp", AmountInto<&TICMS::vICMSOp>},
    {"pDif", AmountInto<&TICMS::pDif>},
    {"vICMSDif", AmountInto<&TICMS::vICMSDif>},
    {"vICMS", AmountInto<&TICMS::vICMS>},
    {"modBCST", [](TICMS& t, const TField& f) { t.modBCST = DecodeDeterminacaoBaseIcmsST(f.Text()); }},
    {"pMVAST", AmountInto<&TICMS::pMVAST>},
    {"pRedBCST", AmountInto<&TICMS::pRedBCST>},
    {"vBCST", AmountInto<&TICMS::vBCST>},
    {"pICMSST", AmountInto<&TICMS::pICMSST>},
    {"vICMSST", AmountInto<&TICMS::vICMSST>},
    {"UFST", TextInto<&TICMS::UFST>},
    {"pBCOp", AmountInto<&TICMS::pBCOp>},
    {"vBCSTRet", AmountInto<&TICMS::vBCSTRet>},
    {"vICMSSTRet", AmountInto<&TICMS::vICMSSTRet>},
    {"vICMSDeson", AmountInto<&TICMS::vICMSDeson>},
    {"motDesICMS", [](TICMS& t, const TField& f) { t.motDesICMS = DecodeMotivoDesoneracaoICMS(f.Text()); }},
    {"pCredSN", AmountInto<&TICMS::pCredSN>},
    {"vCredICMSSN", AmountInto<&TICMS::vCredICMSSN>},
    {"vBCSTDest", AmountInto<&TICMS::vBCSTDest>},
    {"vICMSSTDest", AmountInto<&TICMS::vICMSSTDest>},
};

}  // namespace

void TNFeR::ReadItems(TNFeGroupReader& r, char quote) {
    // Line breaks written as CR LF inside the items are dropped (only there).
    // The items are read where they stand: in the document's text, or in the
    // text of the items without those line breaks; only inside the
    // document's infNFe (the reader's root).
    const TItemSpelling documentSpelling(leitor_, quote);
    const TItemsRegion region = ItemsRegion(documentSpelling, leitor_.RootBegin(), leitor_.RootEnd());
    const std::string_view items =
        leitor_.ArquivoView().substr(region.begin, region.end - region.begin);
    TLeitor withoutCrLf;
    const TLeitor* itemsText = &leitor_;
    std::size_t from = region.begin, to = region.end;
    if (items.find("\r\n") != std::string_view::npos) {
        if (leitor_.IsDocumentText())
            withoutCrLf.SetDocumentText(WithoutCrLf(items));
        else
            withoutCrLf.SetArquivo(WithoutCrLf(items));
        itemsText = &withoutCrLf;
        from = 0;
        to = withoutCrLf.ArquivoView().size();
    }
    const TItemSpelling spelling(*itemsText, quote);
    const std::string_view text = spelling.Text();
    TItemCursor cursor(spelling, from, to);

    // Each item is read as a text of its own by a reader of its own, which
    // shares the index of the text the item stands in.
    TLeitor itemLeitor;
    TNFeGroupReader itemReader(itemLeitor);
    nfe_.Det.Clear();
    int index = 0;
    std::string_view item;
    while (cursor.Next(item)) {
        const std::size_t at = static_cast<std::size_t>(item.data() - text.data());
        itemLeitor.SetArquivoPart(*itemsText, at, at + item.size());
        itemReader.Reset();
        // The number converted strictly (EConvertError when it is not a
        // whole number, empty included). Without its det group (an nItem
        // written with leading zeros) the item is added with every field
        // empty.
        const std::string_view numberText = spelling.NumberText(item);
        spelling.CutItem(itemReader, numberText, spelling.Number(numberText));

        TDetCollectionItem& det = nfe_.Det.AddItem();
        det.Prod.nItem = index + 1;  // the position in the document
        ReadItem(itemReader, det);
        ++index;
    }
    r.Reset();
}

void TNFeR::ReadItem(TNFeGroupReader& r, TDetCollectionItem& item) {
    item.infAdProd = r.Text("infAdProd");
    ReadProd(r, item.Prod);
    ReadImposto(r, item);
}

// ---------------------------------------------------------------------------
// Product

void TNFeR::ReadProd(TNFeGroupReader& r, TProd& prod) {
    r.Cut(2, "prod");  // every field is assigned, also without prod
    r.ReadFields(prod, kProdFields);
    ReadProdGroups(r, prod);
}

// The product's specific groups, each sought inside this item's prod.
void TNFeR::ReadProdGroups(TNFeGroupReader& r, TProd& prod) {
    r.ReadRepeated(3, "NVE", prod.NVE, [&](TNVECollectionItem& nve) { nve.NVE = r.Text("NVE"); });

    r.ReadRepeated(3, "DI", prod.DI, [&](TDICollectionItem& di) {
        di.nDi = r.Text("nDI");
        di.dDi = r.Date("dDI");
        di.xLocDesemb = r.Text("xLocDesemb");
        di.UFDesemb = r.Text("UFDesemb");
        di.dDesemb = r.Date("dDesemb");
        di.tpViaTransp = DecodeTipoViaTransp(r.IntegerText("tpViaTransp"));
        di.vAFRMM = r.Amount("vAFRMM");
        di.tpIntermedio = DecodeTipoIntermedio(r.IntegerText("tpIntermedio"));
        di.CNPJ = r.CnpjCpf();
        di.UFTerceiro = r.Text("UFTerceiro");
        di.cExportador = r.Text("cExportador");
        r.ReadRepeated(4, "adi", di.adi, [&](TAdiCollectionItem& adi) {
            adi.nAdicao = r.Integer("nAdicao");
            adi.nSeqAdi = r.Integer("nSeqAdic");
            adi.cFabricante = r.Text("cFabricante");
            adi.vDescDI = r.Amount("vDescDI");
            adi.nDraw = r.Text("nDraw");
        });
    });

    r.ReadRepeated(3, "detExport", prod.detExport, [&](TdetExportCollectionItem& exp) {
        exp.nDraw = r.Text("nDraw");
        r.Cut(4, "exportInd");  // read also when absent
        exp.nRE = r.Text("nRE");
        exp.chNFe = r.Text("chNFe");
        exp.qExport = r.Amount("qExport");
    });

    r.ReadRepeated(3, "rastro", prod.rastro, [&](TrastroCollectionItem& lot) {
        lot.nLote = r.Text("nLote");
        lot.qLote = r.Amount("qLote");
        lot.dFab = r.Date("dFab");
        lot.dVal = r.Date("dVal");
        lot.cAgreg = r.Text("cAgreg");
    });

    if (r.Cut(3, "veicProd")) {
        TveicProd& v = prod.veicProd;
        v.tpOP = DecodeTipoOperacao(r.Text("tpOp"));
        v.chassi = r.Text("chassi");
        v.cCor = r.Text("cCor");
        v.xCor = r.Text("xCor");
        v.pot = r.Text("pot");
        v.Cilin = r.Text("cilin");
        v.pesoL = r.Text("pesoL");
        v.pesoB = r.Text("pesoB");
        v.nSerie = r.Text("nSerie");
        v.tpComb = r.Text("tpComb");
        v.nMotor = r.Text("nMotor");
        v.CMT = r.Text("CMT");
        v.dist = r.Text("dist");
        v.anoMod = r.Integer("anoMod");
        v.anoFab = r.Integer("anoFab");
        v.tpPint = r.Text("tpPint");
        v.tpVeic = r.Integer("tpVeic");
        v.espVeic = r.Integer("espVeic");
        v.VIN = r.Text("VIN");
        v.condVeic = DecodeCondicaoVeiculo(r.Text("condVeic"));
        v.cMod = r.Text("cMod");
        v.cCorDENATRAN = r.Text("cCorDENATRAN");
        v.lota = r.Integer("lota");
        v.tpRest = r.Integer("tpRest");
    }

    r.ReadRepeated(3, "med", prod.med, [&](TmedCollectionItem& med) {
        med.cProdANVISA = r.Text("cProdANVISA");
        med.xMotivoIsencao = r.Text("xMotivoIsencao");
        med.nLote = r.Text("nLote");
        med.qLote = r.Amount("qLote");
        med.dFab = r.Date("dFab");
        med.dVal = r.Date("dVal");
        med.vPMC = r.Amount("vPMC");
    });

    r.ReadRepeated(3, "arma", prod.arma, [&](TarmaCollectionItem& arma) {
        arma.tpArma = DecodeTipoArma(r.Text("tpArma"));
        arma.nSerie = r.Text("nSerie");
        arma.nCano = r.Text("nCano");
        arma.descr = r.Text("descr");
    });

    if (r.Cut(3, "comb")) ReadComb(r, prod.comb);
}

void TNFeR::ReadComb(TNFeGroupReader& r, TComb& comb) {
    comb.cProdANP = r.Integer("cProdANP");
    comb.pMixGN = r.Amount("pMixGN");
    comb.CODIF = r.Digits("CODIF");
    comb.qTemp = r.Amount("qTemp");
    comb.UFcons = r.Text("UFCons");
    // Tags are matched without regard to case: this is the same UFCons, kept
    // unless an ICMSCons group below carries its own.
    comb.ICMSCons.UFcons = r.Text("UFcons");
    if (r.Cut(4, "CIDE")) {
        comb.CIDE.qBCProd = r.Amount("qBCProd");
        comb.CIDE.vAliqProd = r.Amount("vAliqProd");
        comb.CIDE.vCIDE = r.Amount("vCIDE");
    }
    if (r.Cut(4, "encerrante")) {
        comb.encerrante.nBico = r.Integer("nBico");
        comb.encerrante.nBomba = r.Integer("nBomba");
        comb.encerrante.nTanque = r.Integer("nTanque");
        comb.encerrante.vEncIni = r.Amount("vEncIni");
        comb.encerrante.vEncFin = r.Amount("vEncFin");
    }
    if (r.Cut(4, "ICMSComb")) {
        comb.ICMS.vBCICMS = r.Amount("vBCICMS");
        comb.ICMS.vICMS = r.Amount("vICMS");
        comb.ICMS.vBCICMSST = r.Amount("vBCICMSST");
        comb.ICMS.vICMSST = r.Amount("vICMSST");
    }
    if (r.Cut(4, "ICMSInter")) {
        comb.ICMSInter.vBCICMSSTDest = r.Amount("vBCICMSSTDest");
        comb.ICMSInter.vICMSSTDest = r.Amount("vICMSSTDest");
    }
    if (r.Cut(4, "ICMSCons")) {
        comb.ICMSCons.vBCICMSSTCons = r.Amount("vBCICMSSTCons");
        comb.ICMSCons.vICMSSTCons = r.Amount("vICMSSTCons");
        comb.ICMSCons.UFcons = r.Text("UFCons");
    }
}

// ---------------------------------------------------------------------------
// Taxes

void TNFeR::ReadImposto(TNFeGroupReader& r, TDetCollectionItem& item) {
    TImposto& imposto = item.Imposto;
    r.Cut(2, "imposto");  // vTotTrib is assigned, also without imposto
    imposto.vTotTrib = r.Amount("vTotTrib");

    if (r.Cut(3, "ICMS")) ReadIcms(r, imposto.ICMS);

    if (r.Cut(3, "ICMSUFDest")) r.ReadFields(imposto.ICMSUFDest, kICMSUFDestFields);

    if (r.Cut(3, "IPI")) ReadIpi(r, imposto.IPI);

    if (r.Cut(3, "II")) {
        imposto.II.vBc = r.Amount("vBC");
        imposto.II.vDespAdu = r.Amount("vDespAdu");
        imposto.II.vII = r.Amount("vII");
        imposto.II.vIOF = r.Amount("vIOF");
    }

    ReadPisCofins(r, imposto);

    if (r.Cut(3, "ISSQN")) ReadIssqn(r, imposto.ISSQN);

    if (r.Cut(2, "impostoDevol")) {
        item.pDevol = r.Amount("pDevol");
        if (r.Cut(3, "IPI")) item.vIPIDevol = r.Amount("vIPIDevol");
    }
}

// The ICMS group is read as a whole: whichever situation group it holds
// supplies its fields, the others read as empty.
void TNFeR::ReadIcms(TNFeGroupReader& r, TICMS& icms) {
    r.ReadFields(icms, kIcmsFields);
    icms.CST = AdjustIcmsCst(icms.CST, icms);
}

TzorCSTIcms TNFeR::AdjustIcmsCst(TzorCSTIcms cst, const TICMS& icms) {
    const rtl::Currency zero;
    switch (cst) {
        case TzorCSTIcms::cst10:
            return icms.UFST.empty() ? cst : TzorCSTIcms::cstPart10;
        case TzorCSTIcms::cst90:
            return icms.UFST.empty() ? cst : TzorCSTIcms::cstPart90;
        case TzorCSTIcms::cst41:
            return icms.vBCSTRet > zero || icms.vICMSSTRet > zero || icms.vBCSTDest > zero ||
                           icms.vICMSSTDest > zero
                       ? TzorCSTIcms::cstRep41
                       : cst;
        default: return cst;
    }
}

// IPITrib and IPINT are sought in the whole imposto group; an IPI group with
// neither keeps the CST preset by the direction of the document.
void TNFeR::ReadIpi(TNFeGroupReader& r, TIPI& ipi) {
    r.ReadFields(ipi, kIpiFields);
    ipi.CST = nfe_.Ide.tpNF == TzorTipoNFe::tnEntrada ? TzorCstIpi::ipi53 : TzorCstIpi::ipi03;
    if (r.Cut(3, "IPITrib")) r.ReadFields(ipi, kIpiTribFields);
    if (r.Cut(3, "IPINT")) r.ReadFields(ipi, kIpiNtFields);
}

// PIS and COFINS are read as wholes, like ICMS.
void TNFeR::ReadPisCofins(TNFeGroupReader& r, TImposto& imposto) {
    if (r.Cut(3, "PIS")) r.ReadFields(imposto.PIS, kPisFields);
    if (r.Cut(3, "PISST")) {
        TPISST& st = imposto.PISST;
        st.vBc = r.Amount("vBC");
        st.pPis = r.Amount("pPIS");
        st.qBCProd = r.Amount("qBCProd");
        st.vAliqProd = r.Amount("vAliqProd");
        st.vPIS = r.Amount("vPIS");
    }
    if (r.Cut(3, "COFINS")) r.ReadFields(imposto.COFINS, kCofinsFields);
    if (r.Cut(3, "COFINSST")) {
        TCOFINSST& st = imposto.COFINSST;
        st.vBC = r.Amount("vBC");
        st.pCOFINS = r.Amount("pCOFINS");
        st.qBCProd = r.Amount("qBCProd");
        st.vAliqProd = r.Amount("vAliqProd");
        st.vCOFINS = r.Amount("vCOFINS");
    }
}

void TNFeR::ReadIssqn(TNFeGroupReader& r, TISSQN& issqn) {
    issqn.vBC = r.Amount("vBC");
    issqn.vAliq = r.Amount("vAliq");
    issqn.vISSQN = r.Amount("vISSQN");
    issqn.cMunFG = r.Integer("cMunFG");
    issqn.cListServ = r.Text("cListServ");
    issqn.cSitTrib = DecodeISSQNcSitTrib(r.Text("cSitTrib"));
    issqn.vDeducao = r.Amount("vDeducao");
    issqn.vOutro = r.Amount("vOutro");
    issqn.vDescIncond = r.Amount("vDescIncond");
    issqn.vDescCond = r.Amount("vDescCond");
    issqn.vISSRet = r.Amount("vISSRet");
    issqn.indISS = DecodeIndISS(r.Text("indISS"));
    issqn.cServico = r.Text("cServico");
    issqn.cMun = r.Integer("cMun");
    issqn.cPais = r.Integer("cPais");
    issqn.nProcesso = r.Text("nProcesso");
    issqn.indIncentivo = DecodeIndIncentivo(r.Text("indIncentivo"));
}

}  // namespace nfe
