// The NF-e reader: the sample corpus, the attribute checks, the version
// rules, absent groups, items and their numbering, the tax-situation
// adjustments, payments, the raising conversions and the closing groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "nfe/NFeReader.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace nfe;
using namespace framework;
using rtl::Currency;

// The 44-digit key with a three-letter prefix. Document40 uses it as the infNFe Id, the processed
// sample must carry it in its signature URI after a "#", and kId + 3 skips the prefix to give the
// bare key that a protocol's chNFe holds.
constexpr const char* kId = "NFe35180834128745000152550010000476121675985748";

// A bare document around `body`, with the given infNFe attributes.
std::string Document(const std::string& body, const std::string& attributes) {
    // The attributes are pasted in as given, so a test can omit, empty, misquote or single-quote
    // Id and versao. The body sits directly inside infNFe, with no declaration and no enclosing
    // nfeProc.
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe " + attributes + ">" + body +
           "</infNFe></NFe>";
}

std::string Document40(const std::string& body) {
    // Layout 4.00 with kId passes the attribute checks, so a test built on it varies only the
    // body.
    return Document(body, std::string("versao=\"4.00\" Id=\"") + kId + "\"");
}

// One det element.
std::string Item(const std::string& number, const std::string& content) {
    // The number is text rather than an int, so tests can pass "02", "x" or an empty value and see
    // how items are cut and numbered.
    return "<det nItem=\"" + number + "\">" + content + "</det>";
}

// Every product carries the same CFOP 5102, qCom 2, vUnCom 1.5, vProd 3.00 and indTot 1, plus
// xProd "Produto " followed by cProd. Extra goes last inside prod, so groups such as DI, med, comb
// or rastro end up nested in the product.
std::string Prod(const std::string& cProd, const std::string& extra = "") {
    return "<prod><cProd>" + cProd + "</cProd><xProd>Produto " + cProd +
           "</xProd><CFOP>5102</CFOP><qCom>2.0000</qCom><vUnCom>1.5000000000</vUnCom><vProd>3.00</vProd>"
           "<indTot>1</indTot>" +
           extra + "</prod>";
}

// Reads a text into nfe, or into a fresh model when none is given. Passing a preset model lets a
// test see which fields the read overwrites and which it leaves alone.
std::unique_ptr<TNFe> Read(const std::string& text, std::unique_ptr<TNFe> nfe = nullptr) {
    if (!nfe) nfe = std::make_unique<TNFe>();
    TNFeR reader(*nfe);
    // The text first goes through CanonicalXmlOfBytes, which throws EDamagedXml on text that is
    // not well formed. Tests that need to feed broken text therefore call SetArquivo themselves
    // instead of using this helper.
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(text).text);
    // A false result only records a failure. The model is still returned, so the caller's checks
    // run and show what was read.
    EXPECT_TRUE(reader.ReadXml());
    return nfe;
}

// A one-document file decoded from its bytes the collection's way.
std::string LoadAsCollectionDoes(const std::string& path) {
    // The file's raw bytes are decoded by DecodeXmlBytes before reading, so the sample tests cover
    // the byte decoding as well as the reader.
    return DecodeXmlBytes(rtl::ReadFileBytes(path));
}

// ---------------------------------------------------------------------------
// Sample corpus

struct SampleExpectation {
    // Path relative to the shared samples folder; it also serves as the trace label.
    const char* file;
    const char* id;
    const char* emitCnpj;
    // Empty for the NFC-e sample that names no recipient.
    const char* destDoc;  // CNPJ or CPF
    // Every row has at least one item, which the check on the last item's xProd relies on.
    int items;
    double vNF;
    // Empty when the file has no protocol. A non-empty value is what makes the test demand a
    // 44-character chNFe.
    const char* nProt;
    // Every row expects exactly one payment, so pag[0] is the payment checked.
    int payments;
    TzorFormaPagamento firstTPag;
    // Converted with Currency::FromDouble before comparing. It is 0.00 for the sample whose only
    // payment is fpSemPagamento.
    double firstVPag;
};

// One row per file in the nfe and nfce sample folders. The corpus test compares the number of rows
// read against the files found there, so a sample file added without a row makes it fail.
const SampleExpectation kSamples[] = {
    {"nfe/nfelib__26180875335849000115550010000016871192213331-nfe.xml",
     "NFe26180875335849000115550010000016871192213331", "75335849000115", "37148260000119", 3,
     5780.00, "126180042806970", 1, TzorFormaPagamento::fpOutro, 5780.00},
    {"nfe/nfelib__35180834128745000152550010000474501597356342-nfe.xml",
     "NFe35180834128745000152550010000474501597356342", "34128745000152", "17902818000100", 21,
     175.01, "135180531548408", 1, TzorFormaPagamento::fpOutro, 175.01},
    {"nfe/nfelib__35180834128745000152550010000476121675985748-nfe.xml",
     "NFe35180834128745000152550010000476121675985748", "34128745000152", "68834846982", 1, 9.06,
     "135180553190074", 1, TzorFormaPagamento::fpOutro, 9.06},
    {"nfe/nfelib__35180834128745000152550010000476861118934859-nfe.xml",
     "NFe35180834128745000152550010000476861118934859", "34128745000152", "95398560000152", 41,
     3251.92, "135180557351415", 1, TzorFormaPagamento::fpBoletoBancario, 3251.92},
    {"nfe/nfelib__41170706117473000150550010000463202612756525-procNFe.xml",
     "NFe41170706117473000150550010000463202612756525", "06117473000150", "27373722000148", 1,
     84.90, "141170000487910", 1, TzorFormaPagamento::fpDinheiro, 84.90},
    {"nfe/nfelib__42211275277525000178550030000276771368212013-procNFe.xml",
     "NFe42211275277525000178550030000276771368212013", "75277525000178", "35029428895", 4,
     19606.03, "342210239879490", 1, TzorFormaPagamento::fpSemPagamento, 0.00},
    {"nfe/nfelib__nfe_reforma_tributaria.xml", "NFe15231207933914000154550010006643501427015088",
     "00127786000102", "00127912000129", 1, 164746.81, "315230052780138", 1,
     TzorFormaPagamento::fpBoletoBancario, 164746.81},
    // Its protocol names another key (12345561576807000161550010000699161000436194): it has none.
    {"nfe/spedda__nfe.xml", "NFe94567341576807000161550010000699161000436194", "90954334000197",
     "96274637000145", 41, 238643.07, "", 1, TzorFormaPagamento::fpOutro, 238643.07},
    {"nfe/spednfe__nfe_4.0.xml", "NFe32191107670813000825550010059062251133037938",
     "07670813000823", "014345733812", 1, 40.79, "332190059936977", 1,
     TzorFormaPagamento::fpBoletoBancario, 40.79},
    {"nfe/spednfe__nfe_layout4_com_prot.xml", "NFe43180906929383000163550010000000261000010301",
     "06929383000163", "58716523000119", 1, 500.00, "143180006932433", 1,
     TzorFormaPagamento::fpDinheiro, 500.00},
    {"nfe/spednfe__nfe_layout4_contingencia_sem_assinatura.xml",
     "NFe43180906929383000163550010000000266000010302", "06929383000163", "58716523000119", 1,
     500.00, "", 1, TzorFormaPagamento::fpDinheiro, 500.00},
    // The same homologation document in six shapes: padded with blanks and
    // line breaks, the recipient a person (CPF), no protocol.
    {"nfe/bfr__nfe_additional_info_continuation_in_next_page.xml",
     "NFe35200159594315000157550010000000022062777169", "81583054000129", "76586507812", 6,
     58500.00, "", 1, TzorFormaPagamento::fpDinheiro, 58500.00},
    {"nfe/bfr__nfe_additional_info_continuation_in_product_table.xml",
     "NFe35200159594315000157550010000000022062777169", "81583054000129", "76586507812", 3,
     58500.00, "", 1, TzorFormaPagamento::fpDinheiro, 58500.00},
    {"nfe/bfr__nfe_semicolon_line_break.xml", "NFe35200159594315000157550010000000022062777169",
     "81583054000129", "76586507812", 2, 10190.00, "", 1, TzorFormaPagamento::fpOutro, 10190.00},
    {"nfe/bfr__nfe_test_anp.xml", "NFe35200159594315000157550010000000022062777169",
     "81583054000129", "76586507812", 1, 1950.00, "", 1, TzorFormaPagamento::fpDinheiro, 1950.00},
    {"nfe/bfr__nfe_test_anvisa.xml", "NFe35200159594315000157550010000000022062777169",
     "81583054000129", "76586507812", 1, 1950.00, "", 1, TzorFormaPagamento::fpDinheiro, 1950.00},
    {"nfe/bfr__nfe_test_branch.xml", "NFe35200159594315000157550010000000022062777169",
     "81583054000129", "76586507812", 1, 1950.00, "", 1, TzorFormaPagamento::fpDinheiro, 1950.00},
    {"nfce/spedda__NFCeProd1.xml", "NFe41170410422724000187650010000000071000012588",
     "10422724000187", "10422724000187", 3, 9.90, "141170488039743", 1,
     TzorFormaPagamento::fpProgramaFidelidade, 0.94},
    {"nfce/spednfe__nfce.xml", "NFe41200323285089000185650010000013051817822496", "23285089000185",
     "10422724000187", 4, 30.00, "", 1, TzorFormaPagamento::fpCartaoDebito, 30.00},
    {"nfce/spednfe__nfce_com_qrcode.xml", "NFe29181033657677000156650010001654399001654399",
     "33657677000156", "", 2, 150.00, "", 1, TzorFormaPagamento::fpCartaoDebito, 150.00},
};

// Reads each sample in table order and checks its identity, parties, items, total, protocol and
// first payment against its row. SCOPED_TRACE names the file in any failure.
TEST(NFeReaderSamplesTest, EverySampleReadsWithTheValuesItHolds) {
    VX_SKIP_WITHOUT_SHARED();
    // Counts the files read. ASSERT_NO_THROW ends the whole test at the first file that throws, so
    // the final count check is then never reached.
    int files = 0;
    for (const SampleExpectation& e : kSamples) {
        SCOPED_TRACE(e.file);
        const std::string path = vxtest::SharedDir() + "samples/" + e.file;
        std::unique_ptr<TNFe> nfe;
        ASSERT_NO_THROW(nfe = Read(LoadAsCollectionDoes(path)));
        ++files;
        EXPECT_EQ(nfe->infNFe.ID, e.id);
        // Every sample, whatever its shape, reads as layout 4.00.
        EXPECT_DOUBLE_EQ(nfe->infNFe.GetVersao(), 4.0);
        EXPECT_EQ(nfe->Emit.CNPJCPF, e.emitCnpj);
        EXPECT_EQ(nfe->Dest.CNPJCPF, e.destDoc);
        // Asserted so that indexing the last item and running the numbering loop stay within the
        // list.
        ASSERT_EQ(nfe->Det.Count(), e.items);
        // nItem is renumbered 1, 2, 3 in reading order, so the expected number is simply the
        // position plus one.
        for (int i = 0; i < e.items; ++i) EXPECT_EQ(nfe->Det[i].Prod.nItem, i + 1);
        EXPECT_FALSE(nfe->Det[e.items - 1].Prod.xProd.empty());
        // Currency::FromDouble turns the row's double, for instance 175.01, into the fixed-point
        // amount the read must have stored.
        EXPECT_EQ(nfe->Total.ICMSTot.vNF, Currency::FromDouble(e.vNF));
        // An empty expectation also covers spedda__nfe.xml: its protocol names a different key, so
        // the read must leave nProt empty.
        EXPECT_EQ(nfe->procNFe.nProt, e.nProt);
        ASSERT_EQ(nfe->pag.Count(), e.payments);
        // Index 0 exists because the payment count was asserted just above.
        EXPECT_EQ(nfe->pag[0].tPag, e.firstTPag);
        EXPECT_EQ(nfe->pag[0].vPag, Currency::FromDouble(e.firstVPag));
        // *e.nProt is non-zero only when the expected protocol number is non-empty.
        if (*e.nProt) {
            EXPECT_EQ(nfe->procNFe.chNFe.size(), 44u);
        }
    }
    // Every file of the corpus folders is in the table.
    EXPECT_EQ(files, static_cast<int>(vxtest::SampleFiles("nfe").size() +
                                      vxtest::SampleFiles("nfce").size()));
}

// Deeper checks on one processed layout 4.00 sample: its model and number, recipient name,
// authorization status and signature.
TEST(NFeReaderSamplesTest, ProcessedSampleKeepsLocalTimesAndProtocol) {
    VX_SKIP_WITHOUT_SHARED();
    const auto nfe = Read(LoadAsCollectionDoes(
        vxtest::SharedDir() +
        "samples/nfe/nfelib__35180834128745000152550010000476121675985748-nfe.xml"));
    EXPECT_EQ(nfe->Ide.modelo, 55);
    EXPECT_EQ(nfe->Ide.nNF, 47612);
    EXPECT_EQ(nfe->Dest.xNome, "ROBERTO");
    EXPECT_EQ(nfe->procNFe.cStat, 100);
    EXPECT_FALSE(nfe->signature.DigestValue.empty());
    EXPECT_FALSE(nfe->signature.X509Certificate.empty());
    // The signature URI is the document Id with a leading "#".
    EXPECT_EQ(nfe->signature.URI, "#" + std::string(kId));
}

// Every NFC-e sample must read as model 65, with its QR code freed of any CDATA wrapper and
// starting with "http".
TEST(NFeReaderSamplesTest, NFCeQrCodesAndLayout4TermOfPayment) {
    VX_SKIP_WITHOUT_SHARED();
    for (const std::string& path : vxtest::SampleFiles("nfce")) {
        SCOPED_TRACE(path);
        const auto nfe = Read(LoadAsCollectionDoes(path));
        EXPECT_EQ(nfe->Ide.modelo, 65);
        EXPECT_EQ(nfe->infNFeSupl.qrCode.find("CDATA"), std::string::npos);
        // rfind starting at position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(nfe->infNFeSupl.qrCode.rfind("http", 0), 0u);
    }
    // The 4.00 term of payment stands in detPag.
    const auto nfe = Read(LoadAsCollectionDoes(vxtest::SharedDir() + "samples/nfe/spedda__nfe.xml"));
    // In this sample indPag appears only inside detPag, yet Ide.indPag must still come out as
    // ipPrazo.
    EXPECT_EQ(nfe->Ide.indPag, TzorIndicadorPagamento::ipPrazo);
}

// ---------------------------------------------------------------------------
// Id and versao

struct AttributeCase {
    // Label for SCOPED_TRACE.
    const char* name;
    // Inserted verbatim into the infNFe tag.
    std::string attributes;
    const char* message;  // nullptr: the read succeeds
};

// Each failing case must throw an rtl::Exception with exactly the given message and stop before
// ide is read. Each passing case must read the body's nNF of 7. An Id of letters only fails like a
// missing one, while "ABC1" passes. A versao with a decimal comma passes, while -1 or a non-number
// fails as if it were missing.
TEST(NFeReaderAttributesTest, IdAndVersaoChecks) {
    const AttributeCase cases[] = {
        {"no Id", "versao=\"4.00\"", "Não encontrei o atributo: Id"},
        {"Id of letters only", "versao=\"4.00\" Id=\"NFe\"", "Não encontrei o atributo: Id"},
        {"empty Id", "versao=\"4.00\" Id=\"\"", "Não encontrei o atributo: Id"},
        {"no versao", "Id=\"NFe1\"", "Não encontrei o atributo: versao"},
        {"versao not a number", "Id=\"NFe1\" versao=\"x\"", "Não encontrei o atributo: versao"},
        {"versao -1", "Id=\"NFe1\" versao=\"-1\"", "Não encontrei o atributo: versao"},
        {"letters and a digit", "versao=\"4.00\" Id=\"ABC1\"", nullptr},
        {"versao with a comma", "Id=\"NFe1\" versao=\"3,10\"", nullptr},
        {"apostrophes", "versao='4.00' Id='NFe1'", nullptr},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TNFe nfe;
        TNFeR reader(nfe);
        // SetArquivo takes the text as it stands, skipping the canonical conversion that Read
        // applies.
        reader.Leitor().SetArquivo(Document("<ide><nNF>7</nNF></ide>", c.attributes));
        if (c.message) {
            // The EConvertError handler comes first, so a conversion error is reported as the
            // wrong kind of failure instead of being compared against the expected message.
            try {
                reader.ReadXml();
                ADD_FAILURE() << "no exception";
            } catch (const rtl::EConvertError&) {
                ADD_FAILURE() << "conversion error instead of the attribute message";
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), c.message);
            }
            // Zero shows that the attributes are checked before any field of the body is read.
            EXPECT_EQ(nfe.Ide.nNF, 0);  // nothing after the failure is read
        } else {
            EXPECT_TRUE(reader.ReadXml());
            EXPECT_EQ(nfe.Ide.nNF, 7);
        }
    }
    // The Id is kept exactly as written; no prefix is required.
    EXPECT_EQ(Read(Document("", "versao=\"4.00\" Id=\"ABC1\""))->infNFe.ID, "ABC1");
    // The comma is taken as the decimal separator, so "3,10" reads as 3.1.
    EXPECT_DOUBLE_EQ(Read(Document("", "Id=\"NFe1\" versao=\"3,10\""))->infNFe.GetVersao(), 3.1);
}

// ---------------------------------------------------------------------------
// Version rules and date-times

TEST(NFeReaderVersionTest, Layout3ReadsLocalTimesAndItsOwnFields) {
    // The date-times carry different UTC offsets. Each must keep its clock time as written with
    // the offset dropped, so the +02:00 exit at 23:59:59 stays on its own day.
    const std::string ide =
        "<ide><dhEmi>2018-08-14T10:31:05-03:00</dhEmi><dhSaiEnt>2018-08-15T23:59:59+02:00</dhSaiEnt>"
        "<hSaiEnt>10:00:00</hSaiEnt><idDest>2</idDest><indFinal>1</indFinal><indPres>1</indPres>"
        "<dhCont>2018-08-14T09:00:00-02:00</dhCont></ide>"
        "<dest><CNPJ>1</CNPJ><idEstrangeiro>X9</idEstrangeiro><indIEDest>9</indIEDest><IM>55</IM></dest>"
        "<pag><tPag>03</tPag><vPag>1.00</vPag></pag>";
    // The same key appears both in the Id, after its prefix, and in the protocol's chNFe.
    const std::string key = "35180834128745000152550010000476121675985748";
    const auto nfe = Read("<nfeProc>" + Document(ide, "versao=\"3.10\" Id=\"NFe" + key + "\"") +
                          "<protNFe><infProt><chNFe>" + key + "</chNFe><nProt>1</nProt>"
                          "<dhRecbto>2018-08-14T10:35:00-03:00</dhRecbto>"
                          "</infProt></protNFe></nfeProc>");
    EXPECT_DOUBLE_EQ(nfe->Ide.dEmi, rtl::EncodeDateTime(2018, 8, 14, 10, 31, 5));
    EXPECT_DOUBLE_EQ(nfe->Ide.dSaiEnt, rtl::EncodeDateTime(2018, 8, 15, 23, 59, 59));
    // Under layout 3.x the separate hSaiEnt is ignored and stays 0; the exit time comes from
    // dhSaiEnt alone.
    EXPECT_DOUBLE_EQ(nfe->Ide.hSaiEnt, 0);
    EXPECT_DOUBLE_EQ(nfe->Ide.dhCont, rtl::EncodeDateTime(2018, 8, 14, 9, 0, 0));
    EXPECT_DOUBLE_EQ(nfe->procNFe.dhRecbto, rtl::EncodeDateTime(2018, 8, 14, 10, 35, 0));
    // idDest 2, indFinal 1, indPres 1 and indIEDest 9 map to these enum values. The layout 2 test
    // shows idDest is not read before layout 3.
    EXPECT_EQ(nfe->Ide.idDest, TzorDestinoOperacao::doInterestadual);
    EXPECT_EQ(nfe->Ide.indFinal, TzorConsumidorFinal::cfConsumidorFinal);
    EXPECT_EQ(nfe->Ide.indPres, TzorPresencaComprador::pcPresencial);
    EXPECT_EQ(nfe->Dest.idEstrangeiro, "X9");
    EXPECT_EQ(nfe->Dest.indIEDest, TzorindIEDest::inNaoContribuinte);
    EXPECT_EQ(nfe->Dest.IM, "55");
    // Under layout 3.x a pag group holds tPag directly, without detPag, and tPag 03 maps to
    // fpCartaoCredito.
    ASSERT_EQ(nfe->pag.Count(), 1);
    EXPECT_EQ(nfe->pag[0].tPag, TzorFormaPagamento::fpCartaoCredito);
}

// A preset payment of 9 shows that the layout 2 read leaves the payment list untouched, even
// though the body has a pag group.
TEST(NFeReaderVersionTest, Layout2ReadsSeparateDateAndTimeAndLeavesPaymentsAlone) {
    auto preset = std::make_unique<TNFe>();
    // AddItem appends an entry whose vPag is set in place, giving a list of one.
    preset->pag.AddItem().vPag = Currency(9);
    // dhEmi is present but must be ignored here. Layout 2 takes the issue date from dEmi and the
    // exit time from hSaiEnt.
    const std::string body =
        "<ide><dEmi>2010-01-02</dEmi><dSaiEnt>2010-01-03</dSaiEnt><hSaiEnt>08:30:00</hSaiEnt>"
        "<dhEmi>2011-01-01T00:00:00</dhEmi><idDest>2</idDest></ide>"
        "<dest><CNPJ>1</CNPJ><IM>55</IM></dest><pag><tPag>03</tPag></pag>";
    const auto nfe = Read(Document(body, "versao=\"2.00\" Id=\"NFe1\""), std::move(preset));
    // A date without a time reads as a whole-day value equal to EncodeDate, and hSaiEnt reads as a
    // pure time of day.
    EXPECT_DOUBLE_EQ(nfe->Ide.dEmi, rtl::EncodeDate(2010, 1, 2));
    EXPECT_DOUBLE_EQ(nfe->Ide.dSaiEnt, rtl::EncodeDate(2010, 1, 3));
    EXPECT_DOUBLE_EQ(nfe->Ide.hSaiEnt, rtl::EncodeTime(8, 30, 0));
    // idDest is not read before layout 3, so it stays doInterna despite the 2 in the text.
    EXPECT_EQ(nfe->Ide.idDest, TzorDestinoOperacao::doInterna);
    // IM is not read before layout 3 either.
    EXPECT_EQ(nfe->Dest.IM, "");
    ASSERT_EQ(nfe->pag.Count(), 1);
    EXPECT_EQ(nfe->pag[0].vPag, Currency(9));
}

// Layout 4.00 takes the issue date only from dhEmi. A lone dEmi leaves 0, and a dhEmi naming a day
// its month does not have makes the read throw EConvertError.
TEST(NFeReaderVersionTest, Layout3WithoutDhEmiReadsZeroAndMalformedDateTimeRaises) {
    EXPECT_DOUBLE_EQ(Read(Document40("<ide><dEmi>2018-01-01</dEmi></ide>"))->Ide.dEmi, 0);
    TNFe nfe;
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(Document40("<ide><dhEmi>2018-02-30T10:00:00</dhEmi></ide>"));
    EXPECT_THROW(reader.ReadXml(), rtl::EConvertError);
}

// ---------------------------------------------------------------------------
// Absent groups and their defaults

TEST(NFeReaderGroupsTest, AbsentFieldsReadEmptyAndAbsentGroupsLeaveTheModel) {
    // Each preset field stands in a group the document omits, so it must survive the read. emit is
    // present but has no enderEmit.
    auto preset = std::make_unique<TNFe>();
    preset->Dest.xNome = "preset";
    preset->Retirada.xLgr = "preset";
    preset->Transp.vagao = "preset";
    preset->Emit.EnderEmit.xLgr = "preset";
    const auto nfe = Read(Document40("<ide><cNF>0</cNF></ide><emit><CPF>123</CPF></emit>"
                                     "<entrega><CNPJ></CNPJ><CPF>9</CPF></entrega>"),
                          std::move(preset));
    EXPECT_EQ(nfe->Ide.cNF, -2);
    // Absent values take these defaults: indPag ipVista, tpNF tnEntrada and CRT crtRegimeNormal.
    EXPECT_EQ(nfe->Ide.indPag, TzorIndicadorPagamento::ipVista);
    EXPECT_EQ(nfe->Ide.tpNF, TzorTipoNFe::tnEntrada);
    // A CPF fills the same CNPJCPF field a CNPJ would.
    EXPECT_EQ(nfe->Emit.CNPJCPF, "123");
    EXPECT_EQ(nfe->Emit.CRT, TzorCRT::crtRegimeNormal);
    EXPECT_EQ(nfe->Emit.EnderEmit.xLgr, "preset");  // no enderEmit
    // No dest: only indIEDest changes.
    EXPECT_EQ(nfe->Dest.indIEDest, TzorindIEDest::inNaoContribuinte);
    EXPECT_EQ(nfe->Dest.xNome, "preset");
    // Without dest the country code also stays at 1058.
    EXPECT_EQ(nfe->Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe->Retirada.xLgr, "preset");
    // An empty CNPJ does not win over the CPF that follows it, so CNPJCPF is "9".
    EXPECT_EQ(nfe->Entrega.CNPJCPF, "9");
    EXPECT_EQ(nfe->Transp.vagao, "preset");
    // Leading zeros are dropped: "00001030" reads as 1030.
    EXPECT_EQ(Read(Document40("<ide><cNF>00001030</cNF></ide>"))->Ide.cNF, 1030);
}

// The same address fragment goes into both enderEmit and enderDest, and both must come out alike.
// An absent or zero cPais becomes 1058 and any other code is kept. An absent xPais becomes BRASIL,
// even beside code 1600.
TEST(NFeReaderGroupsTest, AddressCountryDefaults) {
    struct Case {
        const char* ender;
        int cPais;
        const char* xPais;
    } cases[] = {
        {"<xLgr>R</xLgr>", 1058, "BRASIL"},
        {"<cPais>0</cPais>", 1058, "BRASIL"},
        {"<cPais>1600</cPais><xPais>CHINA</xPais>", 1600, "CHINA"},
        {"<cPais>1600</cPais>", 1600, "BRASIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ender);
        const std::string ender(c.ender);
        const auto nfe = Read(Document40("<emit><enderEmit>" + ender + "</enderEmit></emit><dest><enderDest>" +
                                         ender + "</enderDest></dest>"));
        EXPECT_EQ(nfe->Emit.EnderEmit.cPais, c.cPais);
        EXPECT_EQ(nfe->Emit.EnderEmit.xPais, c.xPais);
        EXPECT_EQ(nfe->Dest.EnderDest.cPais, c.cPais);
        EXPECT_EQ(nfe->Dest.EnderDest.xPais, c.xPais);
    }
}

TEST(NFeReaderGroupsTest, PartiesReadOnlyTheirOwnGroups) {
    // The document has no dest: the recipient's address is not taken from
    // another party's group, nor the carrier's data from outside transp.
    auto preset = std::make_unique<TNFe>();
    // The model starts fresh, so each empty value checked below is the default. This shows nothing
    // was taken from avulsa's enderDest or from the transporta that sits outside transp.
    const auto nfe = Read(
        Document40("<emit><CNPJ>11</CNPJ><enderEmit><xLgr>Rua do emitente</xLgr></enderEmit></emit>"
                   "<avulsa><CNPJ>22</CNPJ><enderDest><xLgr>fora do lugar</xLgr></enderDest></avulsa>"
                   "<transporta><xNome>fora de transp</xNome></transporta>"),
        std::move(preset));
    EXPECT_EQ(nfe->Emit.EnderEmit.xLgr, "Rua do emitente");
    // avulsa's own CNPJ is still read into Avulsa.
    EXPECT_EQ(nfe->Avulsa.CNPJ, "22");
    EXPECT_EQ(nfe->Dest.CNPJCPF, "");
    EXPECT_EQ(nfe->Dest.EnderDest.xLgr, "");
    EXPECT_EQ(nfe->Transp.Transporta.xNome, "");
}

// Four NFref groups, each of a different kind, become four entries in document order. In each
// entry the kinds not used keep their defaults.
TEST(NFeReaderGroupsTest, ReferencedDocuments) {
    const auto nfe = Read(Document40(
        "<ide><NFref><refNFe>35180834128745000152550010000476121675985748</refNFe></NFref>"
        "<NFref><refNF><cUF>35</cUF><AAMM>1808</AAMM><CNPJ>34128745000152</CNPJ><mod>01</mod>"
        "<serie>1</serie><nNF>12</nNF></refNF></NFref>"
        "<NFref><refNFP><cUF>35</cUF><AAMM>1808</AAMM><CPF>123</CPF><IE>ISENTO</IE><mod>04</mod>"
        "<serie>0</serie><nNF>3</nNF></refNFP></NFref>"
        "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref></ide>"));
    const TNFrefCollection& refs = nfe->Ide.NFref;
    ASSERT_EQ(refs.Count(), 4);
    EXPECT_EQ(refs[0].refNFe, "35180834128745000152550010000476121675985748");
    // The refNFe entry leaves RefNF at its default, with nNF 0.
    EXPECT_EQ(refs[0].RefNF.nNF, 0);
    EXPECT_EQ(refs[1].refNFe, "");
    EXPECT_EQ(refs[1].RefNF.CNPJ, "34128745000152");
    // mod "01" becomes the integer 1. In contrast, refNFP's "04" is kept as the text "4", and
    // refECF's "2D" maps to an enum value.
    EXPECT_EQ(refs[1].RefNF.modelo, 1);
    EXPECT_EQ(refs[1].RefNF.nNF, 12);
    EXPECT_EQ(refs[1].RefECF.modelo, TzorECFModRef::ECFModRefVazio);
    EXPECT_EQ(refs[2].RefNFP.CNPJCPF, "123");
    // refNFP's CPF lands in CNPJCPF.
    EXPECT_EQ(refs[2].RefNFP.modelo, "4");
    EXPECT_EQ(refs[2].RefNFP.IE, "ISENTO");
    EXPECT_EQ(refs[3].RefECF.modelo, TzorECFModRef::ECFModRef2D);
    // nCOO keeps its leading zeros, as text.
    EXPECT_EQ(refs[3].RefECF.nCOO, "000123");
}

// Groups outside the items are read under layout 4.00, then again under 2.00 to show which service
// totals depend on the version.
TEST(NFeReaderGroupsTest, OtherPartiesAndServiceTotals) {
    const std::string body =
        "<avulsa><CNPJ>08</CNPJ><xOrgao>SEFAZ</xOrgao><matr>M1</matr><xAgente>AG</xAgente><fone>11</fone>"
        "<UF>SP</UF><nDAR>D9</nDAR><dEmi>2018-03-04</dEmi><vDAR>12.345</vDAR><repEmi>R</repEmi>"
        "<dPag>2018-03-05</dPag></avulsa>"
        "<retirada><CPF>77</CPF><xLgr>Rua R</xLgr><nro>5</nro><xBairro>B</xBairro><cMun>3550308</cMun>"
        "<xMun>SAO PAULO</xMun><UF>SP</UF></retirada>"
        "<autXML><CNPJ>111</CNPJ></autXML><autXML><CPF>222</CPF></autXML>"
        "<total><ISSQNtot><vServ>100.00</vServ><vISS>5.00</vISS><dCompet>2018-03-31</dCompet>"
        "<vDeducao>1.00</vDeducao><vISSRet>2.00</vISSRet><cRegTrib>6</cRegTrib></ISSQNtot></total>"
        "<transp><veicTransp><placa>ABC1234</placa><UF>PR</UF><RNTC>R1</RNTC></veicTransp></transp>"
        "<exporta><UFEmbarq>RS</UFEmbarq><xLocEmbarq>PORTO</xLocEmbarq><xLocDespacho>LD</xLocDespacho>"
        "</exporta><cana><qTotGer>1234.56789</qTotGer><vLiqFor>7.125</vLiqFor></cana>";
    const auto nfe = Read(Document40(body));
    EXPECT_EQ(nfe->Avulsa.CNPJ, "08");
    EXPECT_EQ(nfe->Avulsa.xAgente, "AG");
    EXPECT_EQ(nfe->Avulsa.nDAR, "D9");
    EXPECT_DOUBLE_EQ(nfe->Avulsa.dEmi, rtl::EncodeDate(2018, 3, 4));
    EXPECT_DOUBLE_EQ(nfe->Avulsa.dPag, rtl::EncodeDate(2018, 3, 5));
    // vDAR 12.345 is stored with four decimal places: 12.345 times 10000 gives raw 123450.
    EXPECT_EQ(nfe->Avulsa.vDAR, Currency::FromRaw(123450));
    EXPECT_EQ(nfe->Avulsa.repEmi, "R");
    EXPECT_EQ(nfe->Retirada.CNPJCPF, "77");
    EXPECT_EQ(nfe->Retirada.cMun, 3550308);
    EXPECT_EQ(nfe->Retirada.xMun, "SAO PAULO");
    // There is no entrega group, so its fields stay empty.
    EXPECT_EQ(nfe->Entrega.xLgr, "");
    ASSERT_EQ(nfe->autXML.Count(), 2);
    // Each autXML is its own entry, and the second holds a CPF.
    EXPECT_EQ(nfe->autXML[1].CNPJCPF, "222");
    const TISSQNtot& iss = nfe->Total.ISSQNtot;
    EXPECT_EQ(iss.vServ, Currency(100));
    EXPECT_EQ(iss.vISS, Currency(5));
    EXPECT_DOUBLE_EQ(iss.dCompet, rtl::EncodeDate(2018, 3, 31));
    EXPECT_EQ(iss.vDeducao, Currency(1));
    EXPECT_EQ(iss.vISSRet, Currency(2));
    // cRegTrib 6 maps to RTISSMEEPP.
    EXPECT_EQ(iss.cRegTrib, TzorRegTribISSQN::RTISSMEEPP);
    EXPECT_EQ(nfe->Transp.veicTransp.placa, "ABC1234");
    EXPECT_EQ(nfe->Transp.veicTransp.RNTC, "R1");
    // The tag is UFEmbarq but the field is spelled UFembarq.
    EXPECT_EQ(nfe->exporta.UFembarq, "RS");
    EXPECT_EQ(nfe->exporta.xLocEmbarq, "PORTO");
    EXPECT_EQ(nfe->exporta.xLocDespacho, "LD");
    EXPECT_DOUBLE_EQ(nfe->cana.qTotGer, 1234.56789);  // double, not rounded
    // vLiqFor 7.125 becomes raw 71250.
    EXPECT_EQ(nfe->cana.vLiqFor, Currency::FromRaw(71250));

    // Before layout 3.0 only the first five service totals exist.
    const auto v2 = Read(Document(body, "versao=\"2.00\" Id=\"NFe1\""));
    // The same body read as versao 2.00 keeps vServ but leaves dCompet, vISSRet and cRegTrib at
    // their defaults.
    EXPECT_EQ(v2->Total.ISSQNtot.vServ, Currency(100));
    EXPECT_DOUBLE_EQ(v2->Total.ISSQNtot.dCompet, 0);
    EXPECT_EQ(v2->Total.ISSQNtot.vISSRet, Currency());
    // Compared against a fresh model's value, so the test holds whatever the field's default is.
    EXPECT_EQ(v2->Total.ISSQNtot.cRegTrib, TNFe().Total.ISSQNtot.cRegTrib);
}

// ---------------------------------------------------------------------------
// Items: cutting and numbering

struct ItemsCase {
    const char* name;
    std::string body;
    // cProd stays empty for an item whose det group is not found.
    std::vector<std::string> cProds;  // one per item read, in order
    // True for text that is not well formed. Such text is set with SetArquivo, because Read's
    // canonical conversion would reject it.
    bool asItStands = false;
};

// Items are cut only when a total group follows them, and each item read is renumbered from 1 in
// order.
TEST(NFeReaderItemsTest, CuttingAndNumbering) {
    // The closing total that cutting needs. Placing it before the items, or leaving it out, yields
    // no items at all.
    const std::string total = "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";
    const ItemsCase cases[] = {
        {"numbered 1 2 3", Item("1", Prod("A")) + Item("2", Prod("B")) + Item("3", Prod("C")) + total,
         {"A", "B", "C"}},
        {"numbered 5 7 9", Item("5", Prod("A")) + Item("7", Prod("B")) + Item("9", Prod("C")) + total,
         {"A", "B", "C"}},
        {"blanks between items", "\r\n  " + Item("1", Prod("A")) + "\r\n  " + Item("2", Prod("B")) + "\n" + total,
         {"A", "B"}},
        {"nItem with a leading zero: the item is there, empty",
         Item("1", Prod("A")) + Item("02", Prod("B")) + Item("3", Prod("C")) + total, {"A", "", "C"}},
        {"no total", Item("1", Prod("A")), {}},
        {"total before the items", total + Item("1", Prod("A")), {}},
        // Not well formed: a file never gets here (it is refused whole), a
        // text read as it stands does.
        {"unterminated item", Item("1", Prod("A")) + "<det nItem=\"2\">" + Prod("B") + total, {"A"}, true},
        {"stray closing tag between items",
         Item("1", Prod("A")) + "</det>" + Item("2", Prod("B")) + total, {"A"}, true},
    };
    for (const ItemsCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto nfe = std::make_unique<TNFe>();
        if (c.asItStands) {
            // Shows the canonical conversion refuses this text, so only text set as it stands can
            // reach the reader.
            EXPECT_THROW(framework::CanonicalXmlOfBytes(Document40(c.body)).text, framework::EDamagedXml);
            TNFeR reader(*nfe);
            reader.Leitor().SetArquivo(Document40(c.body));
            // The read still succeeds and keeps the well-formed item that comes before the damage.
            EXPECT_TRUE(reader.ReadXml());
        } else {
            nfe = Read(Document40(c.body));
        }
        ASSERT_EQ(nfe->Det.Count(), static_cast<int>(c.cProds.size()));
        for (int i = 0; i < nfe->Det.Count(); ++i) {
            // Renumbering means the case "numbered 5 7 9" gives 1, 2 and 3.
            EXPECT_EQ(nfe->Det[i].Prod.nItem, i + 1);
            // An item whose det group is not found, as with nItem "02", is still counted, but its
            // product stays empty.
            EXPECT_EQ(nfe->Det[i].Prod.cProd, c.cProds[static_cast<size_t>(i)]);
        }
    }
}

// Inside an item a CR LF pair is removed while a lone LF stays. Outside the items, in infCpl, CR
// LF is kept.
TEST(NFeReaderItemsTest, LineBreaksInsideItemsAreDroppedOutsideKept) {
    const auto nfe = Read(Document40(
        Item("1", Prod("A") + "<infAdProd>linha 1\r\nlinha 2\nlinha 3</infAdProd>") +
        "<total></total><infAdic><infCpl>a\r\nb</infCpl></infAdic>"));
    ASSERT_EQ(nfe->Det.Count(), 1);
    // "linha 1\r\nlinha 2\nlinha 3" reads as "linha 1linha 2\nlinha 3".
    EXPECT_EQ(nfe->Det[0].infAdProd, "linha 1linha 2\nlinha 3");
    EXPECT_EQ(nfe->InfAdic.infCpl, "a\r\nb");
}

// An nItem of letters, an empty nItem, or one quoted with apostrophes inside a double-quoted
// document must raise EConvertError. Item 1, read before the fault, stays in the model.
TEST(NFeReaderItemsTest, ItemNumberThatIsNotAWholeNumberRaisesAndKeepsEarlierItems) {
    const std::string total = "<total></total>";
    const std::string cases[] = {
        Item("1", Prod("A")) + Item("x", Prod("B")) + total,
        Item("1", Prod("A")) + Item("", Prod("B")) + total,
        Item("1", Prod("A")) + "<det nItem='2'>" + Prod("B") + "</det>" + total,
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        TNFe nfe;
        TNFeR reader(nfe);
        const std::string text = Document40(body);
        reader.Leitor().SetArquivo(text);
        EXPECT_THROW(reader.ReadXml(), rtl::EConvertError);
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Prod.cProd, "A");
        // After the failure, the reader's text is still exactly the text that was set.
        EXPECT_EQ(reader.Leitor().Arquivo(), text);
    }
}

// Unlike the mixed-quote case above, a document that uses apostrophes throughout has its items cut
// normally.
TEST(NFeReaderItemsTest, SingleQuotedDocumentCutsItsItems) {
    const auto nfe = Read(Document("<det nItem='1'>" + Prod("A") + "</det><det nItem='2'>" + Prod("B") +
                                       "</det><total></total>",
                                   "versao='4.00' Id='NFe1'"));
    ASSERT_EQ(nfe->Det.Count(), 2);
    EXPECT_EQ(nfe->Det[1].Prod.cProd, "B");
}

// An item never takes what it lacks from the item before it: not the
// product's specific groups, not the taxes, not the whole product.
TEST(NFeReaderItemsTest, ItemsDoNotReadTheGroupsOfEarlierItems) {
    // Item 1 carries a DI with one adi, plus med and comb. Items 2 and 4 have no prod, item 3
    // carries taxes, and item "06" is counted but its group is not found.
    const std::string withGroups =
        Item("1", Prod("A", "<DI><nDI>1</nDI><adi><nAdicao>1</nAdicao></adi></DI>"
                            "<med><nLote>L1</nLote></med><comb><cProdANP>1</cProdANP></comb>"));
    const std::string withTaxes =
        Item("3", Prod("B") +
                      "<imposto><vTotTrib>5.00</vTotTrib><ICMS><ICMS00><orig>1</orig><CST>00</CST>"
                      "<vICMS>9.00</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vPIS>1.00</vPIS>"
                      "</PISAliq></PIS></imposto>");
    const std::string bare2 = Item("2", "<infAdProd>sem prod</infAdProd>");
    const std::string bare4 = Item("4", "<infAdProd>sem prod</infAdProd>");
    const std::string body = withGroups + bare2 + withTaxes + bare4 + Item("5", Prod("C")) +
                             Item("06", Prod("D")) +  // its det group is not found
                             "<total></total>";
    const auto nfe = Read(Document40(body));
    ASSERT_EQ(nfe->Det.Count(), 6);
    EXPECT_EQ(nfe->Det[0].Prod.DI.Count(), 1);
    EXPECT_EQ(nfe->Det[0].Prod.DI[0].adi.Count(), 1);
    EXPECT_EQ(nfe->Det[0].Prod.med.Count(), 1);
    EXPECT_EQ(nfe->Det[0].Prod.comb.cProdANP, 1);
    EXPECT_EQ(nfe->Det[2].Imposto.ICMS.vICMS, Currency(9));
    EXPECT_EQ(nfe->Det[4].Prod.cProd, "C");
    // Indices 1, 3 and 5 are the items with nothing of their own. Each of their fields must hold
    // the default, not the value of the item before it.
    for (int i : {1, 3, 5}) {
        SCOPED_TRACE(i);
        const TDetCollectionItem& item = nfe->Det[i];
        EXPECT_EQ(item.Prod.cProd, "");
        EXPECT_EQ(item.Prod.xProd, "");
        EXPECT_EQ(item.Prod.DI.Count(), 0);
        EXPECT_EQ(item.Prod.med.Count(), 0);
        EXPECT_EQ(item.Prod.comb.cProdANP, 0);
        EXPECT_EQ(item.Imposto.vTotTrib, Currency());
        EXPECT_EQ(item.Imposto.ICMS.vICMS, Currency());
        // orig stays oeNacional even though the item before it declares origin 1.
        EXPECT_EQ(item.Imposto.ICMS.orig, TzorOrigemMercadoria::oeNacional);
        EXPECT_EQ(item.Imposto.PIS.vPIS, Currency());
    }
    // Item 2's own infAdProd is read even without a prod group, while item "06" gets none.
    EXPECT_EQ(nfe->Det[1].infAdProd, "sem prod");
    EXPECT_EQ(nfe->Det[5].infAdProd, "");
}

TEST(NFeReaderItemsTest, ProductFieldsAndSpecificGroups) {
    const std::string prod = Prod(
        "P1",
        "<vUnTrib>0.3333333333</vUnTrib><qTrib>1.23456</qTrib>"
        "<DI><nDI>D1</nDI><dDI>2018-01-02</dDI><tpViaTransp>01</tpViaTransp><tpIntermedio>2</tpIntermedio>"
        "<CPF>99</CPF><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic></adi>"
        "<adi><nAdicao>2</nAdicao><nSeqAdic>002</nSeqAdic></adi></DI>"
        "<DI><nDI>D2</nDI><adi><nAdicao>7</nAdicao></adi></DI>"
        "<detExport><nDraw>N1</nDraw><exportInd><nRE>R1</nRE><qExport>2.5</qExport></exportInd></detExport>"
        "<detExport><nDraw>N2</nDraw></detExport>"
        "<comb><cProdANP>210203001</cProdANP><UFCons>SP</UFCons>"
        "<encerrante><nBico>3</nBico><vEncFin>12.345</vEncFin></encerrante></comb>");
    const auto nfe = Read(Document40(Item("1", prod) + "<total></total>"));
    ASSERT_EQ(nfe->Det.Count(), 1);
    const TProd& p = nfe->Det[0].Prod;
    // CFOP is kept as text.
    EXPECT_EQ(p.CFOP, "5102");
    // qCom 2.0000 is a Currency of 2, while vUnCom and vUnTrib are doubles that keep all ten
    // decimals.
    EXPECT_EQ(p.qCom, Currency(2));
    EXPECT_DOUBLE_EQ(p.vUnCom, 1.5);
    EXPECT_DOUBLE_EQ(p.vUnTrib, 0.3333333333);
    // 1.23456 times 10000 is 12345.6, which rounds to raw 12346.
    EXPECT_EQ(p.qTrib, Currency::FromRaw(12346));  // rounded into four places
    EXPECT_EQ(p.IndTot, TzorIndicadorTotal::itSomaTotalNFe);
    ASSERT_EQ(p.DI.Count(), 2);
    // The field nDi is read from the tag nDI.
    EXPECT_EQ(p.DI[0].nDi, "D1");
    EXPECT_DOUBLE_EQ(p.DI[0].dDi, rtl::EncodeDate(2018, 1, 2));
    // tpViaTransp 01 maps to tvMaritima and tpIntermedio 2 maps to tiContaOrdem.
    EXPECT_EQ(p.DI[0].tpViaTransp, TzorTipoViaTransp::tvMaritima);
    EXPECT_EQ(p.DI[0].tpIntermedio, TzorTipoIntermedio::tiContaOrdem);
    // The CPF inside DI is stored in the CNPJ field.
    EXPECT_EQ(p.DI[0].CNPJ, "99");
    ASSERT_EQ(p.DI[0].adi.Count(), 2);
    // nSeqAdic "002" reads as 2.
    EXPECT_EQ(p.DI[0].adi[1].nSeqAdi, 2);
    ASSERT_EQ(p.DI[1].adi.Count(), 1);
    // Each adi belongs to its own DI, so the second DI holds only nAdicao 7.
    EXPECT_EQ(p.DI[1].adi[0].nAdicao, 7);
    ASSERT_EQ(p.detExport.Count(), 2);
    EXPECT_EQ(p.detExport[0].nRE, "R1");
    // qExport 2.5 becomes raw 25000.
    EXPECT_EQ(p.detExport[0].qExport, Currency::FromRaw(25000));
    EXPECT_EQ(p.detExport[1].nDraw, "N2");
    // The second detExport has no exportInd, so nRE stays empty.
    EXPECT_EQ(p.detExport[1].nRE, "");
    EXPECT_EQ(p.comb.cProdANP, 210203001);
    EXPECT_EQ(p.comb.UFcons, "SP");
    EXPECT_EQ(p.comb.ICMSCons.UFcons, "SP");  // no ICMSCons: the fuel's state
    EXPECT_EQ(p.comb.encerrante.nBico, 3);
    // vEncFin 12.345 becomes raw 123450.
    EXPECT_EQ(p.comb.encerrante.vEncFin, Currency::FromRaw(123450));

    const auto noIndTot = Read(Document40(Item("1", "<prod><cProd>X</cProd></prod>") + "<total></total>"));
    // A product without indTot gets itNaoSomaTotalNFe.
    EXPECT_EQ(noIndTot->Det[0].Prod.IndTot, TzorIndicadorTotal::itNaoSomaTotalNFe);
}

TEST(NFeReaderItemsTest, VehicleWeaponFuelAndItemTaxes) {
    const std::string prod = Prod(
        "V",
        "<NVE>AA0001</NVE><NVE>BB0002</NVE>"
        "<veicProd><tpOp>2</tpOp><chassi>9BW</chassi><cCor>01</cCor><pot>110</pot><cilin>1600</cilin>"
        "<pesoL>1100.5</pesoL><tpComb>16</tpComb><anoMod>2018</anoMod><anoFab>2017</anoFab>"
        "<tpVeic>06</tpVeic><espVeic>1</espVeic><VIN>N</VIN><condVeic>3</condVeic><cMod>123456</cMod>"
        "<cCorDENATRAN>02</cCorDENATRAN><lota>5</lota><tpRest>0</tpRest></veicProd>"
        "<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>D</descr></arma>"
        "<comb><cProdANP>1</cProdANP><pMixGN>12.5</pMixGN><CODIF>0042</CODIF><UFCons>SP</UFCons>"
        "<CIDE><qBCProd>10.0000</qBCProd><vAliqProd>0.1</vAliqProd><vCIDE>1.00</vCIDE></CIDE>"
        "<ICMSComb><vBCICMS>1</vBCICMS><vICMSST>2</vICMSST></ICMSComb>"
        "<ICMSInter><vICMSSTDest>3</vICMSSTDest></ICMSInter>"
        "<ICMSCons><vICMSSTCons>4</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>");
    const std::string imposto =
        "<imposto><ICMS><ICMS51><orig>2</orig><CST>51</CST><vICMSOp>10.00</vICMSOp><pDif>33.3333</pDif>"
        "<vICMSDif>3.33</vICMSDif><vICMS>6.67</vICMS></ICMS51></ICMS>"
        "<II><vBC>50.00</vBC><vDespAdu>1.00</vDespAdu><vII>5.00</vII><vIOF>0.50</vIOF></II>"
        "<COFINSST><vBC>8.00</vBC><pCOFINS>7.6</pCOFINS><vCOFINS>0.61</vCOFINS></COFINSST>"
        "<ISSQN><vBC>20.00</vBC><vAliq>5.00</vAliq><vISSQN>1.00</vISSQN><cMunFG>4106902</cMunFG>"
        "<cListServ>14.01</cListServ><indISS>3</indISS><cPais>1058</cPais><nProcesso>P9</nProcesso>"
        "<indIncentivo>2</indIncentivo></ISSQN></imposto>";
    const auto nfe = Read(Document40(Item("1", prod + imposto) + "<total></total>"));
    ASSERT_EQ(nfe->Det.Count(), 1);
    const TProd& p = nfe->Det[0].Prod;
    ASSERT_EQ(p.NVE.Count(), 2);
    // Each NVE element becomes one entry, in document order.
    EXPECT_EQ(p.NVE[1].NVE, "BB0002");
    // tpOp 2 maps to toFaturamentoDireto.
    EXPECT_EQ(p.veicProd.tpOP, TzorTipoOperacao::toFaturamentoDireto);
    // Cilin, pesoL and tpComb stay text exactly as written, "1100.5" included, while tpVeic "06"
    // becomes the integer 6.
    EXPECT_EQ(p.veicProd.Cilin, "1600");
    EXPECT_EQ(p.veicProd.pesoL, "1100.5");
    EXPECT_EQ(p.veicProd.tpComb, "16");
    EXPECT_EQ(p.veicProd.anoMod, 2018);
    EXPECT_EQ(p.veicProd.anoFab, 2017);
    EXPECT_EQ(p.veicProd.tpVeic, 6);
    // condVeic 3 maps to cvSemiAcabado.
    EXPECT_EQ(p.veicProd.condVeic, TzorCondicaoVeiculo::cvSemiAcabado);
    EXPECT_EQ(p.veicProd.cCorDENATRAN, "02");
    EXPECT_EQ(p.veicProd.lota, 5);
    ASSERT_EQ(p.arma.Count(), 1);
    // tpArma 1 maps to taUsoRestrito.
    EXPECT_EQ(p.arma[0].tpArma, TzorTipoArma::taUsoRestrito);
    EXPECT_EQ(p.arma[0].nCano, "C1");
    // pMixGN 12.5 becomes raw 125000.
    EXPECT_EQ(p.comb.pMixGN, Currency::FromRaw(125000));
    // CODIF keeps its leading zeros.
    EXPECT_EQ(p.comb.CODIF, "0042");
    EXPECT_EQ(p.comb.CIDE.qBCProd, Currency(10));
    EXPECT_EQ(p.comb.CIDE.vCIDE, Currency(1));
    // The ICMSComb group fills comb.ICMS.
    EXPECT_EQ(p.comb.ICMS.vBCICMS, Currency(1));
    EXPECT_EQ(p.comb.ICMS.vICMSST, Currency(2));
    EXPECT_EQ(p.comb.ICMSInter.vICMSSTDest, Currency(3));
    EXPECT_EQ(p.comb.ICMSCons.vICMSSTCons, Currency(4));
    EXPECT_EQ(p.comb.UFcons, "SP");
    EXPECT_EQ(p.comb.ICMSCons.UFcons, "RJ");  // ICMSCons's own state

    const TImposto& t = nfe->Det[0].Imposto;
    // orig 2 maps to oeEstrangeiraAdquiridaBrasil, and the ICMS51 group's CST 51 to cst51.
    EXPECT_EQ(t.ICMS.orig, TzorOrigemMercadoria::oeEstrangeiraAdquiridaBrasil);
    EXPECT_EQ(t.ICMS.CST, TzorCSTIcms::cst51);
    EXPECT_EQ(t.ICMS.vICMSOp, Currency(10));
    // pDif 33.3333 fits four places exactly, giving raw 333333. vICMSDif 3.33 becomes 33300.
    EXPECT_EQ(t.ICMS.pDif, Currency::FromRaw(333333));
    EXPECT_EQ(t.ICMS.vICMSDif, Currency::FromRaw(33300));
    EXPECT_EQ(t.ICMS.vICMS, Currency::FromRaw(66700));
    // The field vBc is read from the tag vBC.
    EXPECT_EQ(t.II.vBc, Currency(50));
    EXPECT_EQ(t.II.vIOF, Currency::FromRaw(5000));
    EXPECT_EQ(t.COFINSST.vBC, Currency(8));
    EXPECT_EQ(t.COFINSST.pCOFINS, Currency::FromRaw(76000));
    EXPECT_EQ(t.COFINSST.vCOFINS, Currency::FromRaw(6100));
    EXPECT_EQ(t.ISSQN.vAliq, Currency(5));
    EXPECT_EQ(t.ISSQN.cMunFG, 4106902);
    EXPECT_EQ(t.ISSQN.cListServ, "14.01");
    // indISS 3 maps to iiIsencao, and indIncentivo 2 maps to iiNao.
    EXPECT_EQ(t.ISSQN.indISS, TzorindISS::iiIsencao);
    EXPECT_EQ(t.ISSQN.cPais, 1058);
    EXPECT_EQ(t.ISSQN.nProcesso, "P9");
    EXPECT_EQ(t.ISSQN.indIncentivo, TzorindIncentivo::iiNao);
}

TEST(NFeReaderItemsTest, MedicineDates) {
    const auto ok = Read(Document40(
        Item("1", Prod("M", "<med><nLote>L</nLote><dVal>2020-12-31</dVal><vPMC>9.99</vPMC></med>")) +
        "<total></total>"));
    ASSERT_EQ(ok->Det[0].Prod.med.Count(), 1);
    // A med without dFab reads it as 0.
    EXPECT_DOUBLE_EQ(ok->Det[0].Prod.med[0].dFab, 0);
    EXPECT_DOUBLE_EQ(ok->Det[0].Prod.med[0].dVal, rtl::EncodeDate(2020, 12, 31));

    TNFe nfe;
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(Document40(
        Item("1", Prod("M", "<med><dFab>2018-02-30</dFab></med>")) + "<total></total>"));
    // A dFab naming a day its month does not have raises EConvertError.
    EXPECT_THROW(reader.ReadXml(), rtl::EConvertError);
}

// Layout 4.00: the lots in rastro, the ANVISA code and the price in med.
TEST(NFeReaderItemsTest, LotsAndMedicineOfLayout400) {
    // Two rastro groups become two lots, in order. The med group carries only the ANVISA code, the
    // exemption reason and the price.
    const auto nfe = Read(Document40(
        Item("1", Prod("M", "<rastro><nLote>A1</nLote><qLote>200.000</qLote><dFab>2024-05-01</dFab>"
                            "<dVal>2027-01-25</dVal><cAgreg>77</cAgreg></rastro>"
                            "<rastro><nLote>B2</nLote><qLote>100.000</qLote><dFab>2024-01-25</dFab>"
                            "<dVal>2028-07-12</dVal></rastro>"
                            "<med><cProdANVISA>123456789</cProdANVISA><xMotivoIsencao>M</xMotivoIsencao>"
                            "<vPMC>120.00</vPMC></med>")) +
        "<total></total>"));
    const TProd& p = nfe->Det[0].Prod;
    ASSERT_EQ(p.rastro.Count(), 2);
    EXPECT_EQ(p.rastro[0].nLote, "A1");
    // qLote 200.000 is a Currency of 200.
    EXPECT_EQ(p.rastro[0].qLote, Currency(200));
    EXPECT_DOUBLE_EQ(p.rastro[0].dFab, rtl::EncodeDate(2024, 5, 1));
    EXPECT_DOUBLE_EQ(p.rastro[0].dVal, rtl::EncodeDate(2027, 1, 25));
    EXPECT_EQ(p.rastro[0].cAgreg, "77");
    EXPECT_EQ(p.rastro[1].nLote, "B2");
    // The second lot has no cAgreg, so it stays empty instead of copying the first lot's.
    EXPECT_EQ(p.rastro[1].cAgreg, "");
    ASSERT_EQ(p.med.Count(), 1);
    EXPECT_EQ(p.med[0].cProdANVISA, "123456789");
    EXPECT_EQ(p.med[0].xMotivoIsencao, "M");
    // This med has no nLote, so the field stays empty.
    EXPECT_EQ(p.med[0].nLote, "");
    EXPECT_EQ(p.med[0].vPMC, Currency(120));
}

// ---------------------------------------------------------------------------
// Taxes

struct IcmsCase {
    const char* name;
    const char* icms;
    // The CST expected after the situation adjustments.
    TzorCSTIcms cst;
    // csosnVazio is expected when the group is one of the CST groups.
    TzorCSOSNIcms csosn;
};

TEST(NFeReaderTaxesTest, IcmsSituationAdjustments) {
    // In ICMSPart, CST 10 and 90 become cstPart10 and cstPart90. In ICMSST, CST 41 becomes
    // cstRep41 only when a value is non-zero, here vICMSSTDest 12.34, and stays cst41 when all
    // four are zero. ICMS60 keeps cst60 even with ST values. The CSOSN groups set CSOSN and leave
    // CST at cst00, and "0500" reads as 500.
    const IcmsCase cases[] = {
        {"10", "<ICMS10><CST>10</CST></ICMS10>", TzorCSTIcms::cst10, TzorCSOSNIcms::csosnVazio},
        {"10 partition", "<ICMSPart><CST>10</CST><UFST>SP</UFST></ICMSPart>", TzorCSTIcms::cstPart10,
         TzorCSOSNIcms::csosnVazio},
        {"90 partition", "<ICMSPart><CST>90</CST><UFST>MG</UFST></ICMSPart>", TzorCSTIcms::cstPart90,
         TzorCSOSNIcms::csosnVazio},
        {"41", "<ICMS40><CST>41</CST></ICMS40>", TzorCSTIcms::cst41, TzorCSOSNIcms::csosnVazio},
        {"41 zero ST values",
         "<ICMSST><CST>41</CST><vBCSTRet>0</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
         "<vBCSTDest>0</vBCSTDest><vICMSSTDest>0</vICMSSTDest></ICMSST>",
         TzorCSTIcms::cst41, TzorCSOSNIcms::csosnVazio},
        {"41 repass",
         "<ICMSST><CST>41</CST><vICMSSTRet>0</vICMSSTRet><vICMSSTDest>12.34</vICMSSTDest></ICMSST>",
         TzorCSTIcms::cstRep41, TzorCSOSNIcms::csosnVazio},
        {"60 with ST values stays", "<ICMS60><CST>60</CST><vBCSTRet>5.00</vBCSTRet></ICMS60>",
         TzorCSTIcms::cst60, TzorCSOSNIcms::csosnVazio},
        {"CSOSN 101", "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN></ICMSSN101>", TzorCSTIcms::cst00,
         TzorCSOSNIcms::csosn101},
        {"CSOSN 0500", "<ICMSSN500><CSOSN>0500</CSOSN></ICMSSN500>", TzorCSTIcms::cst00,
         TzorCSOSNIcms::csosn500},
    };
    // Each case wraps its ICMS group in a single item.
    for (const IcmsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto nfe = Read(Document40(Item("1", Prod("A") + "<imposto><ICMS>" + c.icms +
                                                       "</ICMS></imposto>") +
                                         "<total></total>"));
        ASSERT_EQ(nfe->Det.Count(), 1);
        EXPECT_EQ(nfe->Det[0].Imposto.ICMS.CST, c.cst);
        EXPECT_EQ(nfe->Det[0].Imposto.ICMS.CSOSN, c.csosn);
    }
}

// When there is neither IPITrib nor IPINT, the IPI CST depends on tpNF: 1 gives ipi03 and 0 gives
// ipi53. When a group is present, its own CST applies. cEnq is read in all four cases.
TEST(NFeReaderTaxesTest, IpiPresetAndOtherTaxes) {
    struct Case {
        const char* name;
        const char* tpNF;
        const char* ipi;
        TzorCstIpi cst;
    } cases[] = {
        {"outgoing, neither group", "1", "<IPI><clEnq>1</clEnq><cEnq>999</cEnq></IPI>", TzorCstIpi::ipi03},
        {"incoming, neither group", "0", "<IPI><cEnq>999</cEnq></IPI>", TzorCstIpi::ipi53},
        {"IPITrib", "1", "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vIPI>2.00</vIPI></IPITrib></IPI>",
         TzorCstIpi::ipi50},
        {"IPINT", "1", "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>", TzorCstIpi::ipi52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto nfe = Read(Document40(std::string("<ide><tpNF>") + c.tpNF + "</tpNF></ide>" +
                                         Item("1", Prod("A") + "<imposto>" + c.ipi + "</imposto>") +
                                         "<total></total>"));
        EXPECT_EQ(nfe->Det[0].Imposto.IPI.CST, c.cst);
        EXPECT_EQ(nfe->Det[0].Imposto.IPI.cEnq, "999");
    }

    // A second document covers PISOutr, PISST, COFINSNT, ICMSUFDest and an impostoDevol carrying
    // its own IPI.
    const auto nfe = Read(Document40(
        Item("1", Prod("A") +
                      "<imposto><vTotTrib>1.11</vTotTrib>"
                      "<PIS><PISOutr><CST>99</CST><qBCProd>3.0000</qBCProd><vAliqProd>0.5</vAliqProd>"
                      "<vPIS>1.50</vPIS></PISOutr></PIS><PISST><vBC>4.00</vBC><pPIS>1.65</pPIS></PISST>"
                      "<COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
                      "<ICMSUFDest><vICMSUFDest>3.21</vICMSUFDest></ICMSUFDest></imposto>"
                      "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>7.50</vIPIDevol></IPI>"
                      "</impostoDevol>") +
        "<total></total>"));
    const TDetCollectionItem& item = nfe->Det[0];
    // vTotTrib 1.11 becomes raw 11100.
    EXPECT_EQ(item.Imposto.vTotTrib, Currency::FromRaw(11100));
    EXPECT_EQ(item.Imposto.PIS.CST, TzorCstPis::pis99);
    EXPECT_EQ(item.Imposto.PIS.qBCProd, Currency(3));
    EXPECT_EQ(item.Imposto.PIS.vPIS, Currency::FromRaw(15000));
    EXPECT_EQ(item.Imposto.PISST.vBc, Currency(4));
    // pPIS 1.65 becomes raw 16500.
    EXPECT_EQ(item.Imposto.PISST.pPis, Currency::FromRaw(16500));
    EXPECT_EQ(item.Imposto.COFINS.CST, TzorCstCofins::cof07);
    EXPECT_EQ(item.Imposto.ICMSUFDest.vICMSUFDest, Currency::FromRaw(32100));
    EXPECT_EQ(item.pDevol, Currency(50));
    // pDevol and vIPIDevol are stored on the item itself, not in Imposto.
    EXPECT_EQ(item.vIPIDevol, Currency::FromRaw(75000));
    EXPECT_EQ(item.Imposto.IPI.cEnq, "");  // the IPI of impostoDevol is not the item's IPI
}

// ---------------------------------------------------------------------------
// Payments

TEST(NFeReaderPaymentsTest, EveryDetPagIsOnePaymentWithItsOwnCard) {
    // Three detPag groups, two with a card, all read under layout 4.00. Each must become a payment
    // with only its own card data.
    const auto nfe = Read(Document40(
        "<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag>"
        "<detPag><tPag>03</tPag><vPag>20.00</vPag><card><tpIntegra>1</tpIntegra><CNPJ>111</CNPJ>"
        "<tBand>02</tBand><cAut>A1</cAut></card></detPag>"
        "<detPag><indPag>1</indPag><tPag>04</tPag><vPag>30.50</vPag><card><tpIntegra>2</tpIntegra>"
        "<tBand>01</tBand></card></detPag><vTroco>0.50</vTroco></pag>"));
    ASSERT_EQ(nfe->pag.Count(), 3);
    EXPECT_EQ(nfe->pag[0].tPag, TzorFormaPagamento::fpDinheiro);
    EXPECT_EQ(nfe->pag[0].vPag, Currency(10));
    // Without a card, tpIntegra is tiNaoInformado and CNPJ is empty.
    EXPECT_EQ(nfe->pag[0].tpIntegra, TtpIntegra::tiNaoInformado);
    EXPECT_EQ(nfe->pag[0].CNPJ, "");
    EXPECT_EQ(nfe->pag[1].tPag, TzorFormaPagamento::fpCartaoCredito);
    // tpIntegra 1 maps to tiPagIntegrado and 2 to tiPagNaoIntegrado.
    EXPECT_EQ(nfe->pag[1].tpIntegra, TtpIntegra::tiPagIntegrado);
    EXPECT_EQ(nfe->pag[1].CNPJ, "111");
    EXPECT_EQ(nfe->pag[1].tBand, TzorBandeiraCartao::bcMasterCard);
    EXPECT_EQ(nfe->pag[1].cAut, "A1");
    EXPECT_EQ(nfe->pag[2].tPag, TzorFormaPagamento::fpCartaoDebito);
    // vPag 30.50 becomes raw 305000.
    EXPECT_EQ(nfe->pag[2].vPag, Currency::FromRaw(305000));
    EXPECT_EQ(nfe->pag[2].tpIntegra, TtpIntegra::tiPagNaoIntegrado);
    EXPECT_EQ(nfe->pag[2].tBand, TzorBandeiraCartao::bcVisa);
    // The third card has no cAut, so none carries over from the second card.
    EXPECT_EQ(nfe->pag[2].cAut, "");
}

// The payment types of layout 4.00 and its change; a code the program does
// not know reads as "Outro", never as another payment type.
TEST(NFeReaderPaymentsTest, PaymentTypesOfLayout400AndTheChange) {
    // tPag codes 17, 19 and 90 map to fpPagamentoInstantaneo, fpProgramaFidelidade and
    // fpSemPagamento, while 07 falls to fpOutro.
    const auto nfe = Read(Document40(
        "<pag><detPag><tPag>17</tPag><vPag>100.00</vPag></detPag>"
        "<detPag><tPag>19</tPag><vPag>5.00</vPag></detPag>"
        "<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag>"
        "<detPag><tPag>07</tPag><vPag>1.00</vPag></detPag><vTroco>10.00</vTroco></pag>"));
    ASSERT_EQ(nfe->pag.Count(), 4);
    EXPECT_EQ(nfe->pag[0].tPag, TzorFormaPagamento::fpPagamentoInstantaneo);
    EXPECT_EQ(nfe->pag[1].tPag, TzorFormaPagamento::fpProgramaFidelidade);
    EXPECT_EQ(nfe->pag[2].tPag, TzorFormaPagamento::fpSemPagamento);
    EXPECT_EQ(nfe->pag[3].tPag, TzorFormaPagamento::fpOutro);
    EXPECT_EQ(nfe->vTroco, Currency(10));
    // Without vTroco the change is a zero Currency.
    EXPECT_EQ(Read(Document40("<pag><detPag><tPag>01</tPag><vPag>1.00</vPag></detPag></pag>"))->vTroco, Currency());
}

// Layout 4.00's MEI (CRT 4) is a regime of its own, written back as 4.
TEST(NFeReaderTest, IssuerRegimeMei) {
    const auto nfe = Read(Document40("<emit><CNPJ>11</CNPJ><CRT>4</CRT></emit>"));
    EXPECT_EQ(nfe->Emit.CRT, TzorCRT::crtSimplesNacionalMEI);
    EXPECT_TRUE(framework::IsSimplesNacional(nfe->Emit.CRT));
    EXPECT_EQ(framework::EncodeCRT(nfe->Emit.CRT), "4");
}

// The first detPag has no indPag, so the second one's 1 gives ipPrazo. An indPag in ide wins over
// any in detPag. With none anywhere, the result is ipVista.
TEST(NFeReaderPaymentsTest, TermOfPayment) {
    struct Case {
        const char* name;
        const char* body;
        TzorIndicadorPagamento indPag;
    } cases[] = {
        {"4.00: from the first detPag that has one",
         "<ide><nNF>1</nNF></ide><pag><detPag><tPag>01</tPag></detPag>"
         "<detPag><indPag>1</indPag><tPag>15</tPag></detPag></pag>",
         TzorIndicadorPagamento::ipPrazo},
        {"ide's own wins", "<ide><indPag>0</indPag></ide><pag><detPag><indPag>1</indPag></detPag></pag>",
         TzorIndicadorPagamento::ipVista},
        {"no indPag anywhere", "<ide></ide><pag><detPag><tPag>01</tPag></detPag></pag>",
         TzorIndicadorPagamento::ipVista},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(Document40(c.body))->Ide.indPag, c.indPag);
    }
}

// Under 3.10 every pag group is one payment, with its card directly inside pag.
TEST(NFeReaderPaymentsTest, Layout3PaymentsAreOnePagGroupEach) {
    const auto nfe = Read(Document(
        "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>"
        "<pag><tPag>03</tPag><vPag>2.00</vPag><card><CNPJ>7</CNPJ><tBand>03</tBand></card></pag>",
        "versao=\"3.10\" Id=\"NFe1\""));
    ASSERT_EQ(nfe->pag.Count(), 2);
    EXPECT_EQ(nfe->pag[0].vPag, Currency(1));
    // The first pag has no card, so its CNPJ stays empty, while the second's tBand 03 maps to its
    // enum value.
    EXPECT_EQ(nfe->pag[0].CNPJ, "");
    EXPECT_EQ(nfe->pag[1].CNPJ, "7");
    EXPECT_EQ(nfe->pag[1].tBand, TzorBandeiraCartao::bcAmericanExpress);
}

// ---------------------------------------------------------------------------
// Transport, billing, additional data, sugar cane and the raising conversions

TEST(NFeReaderClosingGroupsTest, TransportBillingAndAdditionalData) {
    // The closing groups of a layout 4.00 document: totals, retained taxes, transport with
    // trailers, volumes and seals, billing, additional data, export, purchase and sugar cane.
    const auto nfe = Read(Document40(
        "<total><ICMSTot><vProd>3.00</vProd><vNF>3.50</vNF></ICMSTot><retTrib><vIRRF>1.50</vIRRF>"
        "<vRetPrev>0.25</vRetPrev></retTrib></total>"
        "<transp><modFrete>1</modFrete><transporta><CPF>5</CPF><xNome>T</xNome></transporta>"
        "<retTransp><vServ>10</vServ><CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp>"
        "<reboque><placa>AAA1</placa></reboque><reboque><placa>BBB2</placa></reboque>"
        "<vol><qVol>2</qVol><pesoL>1.234</pesoL><lacres><nLacre>L1</nLacre></lacres>"
        "<lacres><nLacre>L2</nLacre></lacres></vol><vol><qVol>1</qVol></vol></transp>"
        "<cobr><fat><nFat>F1</nFat><vLiq>9.00</vLiq></fat><dup><nDup>001</nDup>"
        "<dVenc>2018-09-01</dVenc><vDup>4.50</vDup></dup><dup><nDup>002</nDup></dup></cobr>"
        "<infAdic><infCpl>C</infCpl><obsCont xCampo=\"Campo1\"><xTexto>T1</xTexto></obsCont>"
        "<obsFisco xCampo='F'><xTexto>T2</xTexto></obsFisco><procRef><nProc>P</nProc>"
        "<indProc>1</indProc></procRef></infAdic>"
        "<exporta><UFSaidaPais>SP</UFSaidaPais></exporta><compra><xPed>X</xPed></compra>"
        "<cana><safra>2018</safra><qTotMes>1.5</qTotMes><forDia dia=\"5\"><qtde>2.0000000001</qtde>"
        "</forDia><forDia dia=\"6\"><qtde>3</qtde></forDia><deduc><xDed>D</xDed><vDed>1</vDed></deduc></cana>"));
    EXPECT_EQ(nfe->Total.ICMSTot.vProd, Currency(3));
    // vNF 3.50 becomes raw 35000, and the retTrib values 1.50 and 0.25 become 15000 and 2500.
    EXPECT_EQ(nfe->Total.ICMSTot.vNF, Currency::FromRaw(35000));
    EXPECT_EQ(nfe->Total.retTrib.vIRRF, Currency::FromRaw(15000));
    EXPECT_EQ(nfe->Total.retTrib.vRetPrev, Currency::FromRaw(2500));
    // modFrete 1 maps to mfContaDestinatario.
    EXPECT_EQ(nfe->Transp.modFrete, TzorModalidadeFrete::mfContaDestinatario);
    // transporta's CPF fills CNPJCPF.
    EXPECT_EQ(nfe->Transp.Transporta.CNPJCPF, "5");
    // retTransp's cMunFG is an integer, while its CFOP stays text.
    EXPECT_EQ(nfe->Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(nfe->Transp.retTransp.CFOP, "5353");
    ASSERT_EQ(nfe->Transp.Reboque.Count(), 2);
    EXPECT_EQ(nfe->Transp.Reboque[1].placa, "BBB2");
    ASSERT_EQ(nfe->Transp.Vol.Count(), 2);
    // pesoL 1.234 becomes raw 12340.
    EXPECT_EQ(nfe->Transp.Vol[0].pesoL, Currency::FromRaw(12340));
    EXPECT_EQ(nfe->Transp.Vol[0].Lacres.Count(), 2);
    // Seals belong to their own vol, so the second vol has none.
    EXPECT_EQ(nfe->Transp.Vol[1].Lacres.Count(), 0);
    EXPECT_EQ(nfe->Cobr.Fat.nFat, "F1");
    ASSERT_EQ(nfe->Cobr.Dup.Count(), 2);
    EXPECT_DOUBLE_EQ(nfe->Cobr.Dup[0].dVenc, rtl::EncodeDate(2018, 9, 1));
    // The xCampo attribute is read whether it is quoted with double quotes or with apostrophes.
    EXPECT_EQ(nfe->InfAdic.obsCont[0].xCampo, "Campo1");
    EXPECT_EQ(nfe->InfAdic.obsFisco[0].xCampo, "F");
    // indProc 1 maps to ipJusticaFederal.
    EXPECT_EQ(nfe->InfAdic.procRef[0].indProc, TzorIndicadorProcesso::ipJusticaFederal);
    EXPECT_EQ(nfe->exporta.UFSaidaPais, "SP");
    EXPECT_EQ(nfe->compra.xPed, "X");
    EXPECT_DOUBLE_EQ(nfe->cana.qTotMes, 1.5);
    ASSERT_EQ(nfe->cana.fordia.Count(), 2);
    // dia is taken from the forDia element's attribute.
    EXPECT_EQ(nfe->cana.fordia[0].dia, 5);
    // qtde 2.0000000001 is rounded to four places, so it equals Currency(2).
    EXPECT_EQ(nfe->cana.fordia[0].qtde, Currency(2));
    EXPECT_EQ(nfe->cana.deduc.Count(), 1);
}

// Each case must raise EVariantTypeCastError rather than EConvertError: a retTransp with no
// cMunFG, an empty or non-numeric cMunFG, and a forDia with no dia or a non-numeric one.
TEST(NFeReaderClosingGroupsTest, VariantConversionFailures) {
    const char* cases[] = {
        "<transp><retTransp><vServ>1</vServ></retTransp></transp>",
        "<transp><retTransp><cMunFG></cMunFG></retTransp></transp>",
        "<transp><retTransp><cMunFG>35A</cMunFG></retTransp></transp>",
        "<cana><forDia><qtde>1</qtde></forDia></cana>",
        "<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        TNFe nfe;
        TNFeR reader(nfe);
        reader.Leitor().SetArquivo(Document40(body));
        EXPECT_THROW(reader.ReadXml(), rtl::EVariantTypeCastError);
    }
    // A transp without retTransp reads fine.
    EXPECT_EQ(Read(Document40("<transp><modFrete>9</modFrete></transp>"))->Transp.modFrete,
              TzorModalidadeFrete::mfSemFrete);
}

// The QR code loses its CDATA wrapper and the blanks and line breaks around it, while a plain
// value is kept as it stands.
TEST(NFeReaderClosingGroupsTest, QrCodeSignatureAndProtocol) {
    struct Case {
        const char* name;
        const char* supl;
        const char* qrCode;
    } cases[] = {
        {"CDATA", "<qrCode><![CDATA[http://x/?p=1|2|3]]></qrCode>", "http://x/?p=1|2|3"},
        {"CDATA with blanks", "<qrCode>\n  <![CDATA[http://x/?a=1]]>\n</qrCode>", "http://x/?a=1"},
        {"plain", "<qrCode>http://x/?p=1</qrCode>", "http://x/?p=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Document40("<ide></ide>");
        // infNFeSupl is placed after infNFe, inside NFe.
        text.insert(text.find("</NFe>"), std::string("<infNFeSupl>") + c.supl + "</infNFeSupl>");
        const auto nfe = Read(text);
        EXPECT_EQ(nfe->infNFeSupl.qrCode, c.qrCode);
    }

    // A bare unsigned document: four empty signature values, protocol untouched.
    auto preset = std::make_unique<TNFe>();
    // The preset values show which fields the read clears and which it leaves alone when the
    // document is unsigned and has no protocol.
    preset->signature.DigestValue = "old";
    preset->procNFe.nProt = "preset";
    // With no Signature the signature values are emptied, "old" included. procNFe keeps its preset
    // because there is no protocol to read.
    const auto bare = Read(Document40("<ide></ide>"), std::move(preset));
    EXPECT_EQ(bare->signature.DigestValue, "");
    EXPECT_EQ(bare->signature.URI, "");
    EXPECT_EQ(bare->procNFe.nProt, "preset");

    // The Signature is placed after infNFe, inside NFe.
    std::string signedDocument = Document40("<ide></ide>");
    signedDocument.insert(
        signedDocument.find("</NFe>"),
        "<Signature><SignedInfo><Reference URI=\"#NFe1\"><DigestValue>DV=</DigestValue></Reference>"
        "</SignedInfo><SignatureValue>SV</SignatureValue><KeyInfo><X509Data><X509Certificate>CERT"
        "</X509Certificate></X509Data></KeyInfo></Signature>");
    // The document is wrapped in nfeProc with a protocol, and kId + 3 skips the three-letter
    // prefix to give chNFe the bare key.
    const auto processed = Read(
        "<nfeProc versao=\"4.00\">" + signedDocument +
        "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + std::string(kId + 3) + "</chNFe>"
        "<dhRecbto>2018-09-25T15:14:00-03:00</dhRecbto><nProt>143</nProt><digVal>DV=</digVal>"
        "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>");
    // The URI is kept as written, even though it differs from the document's Id.
    EXPECT_EQ(processed->signature.URI, "#NFe1");
    EXPECT_EQ(processed->signature.DigestValue, "DV=");
    EXPECT_EQ(processed->signature.SignatureValue, "SV");
    EXPECT_EQ(processed->signature.X509Certificate, "CERT");
    // tpAmb 2 maps to taHomologacao.
    EXPECT_EQ(processed->procNFe.tpAmb, TzorTipoAmbiente::taHomologacao);
    EXPECT_EQ(processed->procNFe.nProt, "143");
    EXPECT_EQ(processed->procNFe.cStat, 100);
    // The -03:00 offset is dropped, so dhRecbto keeps the local time 15:14.
    EXPECT_DOUBLE_EQ(processed->procNFe.dhRecbto, rtl::EncodeDateTime(2018, 9, 25, 15, 14, 0));
    EXPECT_EQ(processed->procNFe.xMotivo, "Autorizado o uso da NF-e");
}

}  // namespace
