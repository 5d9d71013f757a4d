// A protocol (protCTe) belongs to the document whose key its chCTe names,
// wherever it stands in the file: the documents of a real authorised CT-e,
// copied and moved around in their file, each get their own protocol or
// none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/DocumentPieces.h"
#include "framework/XmlText.h"
#include "cte/CTeReader.h"
#include "cte/OrqaCTe.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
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

// The element `name` of the text, from its start tag to its end tag.
std::string Element(const std::string& text, const std::string& name) {
    const std::size_t begin = text.find("<" + name + " ");
    const std::size_t end = text.find("</" + name + ">", begin);
    EXPECT_NE(end, std::string::npos) << name;
    return text.substr(begin, end + name.size() + 3 - begin);
}

// The pieces of the sample: its XML declaration, its cteProc's start tag,
// its CTe, its protCTe (naming kKey); and the same CTe and protCTe for
// another key (the CTe numbered 99203224, the protocol numbered
// kOtherProtocolNumber).
struct Pieces {
    std::string declaration, open, cte, prot, otherCTe, otherProt;
};
Pieces SamplePieces() {
    const std::string file = rtl::ReadFileBytes(vxtest::SharedDir() + kSample);
    Pieces p;
    const std::size_t root = file.find("<cteProc ");
    p.declaration = file.substr(0, root);
    p.open = file.substr(root, file.find("<CTe ") - root);
    p.cte = Element(file, "CTe");
    p.prot = rtl::ReplaceAll(Element(file, "protCTe"), kSampleProtocolKey, kKey);
    p.otherCTe = rtl::ReplaceAll(rtl::ReplaceAll(p.cte, kKey, kOtherKey), "<nCT>99203223</nCT>", "<nCT>99203224</nCT>");
    p.otherProt = rtl::ReplaceAll(rtl::ReplaceAll(p.prot, kKey, kOtherKey), kProtocolNumber, kOtherProtocolNumber);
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
    const Pieces p = SamplePieces();
    const auto proc = [&](const std::string& content) { return p.open + content + "</cteProc>"; };
    const auto file = [&](const std::string& content) { return p.declaration + content; };
    // The first protocol with the other key in its chCTe (its number kept).
    const std::string misnamed =
        rtl::ReplaceAll(p.prot, "<chCTe>" + std::string(kKey), "<chCTe>" + std::string(kOtherKey));
    const std::string mine = std::string("99203223:") + kProtocolNumber;
    const std::string other = std::string("99203224:") + kOtherProtocolNumber;
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> documents;
    } cases[] = {
        {"the sample as it stands, its protocol naming another key",
         rtl::ReadFileBytes(vxtest::SharedDir() + kSample), {"99203223:-"}},
        {"the sample with its own key", file(proc(p.cte + p.prot)), {mine}},
        {"the protocol before the document", file(proc(p.prot + p.cte)), {mine}},
        {"a protocol naming another key", file(proc(p.cte + misnamed)), {"99203223:-"}},
        {"only another document's protocol", file(proc(p.cte + p.otherProt)), {"99203223:-"}},
        {"two documents, the first one's protocol", file(proc(p.cte + p.otherCTe + p.prot)), {mine, "99203224:-"}},
        {"two documents, the second one's protocol", file(proc(p.cte + p.otherCTe + p.otherProt)),
         {"99203223:-", other}},
        {"two documents, their protocols in order", file(proc(p.cte + p.otherCTe + p.prot + p.otherProt)),
         {mine, other}},
        {"two documents, their protocols swapped", file(proc(p.cte + p.otherCTe + p.otherProt + p.prot)),
         {mine, other}},
        {"two documents after their protocols", file(proc(p.otherProt + p.prot + p.cte + p.otherCTe)),
         {mine, other}},
        {"each protocol in the other document's wrapper",
         file("<lote>" + proc(p.cte + p.otherProt) + "\n" + proc(p.otherCTe + p.prot) + "</lote>"), {mine, other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrqaCTe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(c.file));
        std::vector<std::string> documents;
        for (int i = 0; i < component.Documents().Count(); ++i)
            documents.push_back(Summary(component.Documents().ItemAt(i).Document()));
        EXPECT_EQ(documents, c.documents);

        // The reader of a text on its own reads its first document with the
        // protocol naming that document's key, as the collection does.
        TCTe alone;
        TCTeR reader(alone);
        reader.Leitor().SetDocumentText(framework::DocumentTextToRead(c.file));
        reader.ReadXml();
        EXPECT_EQ(Summary(alone), c.documents.front());
    }
}

// A processed document keeps its own bytes, the whole file after our
// declaration, as its source text, whichever side of it its protocol
// stands.
TEST(CTeProtocolsByKeyTest, AProcessedDocumentKeepsItsWholeFileAsItsSource) {
    VX_SKIP_WITHOUT_SHARED();
    const Pieces p = SamplePieces();
    const std::string afterDeclaration = p.declaration.substr(p.declaration.find("?>") + 2);
    for (const std::string& root : {p.open + p.cte + p.prot + "</cteProc>", p.open + p.prot + p.cte + "</cteProc>"}) {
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
