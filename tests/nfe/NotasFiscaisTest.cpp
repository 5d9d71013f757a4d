/*
 * Tests how TNotasFiscais turns XML text or files into items. It cuts the text into bare NFe
 * documents and processed nfeProc or procNFe wrappers, joins protocols and cancellation events to
 * their documents, and settles each document's encoding and declaration. It also checks file
 * names, load results and failures. Key, Bare, Processed and CancellationEvent build small
 * documents told apart by their number, and Summary reads the collection back as "number:protocol"
 * pairs. Each load appends to the collection, so tests that reuse one component call Clear before
 * every case.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/DFeException.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/CanonicalXml.h"
#include "nfe/OrqaNFe.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

// Every loaded document's SourceXml is expected to begin with exactly this declaration, whatever
// the source file declared.
constexpr const char* kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Builds a 44-character key: a 25-character fixed prefix, the number zero-padded to nine digits (7
// gives "000000007"), then a 10-character fixed suffix. Equal numbers give equal keys, which is
// how protocols and events find their document.
std::string Key(int number) {
    std::string n = std::to_string(number);
    return "3515081234567800019055001" + std::string(9 - n.size(), '0') + n + "1000000010";
}

// A bare document whose number and issuer name tell it apart.
std::string Bare(int number, const std::string& issuer = "Emitente") {
    // The issuer name is pasted in raw. Callers can therefore pass entity text, CDATA or non-ASCII
    // bytes and see how the reader decodes them.
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + Key(number) +
           "\" versao=\"3.10\"><ide><cUF>35</cUF><mod>55</mod><nNF>" + std::to_string(number) +
           "</nNF></ide><emit><xNome>" + issuer + "</xNome></emit></infNFe></NFe>";
}

// The same document with its authorisation protocol.
std::string Processed(int number) {
    // The protocol's nProt is "P" followed by the number. Summary shows it as "1:P1" for document
    // 1, and the cancellation test uses it to check that the authorisation is kept.
    return "<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + Bare(number) +
           "<protNFe versao=\"3.10\"><infProt><chNFe>" + Key(number) + "</chNFe><nProt>P" +
           std::to_string(number) + "</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

class NotasFiscaisTest : public ::testing::Test {
protected:
    // Number and protocol of each item, in order ("1:-" for a bare one).
    std::string Summary() {
        // The numbers are joined by single spaces in item order. The collection's order must match
        // the order of the documents in the text for the expected strings to match.
        std::string s;
        for (int i = 0; i < docs().Count(); ++i) {
            const TNFe& d = docs().ItemAt(i).Document();
            if (!s.empty()) s += " ";
            s += std::to_string(d.Ide.nNF) + ":" + (d.procNFe.nProt.empty() ? "-" : d.procNFe.nProt);
        }
        return s;
    }
    TNotasFiscais& docs() { return component.Documents(); }
    TOrqaNFe component;
};

// A null summary marks text that must be refused whole with EDamagedXml, leaving nothing loaded.
// An empty summary marks text that is valid XML but holds no document.
TEST_F(NotasFiscaisTest, CuttingCases) {
    const struct {
        const char* name;
        std::string text;
        const char* summary;
    } cases[] = {
        {"one bare document", Bare(1), "1:-"},
        {"one processed document", Processed(1), "1:P1"},
        {"two bare documents", Bare(1) + "\r\n" + Bare(2), "1:- 2:-"},
        {"processed then bare", Processed(1) + "\n" + Bare(2), "1:P1 2:-"},
        {"bare then processed", Bare(1) + "\n" + Processed(2), "1:- 2:P2"},
        {"bare, processed, bare", Bare(1) + Processed(2) + Bare(3), "1:- 2:P2 3:-"},
        {"nothing between two documents", Bare(1) + Bare(2), "1:- 2:-"},
        {"enclosing element and declaration",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><lote>" + Processed(1) + Processed(2) + "</lote>",
         "1:P1 2:P2"},
        {"older procNFe wrapper",
         "<procNFe>" + Bare(1) + "<protNFe><infProt><chNFe>" + Key(1) +
             "</chNFe><nProt>P1</nProt></infProt></protNFe></procNFe>" + Bare(2),
         "1:P1 2:-"},
        {"older procNFe wrapper, then a current nfeProc",
         "<procNFe>" + Bare(1) + "<protNFe><infProt><chNFe>" + Key(1) +
             "</chNFe><nProt>P1</nProt></infProt></protNFe></procNFe>" + Processed(2),
         "1:P1 2:P2"},
        // Of two protocols naming one key, the first in the file is the
        // document's, wherever each stands.
        {"a second protocol for the key in the same wrapper",
         vxtest::Edited(Processed(1), {{"</nfeProc>", "<protNFe><infProt><chNFe>" + Key(1) +
                                                         "</chNFe><nProt>Q1</nProt></infProt></protNFe></nfeProc>"}}),
         "1:P1"},
        {"a second protocol for the key before the document",
         "<lote><protNFe><infProt><chNFe>" + Key(1) + "</chNFe><nProt>Q1</nProt></infProt></protNFe>" +
             Processed(1) + "</lote>",
         "1:Q1"},
        {"no document", "<lote><NFeX/></lote>", ""},
        // Not well formed: refused whole.
        {"no closing tag", "<NFe><infNFe Id=\"NFe1\" versao=\"3.10\">", nullptr},
        {"an unbound prefix", "<nfe:NFe><infNFe Id=\"NFe1\" versao=\"3.10\"/></nfe:NFe>", nullptr},
        {"a second document cut", Bare(1) + Bare(2).substr(0, 60), nullptr},
        {"empty text", "", nullptr},
    };
    for (const auto& c : cases) {
        // The collection is shared across cases and each load appends, so it is cleared first.
        docs().Clear();
        if (!c.summary) {
            EXPECT_THROW(docs().LoadDocumentsFromText(c.text), framework::EDamagedXml) << c.name;
            // A refused text must not leave the items read before the failing part. Even the
            // "second document cut" case, whose first document is whole, keeps nothing.
            EXPECT_EQ(docs().Count(), 0) << c.name;
            continue;
        }
        const bool loaded = docs().LoadDocumentsFromText(c.text);
        EXPECT_EQ(Summary(), c.summary) << c.name;
        // The result is true exactly when the collection is not empty afterwards. Here the
        // collection was cleared, so that means this text held at least one document.
        EXPECT_EQ(loaded, *c.summary != '\0') << c.name;
    }
}

// A cancellation event (procEventoNFe) for a document's key.
std::string CancellationEvent(int number, const char* tpEvento = "110111", const char* cStat = "135") {
    return std::string("<procEventoNFe versao=\"1.00\"><evento><infEvento><chNFe>") + Key(number) +
           "</chNFe><tpEvento>" + tpEvento + "</tpEvento><detEvento><nProt>P" + std::to_string(number) +
           "</nProt></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>" + cStat +
           "</cStat><chNFe>" + Key(number) + "</chNFe><tpEvento>" + tpEvento +
           "</tpEvento><dhRegEvento>2018-08-16T14:02:15-03:00</dhRegEvento><nProt>C" + std::to_string(number) +
           "</nProt></infEvento></retEvento></procEventoNFe>";
}

// A registered cancellation beside a document, inside its nfeProc or after
// it, marks that document (and no other) as cancelled, with the event's
// protocol; the event is no document of its own.
TEST_F(NotasFiscaisTest, ARegisteredCancellationInTheFileMarksItsDocument) {
    std::string inside = Processed(1);
    // The event is placed just before the wrapper's closing tag, so it follows protNFe inside the
    // same nfeProc.
    inside.insert(inside.rfind("</nfeProc>"), CancellationEvent(1));
    // Inside the document itself an event is no event: in its additional
    // data, or in its signature's Object.
    std::string inAdditionalData = Processed(1);
    inAdditionalData.insert(inAdditionalData.find("</infNFe>"), "<infAdic>" + CancellationEvent(1) + "</infAdic>");
    // The embedded event is given the NFe namespace. This way only its place inside the document's
    // signature, not a foreign namespace, keeps it from being read as an event.
    std::string inSignature = Processed(1);
    inSignature.insert(inSignature.find("</NFe>"),
                       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/><Object>" +
                           vxtest::Edited(CancellationEvent(1),
                                          {{"<procEventoNFe ",
                                            "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "}}) +
                           "</Object></Signature>");
    // An answer of the signature's namespace is no answer of ours.
    const std::string signatureNamespace =
        Processed(1) + vxtest::Edited(CancellationEvent(1),
                                      {{"<retEvento ", "<retEvento xmlns=\"http://www.w3.org/2000/09/xmldsig#\" "}});
    const struct {
        const char* name;
        std::string text;
        const char* cancelled;  // the numbers of the cancelled documents
    } cases[] = {
        {"after the nfeProc", Processed(1) + "\n" + CancellationEvent(1), "1"},
        {"inside the nfeProc", inside, "1"},
        {"status 136 and 155", Processed(1) + Processed(2) + CancellationEvent(1, "110111", "136") +
                                   CancellationEvent(2, "110111", "155"), "1 2"},
        {"for the second of two", Processed(1) + Processed(2) + CancellationEvent(2), "2"},
        {"a rejected event", Processed(1) + CancellationEvent(1, "110111", "573"), ""},
        {"a correction letter", Processed(1) + CancellationEvent(1, "110110", "135"), ""},
        {"another key", Processed(1) + CancellationEvent(7), ""},
        {"inside the NF-e's additional data", inAdditionalData, ""},
        {"inside the NF-e's signature", inSignature, ""},
        {"an answer of the signature's namespace", signatureNamespace, ""},
    };
    // Each item must keep its authorisation protocol. Items that are cancelled must carry the
    // event's "C<n>" protocol and registration time, and the set of cancelled numbers must match
    // exactly.
    for (const auto& c : cases) {
        docs().Clear();
        ASSERT_TRUE(docs().LoadDocumentsFromText(c.text)) << c.name;
        std::string cancelled;
        for (int i = 0; i < docs().Count(); ++i) {
            const TNFe& d = docs().ItemAt(i).Document();
            EXPECT_EQ(d.procNFe.nProt, "P" + std::to_string(d.Ide.nNF)) << c.name;  // the authorisation stays
            if (!d.Cancelamento.Registrado()) continue;
            cancelled += (cancelled.empty() ? "" : " ") + std::to_string(d.Ide.nNF);
            EXPECT_EQ(d.Cancelamento.nProt, "C" + std::to_string(d.Ide.nNF)) << c.name;
            // The registration time is compared with the same wall-clock time the text holds. The
            // "-03:00" offset in dhRegEvento therefore does not shift the value that is read.
            EXPECT_DOUBLE_EQ(d.Cancelamento.dhRegEvento, rtl::EncodeDateTime(2018, 8, 16, 14, 2, 15, 0)) << c.name;
        }
        EXPECT_EQ(cancelled, c.cancelled) << c.name;
        // Events never become items. Only the cases that hold a second "<nfeProc" after the start
        // have two documents. Every other case, including those that nest the event inside the
        // document, has one.
        EXPECT_EQ(docs().Count(), std::string(c.text).find("<nfeProc", 1) == std::string::npos ? 1 : 2) << c.name;
    }
}

// A file's text is cut into its documents, each piece ending with its
// closing tag (its wrapper's, when processed).
TEST(NFeDocumentPiecesTest, PiecesEndWithTheirClosingTag) {
    // The pieces come from the lower-level reader with the NFe tag set. Each piece is a [begin,
    // end) byte range into file.text->bytes, and the test checks what those ranges cover.
    const std::string a = Bare(1), b = Bare(2), p = Processed(3);
    const std::string text = "  <lote>" + a + b + " \r\n\t" + p + "\r\n</lote>  ";
    const auto file = framework::ReadFileDocuments(std::string_view(text), NFeDocumentKind::kTexts.tags);
    // file.text holds canonical bytes, so each piece is compared with the canonical form of its
    // source document. Canonical form drops the leading blanks and the blanks between documents.
    const auto canonical = [](const std::string& xml) { return framework::CanonicalXmlOfBytes(xml).text; };
    ASSERT_EQ(file.pieces.size(), 3u);
    const auto piece = [&](std::size_t i) {
        return std::string(file.text->bytes.substr(file.pieces[i].begin, file.pieces[i].end - file.pieces[i].begin));
    };
    EXPECT_EQ(piece(0), "<lote>" + canonical(a));  // text before the first document stays
    EXPECT_EQ(piece(1), canonical(b));             // starts with the "<" of the second document
    EXPECT_EQ(piece(2), canonical(p));             // "</lote>" is dropped
}

// The result reflects the whole collection, not just this load. Text with no document still
// returns true while an earlier item remains, and false once the collection is empty.
TEST_F(NotasFiscaisTest, ResultCountsItemsLoadedBefore) {
    ASSERT_TRUE(docs().LoadDocumentsFromText(Bare(1)));
    EXPECT_TRUE(docs().LoadDocumentsFromText("<lote>no documents here</lote>"));
    EXPECT_EQ(docs().Count(), 1);
    docs().Clear();
    EXPECT_FALSE(docs().LoadDocumentsFromText("<lote>no documents here</lote>"));
    // ItemAt outside the item count throws, rather than returning an empty item.
    EXPECT_THROW(docs().ItemAt(0), rtl::EListError);
}

TEST_F(NotasFiscaisTest, ReaderFailureKeepsTheItemsReadSoFar) {
    vxtest::TempDir temp;
    // The second document's Id holds only the "NFe" prefix with no key digits. The reader fails on
    // it with the message checked below.
    const std::string broken =
        "<NFe><infNFe Id=\"NFe\" versao=\"3.10\"><ide><nNF>2</nNF></ide></infNFe></NFe>";
    rtl::WriteFileBytes(temp.Path() + "three.xml", Bare(1) + broken + Bare(3));
    try {
        docs().LoadDocumentsFromFile(temp.Path() + "three.xml");
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Não encontrei o atributo: Id");
    }
    // The load stops at the failing document, leaving the items added so far. FileName stays empty
    // on both, so the path is assigned only after a file load finishes.
    ASSERT_EQ(docs().Count(), 2);  // the first and the one that failed; the third is not read
    EXPECT_EQ(docs().ItemAt(0).Document().Ide.nNF, 1);
    EXPECT_EQ(docs().ItemAt(0).FileName, "");
    EXPECT_EQ(docs().ItemAt(1).FileName, "");
}

// An item loaded from text keeps an empty FileName. Later loads from a file set the path only on
// the items that the file added.
TEST_F(NotasFiscaisTest, FileNameOnlyForFileLoads) {
    vxtest::TempDir temp;
    const std::string path = temp.Path() + "two.xml";
    rtl::WriteFileBytes(path, Bare(1) + Processed(2));
    ASSERT_TRUE(docs().LoadDocumentsFromText(Bare(9)));
    ASSERT_TRUE(docs().LoadDocumentsFromFile(path));
    ASSERT_EQ(docs().Count(), 3);
    EXPECT_EQ(docs().ItemAt(0).FileName, "");
    EXPECT_EQ(docs().ItemAt(1).FileName, path);
    EXPECT_EQ(docs().ItemAt(2).FileName, path);
}

// Each document of a file keeps its own bytes as UTF-8 with one declaration
// (a file's only UTF-8 document is made of the file's bytes in place):
// whatever declaration, byte-order mark or blanks the file has, whatever
// stands around the document.
TEST_F(NotasFiscaisTest, EachDocumentOfAFileKeepsItsOwnBytes) {
    // Each case lists the exact SourceXml expected for each document in order. Blanks, comments,
    // marks and declarations outside the expected strings must be dropped or replaced.
    const std::string decl = kUtf8Declaration;
    const std::string wide = "A\xC3\xA7\xC3\xA3o";  // "Ação" as UTF-8
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> sources;
    } cases[] = {
        {"a declaration as long as ours", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + Processed(1) + "\n",
         {decl + "\n" + Processed(1)}},
        {"a byte-order mark, blanks and a longer declaration",
         "\xEF\xBB\xBF \r\n<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>" + Bare(1, wide) + " \r\n",
         {decl + Bare(1, wide)}},
        {"a shorter declaration", "<?xml version=\"1.0\"?>" + Bare(1, wide), {decl + Bare(1, wide)}},
        {"no declaration", Bare(1, wide), {decl + Bare(1, wide)}},
        {"what stands before and after the document",
         "<!-- antes -->\n" + Bare(1) + "<!-- depois -->\n", {decl + "<!-- antes -->\n" + Bare(1)}},
        {"Windows-1252 bytes", Bare(1, "A\xE7\xE3o"), {decl + Bare(1, wide)}},
        {"two documents", decl + Bare(1, wide) + "\r\n" + Processed(2) + "\r\n",
         {decl + Bare(1, wide), decl + Processed(2)}},
    };
    vxtest::TempDir temp;
    for (const auto& c : cases) {
        docs().Clear();
        rtl::WriteFileBytes(temp.Path() + "f.xml", c.file);
        ASSERT_TRUE(docs().LoadDocumentsFromFile(temp.Path() + "f.xml")) << c.name;
        ASSERT_EQ(docs().Count(), static_cast<int>(c.sources.size())) << c.name;
        for (std::size_t i = 0; i < c.sources.size(); ++i)
            EXPECT_EQ(docs().ItemAt(static_cast<int>(i)).SourceXml, c.sources[i]) << c.name << " " << i;
        EXPECT_EQ(docs().ItemAt(0).Document().Ide.nNF, 1) << c.name;
    }
    // An empty file is damaged XML, not an empty load, and the cleared collection stays empty.
    rtl::WriteFileBytes(temp.Path() + "f.xml", "");
    docs().Clear();
    EXPECT_THROW(docs().LoadDocumentsFromFile(temp.Path() + "f.xml"), framework::EDamagedXml);
    EXPECT_EQ(docs().Count(), 0);
}

// The open error comes before any cutting, so the item loaded earlier is neither removed nor
// joined by anything new.
TEST_F(NotasFiscaisTest, UnreadableFileLeavesTheCollectionAlone) {
    ASSERT_TRUE(docs().LoadDocumentsFromText(Bare(1)));
    EXPECT_THROW(docs().LoadDocumentsFromFile("/nonexistent/file.xml"), rtl::EFOpenError);
    EXPECT_EQ(docs().Count(), 1);
}

TEST_F(NotasFiscaisTest, LaterDocumentRepeatingTheUtf8DeclarationLoadsLikeTheOthers) {
    // "Ação" and "Ã©" as UTF-8 bytes. Decoded once, "Ã©" is the Windows-1252
    // bytes C3 A9, which are UTF-8 again: a second decoding would make "é".
    const std::string file = std::string(kUtf8Declaration) + Bare(1, "A\xC3\xA7\xC3\xA3o") + "\r\n" +
                             kUtf8Declaration + "\r\n" + Bare(2, "\xC3\x83\xC2\xA9");
    ASSERT_TRUE(docs().LoadDocumentsFromText(file));
    ASSERT_EQ(docs().Count(), 2);
    EXPECT_EQ(docs().ItemAt(0).Document().Emit.xNome, "Ação");
    EXPECT_EQ(docs().ItemAt(1).Document().Emit.xNome, "\xC3\xA9");
    // Each document keeps its text as UTF-8 with exactly one declaration.
    const std::string& source = docs().ItemAt(1).SourceXml;
    // The declaration appears only at position 0. The repeated declaration before the second
    // document is not kept, and its bytes are stored unchanged.
    EXPECT_EQ(source.find(kUtf8Declaration), 0u);
    EXPECT_EQ(source.find("<?xml", 1), std::string::npos);
    EXPECT_NE(source.find("\xC3\x83\xC2\xA9"), std::string::npos);
}

// The first declaration lacks its closing "?". That makes the whole text damaged, and even the
// first document, which is well formed by itself, is not kept.
TEST_F(NotasFiscaisTest, ADeclarationWithoutItsQuestionMarkIsADamagedFile) {
    const std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\">" + Bare(1, "A\xC3\xA7\xC3\xA3o") +
                             "\r\n" + kUtf8Declaration + Bare(2, "N\xC3\xA3o");
    EXPECT_THROW(docs().LoadDocumentsFromText(file), framework::EDamagedXml);
    EXPECT_EQ(docs().Count(), 0);
}

TEST_F(NotasFiscaisTest, LaterUtf8DocumentInATextKeptAsItStandsIsDecodedOnItsOwn) {
    // The file as a whole is not taken from UTF-8 (it declares another
    // encoding, or its first document holds Windows-1252 bytes); its second
    // document declares UTF-8 and holds "Não" as UTF-8.
    const std::string second = std::string(kUtf8Declaration) + Bare(2, "N\xC3\xA3o");
    const struct {
        const char* name;
        std::string file;
        const char* firstIssuer;
    } cases[] = {
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Bare(1, "Acao") + "\r\n" + second, "Acao"},
        {"Windows-1252 bytes first", Bare(1, "A\xE7\xE3o") + "\r\n" + second, "Ação"},
    };
    // In both cases the first issuer is read under the file's own encoding. The second document's
    // UTF-8 bytes must still read as "Não", so they are decoded apart from the rest of the file.
    for (const auto& c : cases) {
        docs().Clear();
        ASSERT_TRUE(docs().LoadDocumentsFromText(c.file)) << c.name;
        ASSERT_EQ(docs().Count(), 2) << c.name;
        EXPECT_EQ(docs().ItemAt(0).Document().Emit.xNome, c.firstIssuer) << c.name;
        EXPECT_EQ(docs().ItemAt(1).Document().Emit.xNome, "Não") << c.name;
    }
}

// The byte E3 before "o" is not valid UTF-8, so the reader falls back to Windows-1252 despite the
// declaration, and the name reads as "Não".
TEST_F(NotasFiscaisTest, Utf8DeclarationOverWindows1252BytesReadsAsWindows1252) {
    // "Não" as the Windows-1252 byte E3, under a declaration that claims UTF-8.
    const std::string file = std::string(kUtf8Declaration) + Bare(1, "N\xE3o");
    ASSERT_TRUE(docs().LoadDocumentsFromText(file));
    ASSERT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().ItemAt(0).Document().Emit.xNome, "Não");
}

TEST_F(NotasFiscaisTest, EntitiesAreDecodedAndSignedTextIsKept) {
    // Entities in values are decoded once: "&amp;" reads as "&". A document with no Signature
    // element has an empty SignedXml.
    const std::string signedDoc = Bare(1, "A &amp; B");
    ASSERT_TRUE(docs().LoadDocumentsFromText(signedDoc));
    EXPECT_EQ(docs().ItemAt(0).Document().Emit.xNome, "A & B");
    EXPECT_EQ(docs().ItemAt(0).SignedXml(), "");
    // KeyDigits is the Id without its "NFe" prefix. The default file name is those digits plus
    // "-nfe.xml".
    EXPECT_EQ(docs().ItemAt(0).KeyDigits(), Key(1));
    EXPECT_EQ(docs().ItemAt(0).DefaultDocumentFileName(), Key(1) + "-nfe.xml");

    std::string withSignature = Bare(2);
    // The insert goes six characters before the end, just before "</NFe>", so the Signature
    // becomes the last child of NFe. SignedXml then returns the whole stored source.
    withSignature.insert(withSignature.size() - 6, "<Signature><SignatureValue>x</SignatureValue></Signature>");
    ASSERT_TRUE(docs().LoadDocumentsFromText(withSignature));
    EXPECT_EQ(docs().ItemAt(1).SignedXml(), docs().ItemAt(1).SourceXml);
}

TEST_F(NotasFiscaisTest, ItemsArePresetFromTheConfiguration) {
    component.Configuracoes().Geral().SetModeloDF(TzorModeloDF::moNFCe);
    component.Configuracoes().Geral().SetFormaEmissao(framework::TzorTipoEmissao::teContingencia);
    component.Configuracoes().WebServices().SetAmbiente(framework::TzorTipoAmbiente::taProducao);
    // AddItem presets the new document from the configuration: the model, emission form and
    // environment set above, plus fixed defaults for the process, address and country.
    const TNFe& d = docs().AddItem().Document();
    EXPECT_EQ(d.Ide.modelo, 65);
    EXPECT_DOUBLE_EQ(d.infNFe.GetVersao(), 3.1);
    EXPECT_EQ(d.Ide.tpNF, TzorTipoNFe::tnSaida);
    EXPECT_EQ(d.Ide.verProc, "OrqaNFe");
    EXPECT_EQ(d.Ide.tpAmb, framework::TzorTipoAmbiente::taProducao);
    EXPECT_EQ(d.Ide.tpEmis, framework::TzorTipoEmissao::teContingencia);
    EXPECT_EQ(d.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(d.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(d.Dest.EnderDest.xPais, "BRASIL");
    // The preset item has no key yet, so it cannot name its default file and throws instead.
    EXPECT_THROW(docs().ItemAt(0).DefaultDocumentFileName(), EOrqaNFeException);
}

TEST(NotasFiscaisOwnerTest, CollectionNeedsItsComponent) {
    try {
        // The collection's constructor checks its owner's type. A null owner fails with the
        // message below.
        TNotasFiscais docs(nullptr);
        FAIL() << "no exception";
    } catch (const EOrqaNFeException& e) {
        EXPECT_EQ(e.Message(), "AOwner deve ser do tipo TOrqaNFe");
    }
}

TEST(NotasFiscaisSamplesTest, EverySampleLoads) {
    VX_SKIP_WITHOUT_SHARED();
    // For every NF-e and NFC-e sample file, a fresh component must load without throwing and
    // return true. Each item must take the file's path, a 44-digit key and the model number that
    // matches the sample kind.
    for (const char* kind : {"nfe", "nfce"}) {
        const auto files = vxtest::SampleFiles(kind);
        ASSERT_FALSE(files.empty()) << kind;
        for (const std::string& path : files) {
            TOrqaNFe component;
            bool loaded = false;
            EXPECT_NO_THROW(loaded = component.Documents().LoadDocumentsFromFile(path)) << path;
            ASSERT_TRUE(loaded) << path;
            for (int i = 0; i < component.Documents().Count(); ++i) {
                const NotaFiscal& item = component.Documents().ItemAt(i);
                EXPECT_EQ(item.FileName, path);
                EXPECT_EQ(item.KeyDigits().size(), 44u) << path;
                EXPECT_EQ(item.Document().Ide.modelo, std::string(kind) == "nfe" ? 55 : 65) << path;
            }
        }
    }
}

// What the reader reads is what the document says: escaped text, CDATA
// sections and comments stay text, and nothing outside the document's own
// element is read into it. A value is read as the XML holds it, decoded
// once: the text of an entity ("&amp;lt;") reads as that text ("&lt;").
TEST(NotasFiscaisDocumentTextTest, OnlyTheDocumentsOwnMarkupIsRead) {
    // In the document built below, inNFe lands inside NFe after infNFe, and afterNFe lands between
    // NFe and protNFe. The expected values must ignore both places.
    const std::string key = "35150812345678000190550010000000011000000010";
    // infNFe holding ide (natOp, nNF), emit, one payment and infAdic; the
    // pieces are put in the places named.
    const auto document = [&](const std::string& natOp, const std::string& xNome, const std::string& infCpl,
                              const std::string& inNFe, const std::string& afterNFe) {
        return "<nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe" + key +
               "\" versao=\"4.00\"><ide><cUF>35</cUF><natOp>" + natOp +
               "</natOp><mod>55</mod><nNF>1</nNF></ide><emit><xNome>" + xNome +
               "</xNome></emit><total><ICMSTot><vNF>5.00</vNF></ICMSTot></total>"
               "<pag><detPag><tPag>01</tPag><vPag>5.00</vPag></detPag></pag><infAdic><infCpl>" + infCpl +
               "</infCpl></infAdic></infNFe>" + inNFe + "</NFe>" + afterNFe +
               "<protNFe><infProt><chNFe>" + key + "</chNFe><nProt>1</nProt><cStat>100</cStat></infProt></protNFe>"
               "</nfeProc>";
    };
    const struct {
        const char* name;
        std::string text;
        std::string natOp, xNome, infCpl, qrCode;
    } cases[] = {
        {"escaped markup in a value",
         document("Venda &lt;nNF&gt;999&lt;/nNF&gt;", "A &lt;det nItem=\"1\"&gt;&lt;/det&gt;", "x &amp;lt;pag&amp;gt;",
                  "", ""),
         "Venda <nNF>999</nNF>", "A <det nItem=\"1\"></det>", "x &lt;pag&gt;", ""},
        {"CDATA sections",
         document("<![CDATA[Venda <nNF>999</nNF> & cia]]>", "A<![CDATA[ <det nItem=\"1\"> ]]>B",
                  "<![CDATA[<pag><detPag><vPag>9.00</vPag></detPag></pag> &lt;]]>",
                  "<infNFeSupl><qrCode><![CDATA[http://q/?p=1|2<pag><vPag>9.00</vPag></pag>]]></qrCode>"
                  "</infNFeSupl>",
                  ""),
         "Venda <nNF>999</nNF> & cia", "A <det nItem=\"1\"> B", "<pag><detPag><vPag>9.00</vPag></detPag></pag> &lt;",
         "http://q/?p=1|2<pag><vPag>9.00</vPag></pag>"},
        {"comments", document("Venda<!-- <nNF>999</nNF> -->", "A<!--<det nItem=\"1\"></det>-->", "<!--<pag/>-->x", "", ""),
         "Venda", "A", "x", ""},
        {"groups outside the document's element",
         document("Venda", "A", "x", "<pag><detPag><vPag>9.00</vPag></detPag></pag><det nItem=\"1\"></det>",
                  "<pag><detPag><vPag>9.00</vPag></detPag></pag><ide><nNF>999</nNF></ide>"),
         "Venda", "A", "x", ""},
    };
    // For each case the document's own values must be read exactly: nNF 1, no items, one payment
    // of 5.00 and protocol "1". Markup hidden in escaped text, CDATA, comments or foreign places
    // must add no nNF, det or pag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrqaNFe component;
        ASSERT_TRUE(component.Documents().LoadDocumentsFromText(c.text));
        ASSERT_EQ(component.Documents().Count(), 1);
        const TNFe& nfe = component.Documents().ItemAt(0).Document();
        EXPECT_EQ(nfe.Ide.nNF, 1);
        EXPECT_EQ(nfe.Ide.natOp, c.natOp);
        EXPECT_EQ(nfe.Emit.xNome, c.xNome);
        EXPECT_EQ(nfe.InfAdic.infCpl, c.infCpl);
        EXPECT_EQ(nfe.infNFeSupl.qrCode, c.qrCode);
        EXPECT_EQ(nfe.Det.Count(), 0);
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag[0].vPag, rtl::Currency(5));
        EXPECT_EQ(nfe.procNFe.nProt, "1");
    }
}

// A date and time before 1899-12-30 reads the same on every read.
TEST(NotasFiscaisDocumentTextTest, DatesBefore1900ReadTheSameEveryTime) {
    const std::string text =
        "<NFe><infNFe Id=\"NFe35150812345678000190550010000000011000000010\" versao=\"4.00\"><ide><mod>55</mod>"
        "<nNF>1</nNF><dhEmi>1899-12-28T12:00:00-03:00</dhEmi></ide></infNFe></NFe>";
    // Two components are used so that the second read starts from the written text alone and
    // shares nothing with the first.
    TOrqaNFe first, second;
    ASSERT_TRUE(first.Documents().LoadDocumentsFromText(text));
    int y, m, d, h, n, s, ms;
    rtl::DecodeDateTime(first.Documents().ItemAt(0).Document().Ide.dEmi, y, m, d, h, n, s, ms);
    EXPECT_EQ((std::array{y, m, d, h, n}), (std::array{1899, 12, 28, 12, 0}));
    // The value read is written back with the same wall-clock date and time. Loading that output
    // again must give the identical TDateTime value.
    const std::string written = first.Documents().ItemAt(0).BuildDocumentXml();
    EXPECT_NE(written.find("<dhEmi>1899-12-28T12:00:00"), std::string::npos) << written;
    ASSERT_TRUE(second.Documents().LoadDocumentsFromText(written));
    EXPECT_EQ(second.Documents().ItemAt(0).Document().Ide.dEmi, first.Documents().ItemAt(0).Document().Ide.dEmi);
}

TEST(NotasFiscaisSamplesTest, TransportDocumentsLoadNothing) {
    VX_SKIP_WITHOUT_SHARED();
    // Transport document samples hold none of the NFe tags. Each load returns false and adds no
    // item.
    for (const std::string& path : vxtest::SampleFiles("cte")) {
        TOrqaNFe component;
        EXPECT_FALSE(component.Documents().LoadDocumentsFromFile(path)) << path;
        EXPECT_EQ(component.Documents().Count(), 0) << path;
    }
}

}  // namespace
}  // namespace nfe
