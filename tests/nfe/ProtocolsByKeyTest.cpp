// A protocol (protNFe) belongs to the document whose key its chNFe names,
// wherever it stands in the file: the documents of a real authorised NF-e,
// copied and moved around in their file, each get their own protocol or
// none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "nfe/NFeReader.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/ProtocolsByKey.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

constexpr const char* kSample = "samples/nfe/nfelib__26180875335849000115550010000016871192213331-nfe.xml";
constexpr const char* kKey = "26180875335849000115550010000016871192213331";
constexpr const char* kOtherKey = "26180875335849000115550010000016881192213338";
constexpr const char* kProtocolNumber = "126180042806970";
constexpr const char* kOtherProtocolNumber = "126180042806971";

// The pieces of the sample: its XML declaration, its nfeProc's start tag,
// its NFe, its protNFe; and the same NFe and protNFe for another key (the
// NFe numbered 1688, the protocol numbered kOtherProtocolNumber), and its
// protocol with the other key in its chNFe.
vxtest::ProtocolPieces SamplePieces() {
    const std::string file = rtl::ReadFileBytes(vxtest::SharedDir() + kSample);
    vxtest::ProtocolPieces p;
    const std::size_t root = file.find("<nfeProc ");
    p.declaration = file.substr(0, root);
    p.open = file.substr(root, file.find("<NFe ") - root);
    p.document = vxtest::Element(file, "NFe");
    p.prot = vxtest::Element(file, "protNFe");
    p.otherDocument = rtl::ReplaceAll(rtl::ReplaceAll(p.document, kKey, kOtherKey), "<nNF>1687</nNF>", "<nNF>1688</nNF>");
    p.otherProt = rtl::ReplaceAll(rtl::ReplaceAll(p.prot, kKey, kOtherKey), kProtocolNumber, kOtherProtocolNumber);
    p.close = "</nfeProc>";
    p.key = kKey;
    p.idPrefix = "NFe";
    p.otherKindPrefix = "CTe";
    p.misnamed = rtl::ReplaceAll(p.prot, "<chNFe>" + std::string(kKey), "<chNFe>" + std::string(kOtherKey));
    return p;
}

// Each document's number and protocol ("1687:126180042806970", "1688:-" when
// it has none, its protocol record then left as a fresh model's).
std::string Summary(const TNFe& nfe) {
    const TProcNFe& proc = nfe.procNFe;
    if (proc.nProt.empty()) {
        EXPECT_EQ(proc.cStat, 0);
        EXPECT_EQ(proc.chNFe, "");
        EXPECT_EQ(proc.xMotivo, "");
        EXPECT_EQ(proc.dhRecbto, 0);
        return std::to_string(nfe.Ide.nNF) + ":-";
    }
    // A protocol is always the one naming the document's key.
    EXPECT_EQ("NFe" + proc.chNFe, nfe.infNFe.ID);
    EXPECT_EQ(proc.cStat, 100);
    return std::to_string(nfe.Ide.nNF) + ":" + proc.nProt;
}

TEST(NFeProtocolsByKeyTest, EachDocumentGetsTheProtocolNamingItsKey) {
    VX_SKIP_WITHOUT_SHARED();
    const vxtest::ProtocolPieces p = SamplePieces();
    const std::string mine = std::string("1687:") + kProtocolNumber;
    const std::string other = std::string("1688:") + kOtherProtocolNumber;
    std::vector<vxtest::ProtocolCase> cases = vxtest::ProtocolCasesOf(p, mine, other, "1687:-", "1688:-");
    vxtest::ExpectEachDocumentGetsItsProtocol<TOrqaNFe, TNFe, TNFeR>(cases, Summary);
}

// Field names are read in any letter case, but a field spelt exactly wins
// over one spelt otherwise that stands before it: a denied NF-e with an
// upper-case status of 100 before its own prints as denied, and a name, a
// total or a protocol number so written reads as the real one.
TEST(NFeProtocolsByKeyTest, AFieldSpeltOtherwiseBeforeTheRealOneIsNotRead) {
    VX_SKIP_WITHOUT_SHARED();
    const vxtest::ProtocolPieces p = SamplePieces();
    const std::string name = "<xNome>Teste Produtos M\xC3\xA9" "dicos Ltda - ME</xNome>";
    const std::string denied = rtl::ReplaceAll(p.prot, "<cStat>100</cStat>", "<CSTAT>100</CSTAT><cStat>110</cStat>");
    const std::string document = rtl::ReplaceAll(
        rtl::ReplaceAll(p.document, name, "<XNOME>Falso</XNOME>" + name), "<vNF>5780.00</vNF>",
        "<VNF>1.00</VNF><vNF>5780.00</vNF>");
    const std::string protocol =
        rtl::ReplaceAll(denied, std::string("<nProt>") + kProtocolNumber, "<NPROT>999</NPROT><nProt>" + std::string(kProtocolNumber));
    ASSERT_NE(document, p.document);
    ASSERT_NE(protocol, denied);
    vxtest::ExpectEachOrderReads<TOrqaNFe>(p, document, protocol, [](const TNFe& nfe) {
        EXPECT_EQ(nfe.procNFe.cStat, 110);
        EXPECT_EQ(nfe.procNFe.nProt, kProtocolNumber);
        EXPECT_EQ(nfe.Emit.xNome, "Teste Produtos M\xE9" "dicos Ltda - ME");
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, rtl::Currency::FromDouble(5780));
    });
}

// A processed document keeps its own bytes, the whole file after our
// declaration, as its source text, whichever side of it its protocol
// stands.
TEST(NFeProtocolsByKeyTest, AProcessedDocumentKeepsItsWholeFileAsItsSource) {
    VX_SKIP_WITHOUT_SHARED();
    const vxtest::ProtocolPieces p = SamplePieces();
    const std::string afterDeclaration = p.declaration.substr(p.declaration.find("?>") + 2);
    for (const std::string& root : {p.open + p.document + p.prot + p.close, p.open + p.prot + p.document + p.close}) {
        TOrqaNFe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(p.declaration + root + "\n"));
        ASSERT_EQ(component.Documents().Count(), 1);
        const NotaFiscal& item = component.Documents().ItemAt(0);
        EXPECT_EQ(item.SourceXml, std::string(framework::kUtf8Declaration) + afterDeclaration + root);
        EXPECT_EQ(item.Document().procNFe.nProt, kProtocolNumber);
    }
}

}  // namespace
}  // namespace nfe
