// The CT-e collection and component: cutting files into documents, each
// with its own protocol; encodings; the item presets; the print link; the
// contingency data and the status sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/OrqaCTe.h"
#include "framework/codes/CheckDigits.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

// A key whose last digits tell the documents apart.
std::string Key(int n) { return "3519060242702600120757004000052203100052203" + std::to_string(n % 10); }

// A minimal unsigned CT-e whose key ends in n's last digit and whose nCT is n; the sender's name
// is the one field a test varies, to check decoding.
std::string Bare(int n, const std::string& senderName = "REMETENTE") {
    return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe" + Key(n) +
           "\"><ide><cCT>1</cCT><CFOP>5353</CFOP><mod>57</mod><nCT>" + std::to_string(n) +
           "</nCT></ide><rem><xNome>" + senderName + "</xNome></rem></infCte></CTe>";
}

// The nProt is n followed by "00", so Protocol(1) gives "100" and Protocol(2) gives "200", which
// tells which protocol an item got; cStat is 100 in every case.
std::string Protocol(int n) {
    return "<protCTe versao=\"4.00\"><infProt><chCTe>" + Key(n) + "</chCTe><nProt>" + std::to_string(n) +
           "00</nProt><cStat>100</cStat></infProt></protCTe>";
}

// Puts a document and its matching protocol under the given root, which is cteProc unless a test
// passes another name.
std::string Processed(int n, const char* wrapper = "cteProc") {
    return std::string("<") + wrapper + " versao=\"4.00\">" + Bare(n) + Protocol(n) + "</" + wrapper + ">";
}

// What the reader reads is what the document says: escaped text, CDATA
// and comments stay text; neither a group outside the document's element
// nor a protocol inside it is read.
TEST(ConhecimentosDocumentTextTest, OnlyTheDocumentsOwnMarkupIsRead) {
    // natOp and xNome go in as raw markup, inCTe goes inside CTe after infCte, and afterCTe goes
    // between CTe and the protocol.
    const auto document = [](const std::string& natOp, const std::string& xNome, const std::string& inCTe,
                             const std::string& afterCTe) {
        return "<cteProc versao=\"4.00\"><CTe><infCte versao=\"4.00\" Id=\"CTe" + Key(1) +
               "\"><ide><cCT>1</cCT><CFOP>5353</CFOP><natOp>" + natOp +
               "</natOp><mod>57</mod><nCT>1</nCT></ide><rem><xNome>" + xNome + "</xNome></rem></infCte>" + inCTe +
               "</CTe>" + afterCTe + Protocol(1) + "</cteProc>";
    };
    // Each text comes with the natOp and xNome expected after decoding; "&amp;lt;" becomes "&lt;",
    // so references are decoded only once.
    const struct {
        const char* name;
        std::string text;
        std::string natOp, xNome;
    } cases[] = {
        {"escaped markup", document("Frete &lt;nCT&gt;999&lt;/nCT&gt;", "R &amp;lt;xNome&amp;gt;", "", ""),
         "Frete <nCT>999</nCT>", "R &lt;xNome&gt;"},
        {"CDATA", document("<![CDATA[Frete <nCT>999</nCT>]]>", "<![CDATA[R & <b>]]>", "", ""),
         "Frete <nCT>999</nCT>", "R & <b>"},
        {"comments", document("Frete<!--<nCT>999</nCT>-->", "R", "", ""), "Frete", "R"},
        {"groups outside the document's element",
         document("Frete", "R", "<ide><nCT>999</nCT></ide><protCTe><infProt><nProt>9</nProt></infProt></protCTe>",
                  "<ide><nCT>999</nCT></ide>"),
         "Frete", "R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrqaCTe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(c.text));
        ASSERT_EQ(component.Documents().Count(), 1);
        const TCTe& cte = component.Documents().ItemAt(0).Document();
        // Number 1 and nProt "100" show that neither the 999 numbers nor the nProt 9 protocol
        // placed around the document were read.
        EXPECT_EQ(cte.ide.nCT, 1);
        EXPECT_EQ(cte.ide.natOp, c.natOp);
        EXPECT_EQ(cte.rem.xNome, c.xNome);
        EXPECT_EQ(cte.procCTe.nProt, "100");
    }
}

class ConhecimentosTest : public ::testing::Test {
protected:
    TConhecimentos& docs() { return component_.Documents(); }
    TOrqaCTe component_;
};

// A cancellation registered for the CT-e's key and carried in the same file
// (before or after it) marks that CT-e; another event, an event refused or
// one for another key leaves it as it is, and so does one inside the CT-e
// or of the signature's namespace.
TEST_F(ConhecimentosTest, RegisteredCancellationInTheSameFile) {
    // The fixture holds a CT-e followed by its cancellation event; cutting at "<procEventoCTe"
    // gives the two halves that the cases reorder and edit.
    const std::string file = rtl::ReadFileBytes(vxtest::FixturesDir() + "dacte/dacte_com_evento_cancelamento.xml");
    const std::size_t cut = file.find("<procEventoCTe");
    ASSERT_NE(cut, std::string::npos);
    const std::string cte = file.substr(0, cut), event = file.substr(cut);
    // Only the first match after "<retEventoCTe" is edited, so the answer changes and matching
    // text earlier in the event stays. If there is no match, replace gets npos, throws
    // std::out_of_range and fails the test.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = event;
        text.replace(text.find(from, text.find("<retEventoCTe")), from.size(), to);
        return cte + text;
    };
    // nProt is the cancellation protocol each case expects, empty where the event must be ignored;
    // an answer with cStat 136 still marks the CT-e, one with 573 does not.
    const struct {
        const char* name;
        std::string text;
        const char* nProt;
    } cases[] = {
        {"registered and linked", file, "342240000000123"},
        {"event first", event + cte, "342240000000123"},
        {"registered, not linked", replaced("<cStat>135", "<cStat>136"), "342240000000123"},
        {"refused", replaced("<cStat>135", "<cStat>573"), ""},
        {"another event", replaced("<tpEvento>110111", "<tpEvento>110110"), ""},
        {"another key", replaced("<chCTe>4224", "<chCTe>4324"), ""},
        {"no event", cte, ""},
        {"inside the CT-e", vxtest::Edited(cte, {{"</CTe>", event + "</CTe>"}}), ""},
        {"an answer of the signature's namespace",
         replaced("<retEventoCTe", "<retEventoCTe xmlns=\"http://www.w3.org/2000/09/xmldsig#\""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's component is shared across the loop, so Clear keeps each case to the one
        // document it loads.
        docs().Clear();
        ASSERT_TRUE(docs().LoadDocumentsFromText(c.text));
        ASSERT_EQ(docs().Count(), 1);
        EXPECT_EQ(docs().ItemAt(0).Document().nProtCancelamento, c.nProt);
        // The registration time must be set exactly when a cancellation protocol is expected.
        EXPECT_EQ(docs().ItemAt(0).Document().dhRegCancelamento != 0, *c.nProt != '\0');
    }
}

TEST_F(ConhecimentosTest, EachDocumentWithItsOwnProtocol) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> protocols;  // nProt of each item, in order
    };
    // The two-protocol edits target "100</nProt>", so only the nProt becomes 999 and cStat stays
    // 100; the expected list shows which of the two protocols the one document took.
    const Case cases[] = {
        {"processed", Processed(1), {"100"}},
        {"two bare", Bare(1) + "\n" + Bare(2), {"", ""}},
        // A bare document followed by a processed one: two documents, the
        // protocol belongs to the second.
        {"bare then processed", Bare(1) + Processed(2), {"", "200"}},
        {"processed then bare", Processed(1) + Bare(2), {"100", ""}},
        {"older wrapper", Processed(1, "procCTe") + Processed(2), {"100", "200"}},
        {"in a lot", "<?xml version=\"1.0\"?><lote>" + Processed(1) + Processed(2) + "</lote>", {"100", "200"}},
        // Of two protocols naming one key, the first in the file is the
        // document's.
        {"two protocols for the key", "<lote>" + Processed(1) + vxtest::Edited(Protocol(1), {{"100</nProt>", "999</nProt>"}}) +
                                          "</lote>", {"100"}},
        {"two protocols for the key, the other first",
         "<lote>" + vxtest::Edited(Protocol(1), {{"100</nProt>", "999</nProt>"}}) + Processed(1) + "</lote>", {"999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        docs().Clear();
        // EXPECT rather than ASSERT, so a false return still lets the count and the protocols be
        // checked.
        EXPECT_TRUE(docs().LoadDocumentsFromText(c.text));
        ASSERT_EQ(docs().Count(), static_cast<int>(c.protocols.size()));
        for (int i = 0; i < docs().Count(); ++i) {
            EXPECT_EQ(docs().ItemAt(i).Document().procCTe.nProt, c.protocols[i]) << i;
            // Bare(n) sets nCT to n and every case lists document 1 before 2, so the item at index
            // i must carry number i + 1, keeping the file's order.
            EXPECT_EQ(docs().ItemAt(i).Document().ide.nCT, i + 1);
        }
    }
}

// Six byte spellings of one name must all end as the same Windows-1252 bytes: UTF-8, declared or
// not, is converted, while undeclared bytes that are not UTF-8 are kept as they stand.
TEST_F(ConhecimentosTest, FilesAreDecodedAsXmlFilesAre) {
    const std::string utf8Name = "JOS\xC3\x89";   // JOSÉ in UTF-8
    const std::string ansiName = "JOS\xC9";       // JOSÉ in Windows-1252
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Bare(1, utf8Name)},
        {"UTF-8 without declaration", Bare(1, utf8Name)},
        {"byte-order mark", "\xEF\xBB\xBF" + Bare(1, utf8Name)},
        {"single quotes", "<?xml version='1.0' encoding='utf-8'?>" + Bare(1, utf8Name)},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Bare(1, ansiName)},
        {"Windows-1252 as it stands", Bare(1, ansiName)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        docs().Clear();
        ASSERT_TRUE(docs().LoadDocumentsFromText(c.bytes));
        EXPECT_EQ(docs().ItemAt(0).Document().rem.xNome, ansiName);
    }
}

TEST_F(ConhecimentosTest, OtherDocumentsLoadNothing) {
    // A CT-e OS with model 67 and an NF-e are both refused by this collection: each load returns
    // false and adds nothing.
    const std::string cteOS = "<CTeOS versao=\"3.00\"><infCte versao=\"3.00\" Id=\"CTe" + Key(1) +
                              "\"><ide><mod>67</mod></ide></infCte></CTeOS>";
    EXPECT_FALSE(docs().LoadDocumentsFromText(cteOS));
    EXPECT_FALSE(docs().LoadDocumentsFromText("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe1\"/></NFe></nfeProc>"));
    EXPECT_EQ(docs().Count(), 0);
}

TEST_F(ConhecimentosTest, AReaderFailureKeepsTheItemsAddedBefore) {
    const std::string broken = "<CTe><infCte versao=\"4.00\" Id=\"CTe\"></infCte></CTe>";
    // The middle document's Id has no key digits after "CTe", and the test expects the load to
    // throw there.
    EXPECT_THROW(docs().LoadDocumentsFromText(Bare(1) + broken + Bare(3)), rtl::Exception);
    // Loading stops at the throw: Bare(1) and the broken document are already items, and Bare(3)
    // is never reached, so the count is 2.
    EXPECT_EQ(docs().Count(), 2);  // the first and the failing one
}

TEST_F(ConhecimentosTest, FilesAndFileNames) {
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "dois.xml";
    rtl::WriteFileBytes(path, Processed(1) + Processed(2));
    EXPECT_TRUE(docs().LoadDocumentsFromFile(path));
    ASSERT_EQ(docs().Count(), 2);
    // Every item cut from one file records that file's path; the key digits are the Id without
    // "CTe", and the default name appends "-cte.xml" to them.
    EXPECT_EQ(docs().ItemAt(1).FileName, path);
    EXPECT_EQ(docs().ItemAt(0).KeyDigits(), Key(1));
    EXPECT_EQ(docs().ItemAt(0).DefaultDocumentFileName(), Key(1) + "-cte.xml");
    EXPECT_TRUE(docs().ItemAt(0).IsConfirmed());
    // SourceXml carries an XML declaration although the written file had none.
    EXPECT_NE(docs().ItemAt(0).SourceXml.find("<?xml"), std::string::npos);
    EXPECT_THROW(docs().ItemAt(2), rtl::EListError);
    // A missing file throws and leaves the two items already loaded in place.
    EXPECT_THROW(docs().LoadDocumentsFromFile(dir.Path() + "nao-existe.xml"), rtl::EFOpenError);
    EXPECT_EQ(docs().Count(), 2);
}

TEST_F(ConhecimentosTest, NewItemsArePresetFromTheConfiguration) {
    // A new item has no key yet, so asking for its default name throws.
    Conhecimento& item = docs().AddItem();
    EXPECT_EQ(item.Document().ide.modelo, 57);
    EXPECT_EQ(item.Document().infCTe.versao, 2.0);
    EXPECT_EQ(item.Document().ide.verProc, "OrqaCTe");
    EXPECT_EQ(item.Document().ide.tpCTe, TzorteTipoCTe::tcNormal);
    EXPECT_THROW(item.DefaultDocumentFileName(), EOrqaCTeException);

    // The second item, added after the configuration changes, gets model 67 and version 4.0.
    component_.Configuracoes().Geral().SetModeloDF(TModeloCTe::moCTeOS);
    component_.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
    EXPECT_EQ(component_.Configuracoes().Geral().ModeloDFCodigo(), 67);
    EXPECT_EQ(component_.GetModelName(), "CTeOS");
    EXPECT_EQ(docs().AddItem().Document().ide.modelo, 67);
    EXPECT_EQ(docs().ItemAt(1).Document().infCTe.versao, 4.0);
}

// A print component that only counts what it is asked to print.
class TCountingDacte : public ICTePrinter {
public:
    ~TCountingDacte() override { SetOrqaCTe(nullptr); }
    TOrqaCTe* OrqaCTe() const override { return component_; }
    // The test shows that component_.SetDACTE links back through this setter, so returning when
    // the component is unchanged keeps the two setters from linking each other again.
    void SetOrqaCTe(TOrqaCTe* component) override {
        if (component == component_) return;
        TOrqaCTe* old = component_;
        component_ = component;
        // The old component is cleared only if it still points at this printer, so a component
        // that already has another printer keeps it.
        if (old && old->DACTE() == this) old->SetDACTE(nullptr);
        if (component) component->SetDACTE(this);
    }
    framework::TzorTipoImpressao TipoDACTE() const override { return framework::TzorTipoImpressao::tiPaisagem; }
    // PrintDocuments passes no single document, so each call adds the size of the whole
    // collection.
    void Imprimir(const TCTe* cte) override {
        EXPECT_EQ(cte, nullptr);
        printed += component_->Documents().Count();
    }
    int printed = 0;

private:
    TOrqaCTe* component_ = nullptr;
};

TEST_F(ConhecimentosTest, PrintingNeedsTheDacte) {
    try {
        docs().PrintDocuments();
        FAIL() << "no failure";
    } catch (const EOrqaCTeException& e) {
        EXPECT_EQ(e.Message(), "Componente DACTE não associado.");
    }
    TCountingDacte dacte;
    component_.SetDACTE(&dacte);
    EXPECT_EQ(dacte.OrqaCTe(), &component_);
    docs().LoadDocumentsFromText(Bare(1) + Bare(2));
    docs().PrintDocuments();
    EXPECT_EQ(dacte.printed, 2);
    // A new item takes its print orientation from the linked printer's TipoDACTE, which is
    // landscape here.
    EXPECT_EQ(docs().AddItem().Document().ide.tpImp, framework::TzorTipoImpressao::tiPaisagem);
    dacte.SetOrqaCTe(nullptr);
    EXPECT_EQ(component_.DACTE(), nullptr);
}

TEST(OrqaCTeTest, NamesAndStatusSets) {
    TOrqaCTe component;
    EXPECT_EQ(component.GetAbout(), "OrqaCTe Ver: 2.0.0a");
    EXPECT_EQ(component.GetModelName(), "CTe");
    EXPECT_EQ(component.GetNamespaceUri(), "http://www.portalfiscal.inf.br/cte");
    EXPECT_EQ(component.GetServiceSchemaName("CTeConsultaProtocolo"), "consSitCTe");
    EXPECT_EQ(component.GetServiceSchemaName("NFeAutorizacao"), "");
    // Only 100 and 150 confirm; the denials 110, 205 and 301 to 303 still count as processed
    // below.
    for (int cStat : {100, 150}) EXPECT_TRUE(TOrqaCTe::IsConfirmedStatus(cStat)) << cStat;
    for (int cStat : {110, 205, 301, 302, 303}) EXPECT_FALSE(TOrqaCTe::IsConfirmedStatus(cStat)) << cStat;
    // Processed: authorised or denied, by the one table (303 denies as 110 does).
    for (int cStat : {100, 110, 150, 205, 301, 302, 303}) EXPECT_TRUE(TOrqaCTe::IsProcessedStatus(cStat)) << cStat;
    for (int cStat : {0, 101, 204}) EXPECT_FALSE(TOrqaCTe::IsProcessedStatus(cStat)) << cStat;
    for (int cStat : {101, 135, 151, 155}) EXPECT_TRUE(TOrqaCTe::IsCancelledStatus(cStat)) << cStat;
    EXPECT_FALSE(TOrqaCTe::IsCancelledStatus(100));
}

TEST(OrqaCTeTest, ContingencyKeyOfTheServiceTaker) {
    TOrqaCTe component;
    TCTe cte;
    cte.ide.dhEmi = rtl::EncodeDate(2019, 6, 7);
    cte.ide.tpEmis = framework::TzorTipoEmissao::teFSDA;
    // The total 1234.5 appears in the key as 00000000123450, in cents and zero-padded to fourteen
    // digits.
    cte.vPrest.vTPrest = rtl::Currency::FromDouble(1234.5);
    cte.imp.ICMS.ICMS00.vICMS = rtl::Currency::FromDouble(10);
    cte.rem.CNPJCPF = "11111111111111";
    cte.rem.enderReme.cMun = 4314902;
    cte.dest.CNPJCPF = "12345678909";
    cte.dest.enderDest.cMun = 3550308;
    // The receiver is the taker, so its CPF, padded to 00012345678909, and its municipality
    // 3550308 supply the key's leading 35.
    cte.ide.toma03.Toma = TzorteTomador::tmDestinatario;

    // The check digit worked out by hand: the weighted sum leaves 9 (mod 11),
    // so the digit is 11 - 9.
    EXPECT_EQ(component.ContingencyKey(cte), "35" "5" "00012345678909" "00000000123450" "1" "2" "07" "2");

    // A taker abroad: 99 and fourteen zeros; the sum leaves 3, the digit is 8.
    cte.dest.enderDest.UF = "EX";
    // UF EX turns the leading piece into 99 and the document piece into fourteen zeros, which
    // changes the check digit from 2 to 8.
    EXPECT_EQ(component.ContingencyKey(cte), "99" "5" "00000000000000" "00000000123450" "1" "2" "07" "8");

    // toma4 with a CNPJ/CPF comes first.
    cte.ide.toma4.CNPJCPF = "22222222222222";
    cte.ide.toma4.enderToma.cMun = 4205407;
    // toma4's municipality 4205407 gives 42, so the first seventeen characters now come from toma4
    // instead of the receiver.
    EXPECT_EQ(component.ContingencyKey(cte).substr(0, 17), "42" "5" "22222222222222");

    // No taker: the UF and CNPJ pieces are left out, the check digit is 0.
    cte.ide.toma4.CNPJCPF.clear();
    cte.ide.toma03.Toma = TzorteTomador::tmOutros;
    // With no toma4 and the taker set to others, the key is 20 characters instead of 36, because
    // the 2-digit and 14-digit pieces are left out.
    EXPECT_EQ(component.ContingencyKey(cte), "5" "00000000123450" "1" "2" "07" "0");
}

}  // namespace
}  // namespace cte
