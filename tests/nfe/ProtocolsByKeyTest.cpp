// A protocol (protNFe) belongs to the document whose key its chNFe names,
// wherever it stands in the file: the documents of a real authorised NF-e,
// copied and moved around in their file, each get their own protocol or
// none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/DocumentPieces.h"
#include "framework/XmlText.h"
#include "nfe/NFeReader.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

constexpr const char* kSample = "samples/nfe/nfelib__26180875335849000115550010000016871192213331-nfe.xml";
constexpr const char* kKey = "26180875335849000115550010000016871192213331";
constexpr const char* kOtherKey = "26180875335849000115550010000016881192213338";
constexpr const char* kProtocolNumber = "126180042806970";
constexpr const char* kOtherProtocolNumber = "126180042806971";

// The element `name` of the text, from its start tag to its end tag.
std::string Element(const std::string& text, const std::string& name) {
    const std::size_t begin = text.find("<" + name + " ");
    const std::size_t end = text.find("</" + name + ">", begin);
    EXPECT_NE(end, std::string::npos) << name;
    return text.substr(begin, end + name.size() + 3 - begin);
}

// The pieces of the sample: its XML declaration, its nfeProc's start tag,
// its NFe, its protNFe; and the same NFe and protNFe for another key (the
// NFe numbered 1688, the protocol numbered kOtherProtocolNumber).
struct Pieces {
    std::string declaration, open, nfe, prot, otherNFe, otherProt;
};
Pieces SamplePieces() {
    const std::string file = rtl::ReadFileBytes(vxtest::SharedDir() + kSample);
    Pieces p;
    const std::size_t root = file.find("<nfeProc ");
    p.declaration = file.substr(0, root);
    p.open = file.substr(root, file.find("<NFe ") - root);
    p.nfe = Element(file, "NFe");
    p.prot = Element(file, "protNFe");
    p.otherNFe = rtl::ReplaceAll(rtl::ReplaceAll(p.nfe, kKey, kOtherKey), "<nNF>1687</nNF>", "<nNF>1688</nNF>");
    p.otherProt = rtl::ReplaceAll(rtl::ReplaceAll(p.prot, kKey, kOtherKey), kProtocolNumber, kOtherProtocolNumber);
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
    const Pieces p = SamplePieces();
    const auto proc = [&](const std::string& content) { return p.open + content + "</nfeProc>"; };
    const auto file = [&](const std::string& content) { return p.declaration + content; };
    // The first protocol with the other key in its chNFe (its number kept).
    const std::string misnamed =
        rtl::ReplaceAll(p.prot, "<chNFe>" + std::string(kKey), "<chNFe>" + std::string(kOtherKey));
    const std::string mine = std::string("1687:") + kProtocolNumber;
    const std::string other = std::string("1688:") + kOtherProtocolNumber;
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> documents;
    } cases[] = {
        {"the sample as it stands", file(proc(p.nfe + p.prot)), {mine}},
        {"the protocol before the document", file(proc(p.prot + p.nfe)), {mine}},
        {"a protocol naming another key", file(proc(p.nfe + misnamed)), {"1687:-"}},
        {"only another document's protocol", file(proc(p.nfe + p.otherProt)), {"1687:-"}},
        {"two documents, the first one's protocol", file(proc(p.nfe + p.otherNFe + p.prot)), {mine, "1688:-"}},
        {"two documents, the second one's protocol", file(proc(p.nfe + p.otherNFe + p.otherProt)),
         {"1687:-", other}},
        {"two documents, their protocols in order", file(proc(p.nfe + p.otherNFe + p.prot + p.otherProt)),
         {mine, other}},
        {"two documents, their protocols swapped", file(proc(p.nfe + p.otherNFe + p.otherProt + p.prot)),
         {mine, other}},
        {"two documents after their protocols", file(proc(p.otherProt + p.prot + p.nfe + p.otherNFe)),
         {mine, other}},
        {"each protocol in the other document's wrapper",
         file("<lote>" + proc(p.nfe + p.otherProt) + "\n" + proc(p.otherNFe + p.prot) + "</lote>"), {mine, other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrqaNFe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(c.file));
        std::vector<std::string> documents;
        for (int i = 0; i < component.Documents().Count(); ++i)
            documents.push_back(Summary(component.Documents().ItemAt(i).Document()));
        EXPECT_EQ(documents, c.documents);

        // The reader of a text on its own reads its first document with the
        // protocol naming that document's key, as the collection does.
        TNFe alone;
        TNFeR reader(alone);
        reader.Leitor().SetDocumentText(framework::DocumentTextToRead(c.file));
        reader.ReadXml();
        EXPECT_EQ(Summary(alone), c.documents.front());
    }
}

// A processed document keeps its own bytes, the whole file after our
// declaration, as its source text, whichever side of it its protocol
// stands.
TEST(NFeProtocolsByKeyTest, AProcessedDocumentKeepsItsWholeFileAsItsSource) {
    VX_SKIP_WITHOUT_SHARED();
    const Pieces p = SamplePieces();
    const std::string afterDeclaration = p.declaration.substr(p.declaration.find("?>") + 2);
    for (const std::string& root : {p.open + p.nfe + p.prot + "</nfeProc>", p.open + p.prot + p.nfe + "</nfeProc>"}) {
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
