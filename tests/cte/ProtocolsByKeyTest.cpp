// A protocol (protCTe) belongs to the document whose key its chCTe names,
// wherever it stands in the file: the documents of a real authorised CT-e,
// copied and moved around in their file, each get their own protocol or
// none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/CTeReader.h"
#include "cte/OrqaCTe.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/ProtocolsByKey.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

// An authorised CT-e whose protocol names a key of its own making: its
// protocol is given the document's key (kKey) first.
constexpr const char* kSample = "samples/cte/bfr__dacte_test_homolog.xml";
constexpr const char* kSampleProtocolKey = "4224030248244242523254224232424242";
constexpr const char* kKey = "42240302484555000343570020003396861082134657";
constexpr const char* kOtherKey = "42240302484555000343570020003396871082134650";
constexpr const char* kProtocolNumber = "2324240111249023";
constexpr const char* kOtherProtocolNumber = "2324240111249024";

// The pieces of the sample: its XML declaration, its cteProc's start tag,
// its CTe, its protCTe (naming kKey); and the same CTe and protCTe for
// another key (the CTe numbered 99203224, the protocol numbered
// kOtherProtocolNumber), and its protocol with the other key in its chCTe.
vxtest::ProtocolPieces SamplePieces() {
    const std::string file = rtl::ReadFileBytes(vxtest::SharedDir() + kSample);
    vxtest::ProtocolPieces p;
    const std::size_t root = file.find("<cteProc ");
    p.declaration = file.substr(0, root);
    p.open = file.substr(root, file.find("<CTe ") - root);
    p.document = vxtest::Element(file, "CTe");
    p.prot = rtl::ReplaceAll(vxtest::Element(file, "protCTe"), kSampleProtocolKey, kKey);
    p.otherDocument = rtl::ReplaceAll(rtl::ReplaceAll(p.document, kKey, kOtherKey), "<nCT>99203223</nCT>", "<nCT>99203224</nCT>");
    p.otherProt = rtl::ReplaceAll(rtl::ReplaceAll(p.prot, kKey, kOtherKey), kProtocolNumber, kOtherProtocolNumber);
    p.close = "</cteProc>";
    p.key = kKey;
    p.idPrefix = "CTe";
    p.otherKindPrefix = "NFe";
    p.misnamed = rtl::ReplaceAll(p.prot, "<chCTe>" + std::string(kKey), "<chCTe>" + std::string(kOtherKey));
    return p;
}

// Each document's number and protocol ("99203223:2324240111249023",
// "99203224:-" when it has none, its protocol record then left as a fresh
// model's).
std::string Summary(const TCTe& cte) {
    const TProcCTe& proc = cte.procCTe;
    if (proc.nProt.empty()) {
        EXPECT_EQ(proc.cStat, 0);
        EXPECT_EQ(proc.chCTe, "");
        EXPECT_EQ(proc.xMotivo, "");
        EXPECT_EQ(proc.dhRecbto, 0);
        return std::to_string(cte.ide.nCT) + ":-";
    }
    // A protocol is always the one naming the document's key.
    EXPECT_EQ("CTe" + proc.chCTe, cte.infCTe.Id);
    EXPECT_EQ(proc.cStat, 100);
    return std::to_string(cte.ide.nCT) + ":" + proc.nProt;
}

TEST(CTeProtocolsByKeyTest, EachDocumentGetsTheProtocolNamingItsKey) {
    VX_SKIP_WITHOUT_SHARED();
    const vxtest::ProtocolPieces p = SamplePieces();
    const std::string mine = std::string("99203223:") + kProtocolNumber;
    const std::string other = std::string("99203224:") + kOtherProtocolNumber;
    std::vector<vxtest::ProtocolCase> cases = vxtest::ProtocolCasesOf(p, mine, other, "99203223:-", "99203224:-");
    // The sample as it stands, its protocol naming another key.
    cases.insert(cases.begin(), {"the sample as it stands, its protocol naming another key",
                                 rtl::ReadFileBytes(vxtest::SharedDir() + kSample), {"99203223:-"}});
    vxtest::ExpectEachDocumentGetsItsProtocol<TOrqaCTe, TCTe, TCTeR>(cases, Summary);
}

// Field names are read in any letter case, but a field spelt exactly wins
// over one spelt otherwise that stands before it: a cancelled CT-e with an
// upper-case status of 100 before its own prints as cancelled, and a name,
// a total or a protocol number so written reads as the real one.
TEST(CTeProtocolsByKeyTest, AFieldSpeltOtherwiseBeforeTheRealOneIsNotRead) {
    VX_SKIP_WITHOUT_SHARED();
    const vxtest::ProtocolPieces p = SamplePieces();
    const std::string name = "<xNome>FANTASMA TRANSPORTES LTDA</xNome>";
    const std::string cancelled =
        rtl::ReplaceAll(p.prot, "<cStat>100</cStat>", "<CSTAT>100</CSTAT><cStat>101</cStat>");
    const std::string document = rtl::ReplaceAll(
        rtl::ReplaceAll(p.document, name, "<XNOME>FALSO</XNOME>" + name), "<vTPrest>221.19</vTPrest>",
        "<VTPREST>1.00</VTPREST><vTPrest>221.19</vTPrest>");
    const std::string protocol = rtl::ReplaceAll(cancelled, std::string("<nProt>") + kProtocolNumber,
                                                 "<NPROT>999</NPROT><nProt>" + std::string(kProtocolNumber));
    ASSERT_NE(document, p.document);
    ASSERT_NE(protocol, cancelled);
    vxtest::ExpectEachOrderReads<TOrqaCTe>(p, document, protocol, [](const TCTe& cte) {
        EXPECT_EQ(cte.procCTe.cStat, 101);
        EXPECT_EQ(cte.procCTe.nProt, kProtocolNumber);
        EXPECT_EQ(cte.Emit.xNome, "FANTASMA TRANSPORTES LTDA");
        EXPECT_EQ(cte.vPrest.vTPrest, rtl::Currency::FromDouble(221.19));
    });
}

// A processed document keeps its own bytes, the whole file after our
// declaration, as its source text, whichever side of it its protocol
// stands.
TEST(CTeProtocolsByKeyTest, AProcessedDocumentKeepsItsWholeFileAsItsSource) {
    VX_SKIP_WITHOUT_SHARED();
    const vxtest::ProtocolPieces p = SamplePieces();
    const std::string afterDeclaration = p.declaration.substr(p.declaration.find("?>") + 2);
    for (const std::string& root : {p.open + p.document + p.prot + p.close, p.open + p.prot + p.document + p.close}) {
        TOrqaCTe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(p.declaration + root + "\n"));
        ASSERT_EQ(component.Documents().Count(), 1);
        const Conhecimento& item = component.Documents().ItemAt(0);
        EXPECT_EQ(item.SourceXml, std::string(framework::kUtf8Declaration) + afterDeclaration + root);
        EXPECT_EQ(item.Document().procCTe.nProt, kProtocolNumber);
    }
}

}  // namespace
}  // namespace cte
