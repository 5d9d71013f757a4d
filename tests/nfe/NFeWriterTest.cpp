/*
 * Tests the NF-e writer on documents that FillValidDocument builds in memory, each written through
 * Write, which wraps a TNFeW and collects its XML, its alerts and the result of BuildXml. Most
 * tests change one part of the model, write it, and look for expected fragments in the text. They
 * then either read the XML back with TNFeR to compare values or text, or pass it to ExpectValid
 * for the xmllint schema check. The fixture pins the time zone for the life of each test.
 * Table-driven tests build a fresh document for each case, so one case's changes never reach the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/xml/CanonicalXml.h"
#include "nfe/NFeWriter.h"
#include "nfe/OrqaNFe.h"
#include "nfe/NFeReader.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "tests/nfe/NFeWriterSupport.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

using framework::TzorTagAssinatura;
using rtl::Currency;

Currency Money(double value) { return Currency::FromDouble(value); }

// A document built in memory and written; the XML and the alerts.
struct Written {
    std::string xml;
    std::vector<std::string> alerts;
    bool result = false;
};

// The optional configure callback runs on the writer before BuildXml, so a test can change writer
// settings. The model is taken by reference, and the writer can change it, as the key written back
// into infNFe.ID shows.
Written Write(TNFe& nfe, const std::function<void(TNFeW&)>& configure = {}) {
    TNFeW writer(nfe);
    if (configure) configure(writer);
    Written w;
    w.result = writer.BuildXml();
    w.xml = writer.Gerador.ArquivoFormatoXML;
    w.alerts = writer.Gerador.ListaDeAlertas;
    return w;
}

// Each alert is followed by a newline, so a failure message lists one alert per line; it is empty
// when there are none.
std::string Alerts(const Written& w) {
    std::string all;
    for (const std::string& a : w.alerts) all += a + "\n";
    return all;
}

class NFeWriterTest : public ::testing::Test {
protected:
    void SetUp() override { test::FillValidDocument(nfe); }
    // The result is checked before the schema skip, so a failed build is reported even where
    // xmllint is unavailable. Each schema error is a separate failure, followed by the whole XML.
    void ExpectValid(const Written& w) {
        EXPECT_TRUE(w.result) << Alerts(w);
        VX_SKIP_UNLESS(test::SchemaCheckAvailable(), test::kNoSchemaCheck);
        for (const std::string& e : test::SchemaErrors(w.xml)) ADD_FAILURE() << e << "\n" << w.xml;
    }
    // Members are built before SetUp, so the zone is pinned before the document is filled and
    // written, and restored after the test.
    test::PinnedTimeZone zone;
    TNFe nfe;
};

TEST_F(NFeWriterTest, ACompleteDocumentValidatesAndItsKeyGoesBackIntoTheModel) {
    const Written w = Write(nfe);
    ExpectValid(w);
    // The 44 digits are the document's parts in order: UF 35, emission year and month, the
    // emitter's CNPJ, model 55, series 001, number 000004321, emission type 1, cNF 12345678, and
    // then the check digit 5 that the next line finds written into cDV.
    EXPECT_EQ(nfe.infNFe.ID, "NFe35160511222333000181550010000043211123456785");
    EXPECT_EQ(nfe.Ide.cDV, 5);
    EXPECT_EQ(w.xml.rfind("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe35", 0), 0u);
    EXPECT_NE(w.xml.find("<dhEmi>2016-05-10T14:30:00-03:00</dhEmi>"), std::string::npos);
    EXPECT_NE(w.xml.find("<pICMS>18.0000</pICMS>"), std::string::npos);
    // The two fragments show fixed decimals per field: four for the ICMS rate, and ten for the
    // unit value.
    EXPECT_NE(w.xml.find("<vUnCom>50.0000000000</vUnCom>"), std::string::npos);
    EXPECT_NE(w.xml.find("<Signature"), std::string::npos);

    // Read back, the model gives the same text again.
    TNFe copy;
    // Reading the text back into a new model and writing that model again must give the same text
    // byte for byte, so no field is lost or reformatted on the way.
    TNFeR reader(copy);
    reader.Leitor().SetArquivo(w.xml);
    reader.ReadXml();
    EXPECT_EQ(Write(copy).xml, w.xml);
}

// The counts whose layout allows more digits than an int holds (fifteen for
// the volumes, twelve for the IPI seals) are written whole, valid, and read
// back whole.
TEST_F(NFeWriterTest, CountsOfMoreDigitsThanAnIntHoldsAreWrittenAndReadBackWhole) {
    // qVol holds fifteen nines and qSelo twelve; both exceed the largest 32-bit int, so truncation
    // at any step would change the text or the value read back.
    nfe.Transp.Vol.AddItem().qVol = 999999999999999;
    nfe.Det[0].Imposto.IPI.qSelo = 999999999999;
    const Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<vol><qVol>999999999999999</qVol></vol>"), std::string::npos) << w.xml;
    EXPECT_NE(w.xml.find("<qSelo>999999999999</qSelo>"), std::string::npos) << w.xml;
    TNFe copy;
    TNFeR reader(copy);
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(w.xml).text);
    reader.ReadXml();
    ASSERT_EQ(copy.Transp.Vol.Count(), 1);
    EXPECT_EQ(copy.Transp.Vol[0].qVol, 999999999999999);
    EXPECT_EQ(copy.Det[0].Imposto.IPI.qSelo, 999999999999);
    // The schema check comes last, so the read-back checks run even where the check is skipped.
    ExpectValid(w);
}

// An authorised document (its protocol names its Id's key) keeps that key,
// though its parts give another, and reads back with its protocol; any
// other document gets the key of its parts.
TEST_F(NFeWriterTest, AnAuthorisedDocumentKeepsTheKeyItsProtocolNames) {
    const std::string built = "35160511222333000181550010000043211123456785";  // the parts' key
    const std::string own = "35160511222333000181550010000043219999999990";
    // idTail and idHead default to "" and "NFe", so the first four cases build the Id as exactly
    // "NFe" plus own.
    const struct {
        const char* name;
        const char* nProt;
        std::string chNFe;
        std::string written;  // the key written
        const char* readBack;  // the protocol read back with the text
        const char* idTail = "";  // after the key in the Id read
        const char* idHead = "NFe";
    } cases[] = {
        {"its protocol names its key", "135160000001234", own, own, "135160000001234"},
        {"its protocol names another key", "135160000001234", built, built, "135160000001234"},
        {"a protocol naming a third key", "135160000001234", "35160511222333000181550010000043218888888880", built,
         ""},
        {"no protocol number", "", own, built, ""},
        // Its letters and digits are the key, but the Id is more than it.
        {"its Id holds markup after the key", "135160000001234", own, built, "", "\"/><!--"},
        {"its Id in lower case", "135160000001234", own, built, "", "", "nfe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNFe document;
        test::FillValidDocument(document);
        // Every case starts from the own key in its Id. Only the first case has a protocol with a
        // number that names that same key, and only there is own kept; every other case falls back
        // to the key built from the parts.
        document.infNFe.ID = c.idHead + own + c.idTail;
        document.procNFe.nProt = c.nProt;
        document.procNFe.chNFe = c.chNFe;
        // The status is set alike in every case, so the difference in outcome comes only from the
        // number, the named key and the Id's form.
        document.procNFe.cStat = 100;
        const Written w = Write(document);
        EXPECT_EQ(document.infNFe.ID, "NFe" + c.written);
        EXPECT_NE(w.xml.find("Id=\"NFe" + c.written + "\""), std::string::npos);

        TNFe copy;
        TNFeR reader(copy);
        reader.Leitor().SetArquivo(w.xml);
        reader.ReadXml();
        // The protocol is read back only where its key equals the key written: the first two
        // cases. In the third, the protocol names a key that was not written, and it is absent
        // from what is read.
        EXPECT_EQ(copy.procNFe.nProt, c.readBack);
    }
}

// Every attribute is written escaped: an Id kept as it was read (its parts
// give no key) and an observation's field name read back as they were,
// whatever they hold.
TEST_F(NFeWriterTest, AttributesAreWrittenEscaped) {
    // A negative number gives the parts no valid key, so the Id below, with its quote, tab,
    // comment opener and entity text, is written as given and must survive the round trip.
    nfe.Ide.nNF = -1;
    const std::string id = "NFe35160511222333000181550010000043211123456785\"/>\t<!--&amp;";
    nfe.infNFe.ID = id;
    nfe.InfAdic.obsCont.AddItem().xCampo = "<![CDATA[a\"b]]>";
    nfe.InfAdic.obsCont[0].xTexto = "texto";
    const Written w = Write(nfe);
    TNFe copy;
    TNFeR reader(copy);
    // The text is canonicalised before reading, so the reader sees the escaped attributes in a
    // normal form. Equal values read back show that each special character was escaped and not
    // passed through as markup.
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfText(w.xml));
    reader.ReadXml();
    EXPECT_EQ(copy.infNFe.ID, id);
    ASSERT_EQ(copy.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(copy.InfAdic.obsCont[0].xCampo, "<![CDATA[a\"b]]>");
}

// A consumer receipt with its payment and the QR code its component builds.
// The XML is the same text whatever the machine's separators: the
// protocol's receipt time keeps its colons under a "." time separator.
TEST_F(NFeWriterTest, TheMachinesSeparatorsNeverReachTheText) {
    nfe.procNFe.nProt = "135160000001234";
    nfe.procNFe.cStat = 100;
    // The receipt time has seconds, so under the foreign settings the expected fragment checks
    // that each colon of the time comes out as ":".
    nfe.procNFe.dhRecbto = rtl::EncodeDateTime(2016, 5, 10, 10, 31, 5);
    std::string brazilian;
    {
        // The Brazilian settings apply only inside this block; the scoped object restores the
        // earlier settings at the closing brace, before the foreign ones apply.
        const rtl::ScopedFormatSettings settings(vxtest::BrazilianSettings());
        brazilian = Write(nfe).xml;
    }
    const rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    const std::string xml = Write(nfe).xml;
    EXPECT_NE(xml.find("<dhRecbto>2016-05-10T10:31:05-03:00</dhRecbto>"), std::string::npos) << xml;
    EXPECT_EQ(xml, brazilian);
}

// Model 65 with an NFC-e print type, a final consumer and the test environment. The exit time is
// cleared, and the recipient, PIS and COFINS are reset to defaults, so a receipt without them must
// still pass the schema; a cash payment of 100 is added.
TEST_F(NFeWriterTest, AConsumerReceiptValidates) {
    nfe.Ide.modelo = 65;
    nfe.Ide.tpImp = framework::TzorTipoImpressao::tiNFCe;
    nfe.Ide.indFinal = framework::TzorConsumidorFinal::cfConsumidorFinal;
    nfe.Ide.tpAmb = framework::TzorTipoAmbiente::taHomologacao;
    nfe.Ide.dSaiEnt = 0;
    nfe.Dest = TDest();
    nfe.Det[0].Imposto.PIS = TPIS();
    nfe.Det[0].Imposto.COFINS = TCOFINS();
    TpagCollectionItem& pag = nfe.pag.AddItem();
    pag.tPag = framework::TzorFormaPagamento::fpDinheiro;
    pag.vPag = Money(100);
    // The first write puts the key into infNFe.ID, which BuildQrCodeUrl takes as its last
    // argument; the second write then includes the finished QR code.
    Write(nfe);  // the key first
    TOrqaNFe component;
    nfe.infNFeSupl.qrCode = component.BuildQrCodeUrl(35, nfe.Ide.tpAmb, nfe.signature.DigestValue, 18, 100,
                                                     nfe.Ide.dEmi, "", nfe.infNFe.ID);
    const Written w = Write(nfe);
    // The QR code follows infNFe in its own group and is wrapped in CDATA, so its URL needs no
    // escaping; the empty recipient produces no dest element.
    EXPECT_NE(w.xml.find("</infNFe><infNFeSupl><qrCode><![CDATA[http"), std::string::npos) << w.xml;
    EXPECT_EQ(w.xml.find("<dest>"), std::string::npos);
    ExpectValid(w);
}

// One document per situation of the normal regime, each valid.
TEST_F(NFeWriterTest, EveryIcmsSituationValidates) {
    using C = framework::TzorCSTIcms;
    const struct {
        C cst;
        const char* group;
        std::function<void(TICMS&)> fill;
    } cases[] = {
        {C::cst00, "ICMS00", [](TICMS&) {}},
        {C::cst10, "ICMS10", [](TICMS& i) { i.vBCST = Money(120); i.pICMSST = Money(18); i.vICMSST = Money(3.6); }},
        {C::cst10, "ICMSPart", [](TICMS& i) { i.UFST = "RJ"; i.pBCOp = Money(50); i.vBCST = Money(10); }},
        {C::cst20, "ICMS20", [](TICMS& i) {
             i.pRedBC = Money(10);
             i.vICMSDeson = Money(2);
             i.motDesICMS = framework::TzorMotivoDesoneracaoICMS::mdiOutros;
         }},
        {C::cst30, "ICMS30", [](TICMS& i) { i.vBCST = Money(120); }},
        {C::cst40, "ICMS40", [](TICMS& i) { i.vICMSDeson = Money(5); }},
        {C::cst41, "ICMS40", [](TICMS& i) { i.vICMSDeson = Money(5); }},
        {C::cst41, "ICMSST", [](TICMS& i) { i.vBCSTRet = Money(10); }},
        {C::cst50, "ICMS40", [](TICMS& i) { i.vICMS = Money(0); }},
        {C::cst51, "ICMS51", [](TICMS& i) { i.pDif = Money(33.33); i.vICMSDif = Money(6); }},
        {C::cst60, "ICMS60", [](TICMS& i) { i.vBCSTRet = Money(90); i.vICMSSTRet = Money(16.2); }},
        {C::cst70, "ICMS70", [](TICMS& i) { i.pRedBC = Money(20); i.vBCST = Money(80); }},
        {C::cst90, "ICMS90", [](TICMS& i) { i.vBCST = Money(80); i.pMVAST = Money(40); }},
        {C::cst90, "ICMSPart", [](TICMS& i) { i.UFST = "MG"; i.pBCOp = Money(60); i.vBCST = Money(80); }},
    };
    for (const auto& c : cases) {
        TNFe doc;
        test::FillValidDocument(doc);
        TICMS& icms = doc.Det[0].Imposto.ICMS;
        icms.CST = c.cst;
        c.fill(icms);
        const Written w = Write(doc);
        // The trace starts after Write, so it names the case only for the group check and the
        // schema errors that follow.
        SCOPED_TRACE(c.group);
        EXPECT_NE(w.xml.find("<" + std::string(c.group) + ">"), std::string::npos) << w.xml;
        ExpectValid(w);
    }
}

TEST_F(NFeWriterTest, EverySimplifiedRegimeSituationValidates) {
    using S = framework::TzorCSOSNIcms;
    const struct {
        S csosn;
        const char* group;
    } cases[] = {
        {S::csosn101, "ICMSSN101"}, {S::csosn102, "ICMSSN102"}, {S::csosn103, "ICMSSN102"},
        {S::csosn201, "ICMSSN201"}, {S::csosn202, "ICMSSN202"}, {S::csosn203, "ICMSSN202"},
        {S::csosn300, "ICMSSN102"}, {S::csosn400, "ICMSSN102"}, {S::csosn500, "ICMSSN500"},
        {S::csosn900, "ICMSSN900"},
    };
    for (const auto& c : cases) {
        TNFe doc;
        test::FillValidDocument(doc);
        // The issuer switches to the simplified regime, so the writer uses CSOSN instead of CST.
        // The same credit and retained base are set in every case, and each case must still
        // validate.
        doc.Emit.CRT = framework::TzorCRT::crtSimplesNacional;
        TICMS& icms = doc.Det[0].Imposto.ICMS;
        icms.CSOSN = c.csosn;
        icms.pCredSN = Money(2.5);
        icms.vCredICMSSN = Money(2.5);
        icms.vBCSTRet = Money(10);
        const Written w = Write(doc);
        SCOPED_TRACE(c.group);
        EXPECT_NE(w.xml.find("<" + std::string(c.group) + ">"), std::string::npos) << w.xml;
        ExpectValid(w);
    }
}

// One document per specific product group, each valid.
TEST_F(NFeWriterTest, EverySpecificProductGroupValidates) {
    const struct {
        const char* group;
        std::function<void(TNFe&)> fill;
    } cases[] = {
        {"veicProd", [](TNFe& d) {
             TveicProd& v = d.Det[0].Prod.veicProd;
             v.chassi = "9BWZZZ377VT004251";
             v.cCor = "0001";
             v.xCor = "BRANCO";
             v.pot = "0100";
             v.Cilin = "1600";
             v.pesoL = "1000";
             v.pesoB = "1100";
             v.nSerie = "123456789";
             v.tpComb = "16";
             v.nMotor = "MOTOR123";
             v.CMT = "1500.0000";
             v.dist = "2500";
             v.anoMod = 2016;
             v.anoFab = 2016;
             v.tpPint = "S";
             v.tpVeic = 6;
             v.espVeic = 1;
             v.VIN = "N";
             v.cMod = "123456";
             v.cCorDENATRAN = "16";
             v.lota = 5;
             v.tpRest = 0;
         }},
        {"med", [](TNFe& d) {
             TmedCollectionItem& m = d.Det[0].Prod.med.AddItem();
             m.nLote = "L123";
             m.qLote = Money(10);
             m.dFab = rtl::EncodeDate(2016, 1, 1);
             m.dVal = rtl::EncodeDate(2018, 1, 1);
             m.vPMC = Money(25.5);
         }},
        {"arma", [](TNFe& d) {
             TarmaCollectionItem& a = d.Det[0].Prod.arma.AddItem();
             a.nSerie = "A123";
             a.nCano = "C456";
             a.descr = "PISTOLA CALIBRE 380";
         }},
        {"comb", [](TNFe& d) {
             TComb& c = d.Det[0].Prod.comb;
             c.cProdANP = 320102001;
             c.CODIF = "123";
             c.qTemp = Money(100);
             c.UFcons = "SP";
             c.CIDE.qBCProd = Money(100);
             c.CIDE.vAliqProd = Money(0.1);
             c.CIDE.vCIDE = Money(10);
         }},
        {"DI", [](TNFe& d) {
             d.Det[0].Prod.CFOP = "3102";
             d.Det[0].Prod.CFOP = "5102";
             TDICollectionItem& di = d.Det[0].Prod.DI.AddItem();
             di.nDi = "1612345678";
             di.dDi = rtl::EncodeDate(2016, 5, 1);
             di.xLocDesemb = "SANTOS";
             di.UFDesemb = "SP";
             di.dDesemb = rtl::EncodeDate(2016, 5, 2);
             di.tpViaTransp = framework::TzorTipoViaTransp::tvMaritima;
             di.vAFRMM = Money(12);
             di.cExportador = "EXP01";
             TAdiCollectionItem& adi = di.adi.AddItem();
             adi.nAdicao = 1;
             adi.nSeqAdi = 1;
             adi.cFabricante = "FAB01";
             d.Det[0].Imposto.II.vBc = Money(100);
             d.Det[0].Imposto.II.vII = Money(10);
         }},
        {"detExport", [](TNFe& d) {
             d.Ide.idDest = framework::TzorDestinoOperacao::doExterior;
             TdetExportCollectionItem& e = d.Det[0].Prod.detExport.AddItem();
             e.nDraw = "20160000001";
             d.exporta.UFSaidaPais = "SP";
             d.exporta.xLocExporta = "PORTO DE SANTOS";
         }},
    };
    // The schema loop is written out here, so every case is checked before one skip for the whole
    // test is declared at the end.
    for (const auto& c : cases) {
        TNFe doc;
        test::FillValidDocument(doc);
        c.fill(doc);
        const Written w = Write(doc);
        SCOPED_TRACE(c.group);
        EXPECT_NE(w.xml.find("<" + std::string(c.group) + ">"), std::string::npos) << w.xml;
        if (!test::SchemaCheckAvailable()) continue;
        for (const std::string& e : test::SchemaErrors(w.xml)) ADD_FAILURE() << e;
    }
    VX_SKIP_UNLESS(test::SchemaCheckAvailable(), test::kNoSchemaCheck);
}

}  // namespace
}  // namespace nfe
