// The readers see what an XML parser sees: a real authorised NF-e written
// another way that XML allows (blanks in tags, processing instructions,
// comments, character references, attributes in another spelling or
// order, namespace prefixes) loads into the same document as the file
// itself, and nothing but markup becomes markup. One test per kind of
// spelling, each a table of edits of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/xml/XmlText.h"
#include "fuzz/StructuralMutator.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Cp1252.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace {

using vxtest::Edited;
using vxtest::Spelling;

// Every test starts from these bytes as stored, so the edits below apply to the exact text of the
// authorised file, and the UTF-16 and Windows-1252 tests convert from them.
std::string Fixture() {
    return rtl::ReadFileBytes(vxtest::FixturesDir() +
                              "/nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
}

// What the collection read: the documents with their key, number, series,
// issuer, items, total and protocol.
std::string Read(const std::string& text) {
    // ReadDocuments runs the lambda on each loaded document and joins the results under a count
    // line; as the tests below expect, a good load starts with "documents N", and a failed one
    // starts with "failed: ..." and ends with "documents 0".
    return vxtest::ReadDocuments<nfe::TOrqaNFe>(text, [](const nfe::TNFe& nfe) {
        // The date goes through a full date-time format and the total through its float value, so
        // a reference or blank that changed one digit of either shows as a different line.
        std::string read = "Id " + nfe.infNFe.ID + ", nNF " + std::to_string(nfe.Ide.nNF) + ", serie " +
                           std::to_string(nfe.Ide.serie) + ", dhEmi " +
                           rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", nfe.Ide.dEmi) + ", issuer " + nfe.Emit.xNome +
                           ", items " + std::to_string(nfe.Det.Count()) + ", vNF " +
                           rtl::FloatToStr(nfe.Total.ICMSTot.vNF.ToDouble()) + ", protocol " + nfe.procNFe.nProt +
                           " " + std::to_string(nfe.procNFe.cStat);
        // Guarded because a document whose items were lost has no Det[0]; with the count already
        // in the line, such a reading still differs from the file's.
        if (nfe.Det.Count() > 0) read += ", first item " + nfe.Det[0].Prod.xProd;
        return read;
    });
}

// Each spelling reads as the file itself.
void ExpectReadsAsTheFile(const std::vector<Spelling>& spellings) {
    // The expected reading comes from the unedited file through the same reader, so each test
    // states only that the spelling changes nothing.
    const std::string file = Fixture();
    const std::string expected = Read(file);
    // These two pins stop a reader that drops the number or the protocol from passing every
    // spelling merely by reading both sides equally wrong; 100 is the authorised status that the
    // denied test later changes to 110.
    ASSERT_NE(expected.find("nNF 47612"), std::string::npos) << expected;
    ASSERT_NE(expected.find("protocol 135180553190074 100"), std::string::npos) << expected;
    // Each Spelling holds a name and its edits, each edit a text of the file and what takes its
    // place; SCOPED_TRACE puts the name on any failure inside the loop.
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Read(Edited(file, s.edits)), expected);
    }
}

// XML allows blanks, tabs, CR and LF between a tag's name and its attributes, between attributes,
// and before > or />; the last case also adds elements the reading does not name, which must leave
// it unchanged.
TEST(XmlSpelling, BlanksInsideTags) {
    ExpectReadsAsTheFile({
        {"a line break before the document's namespace",
         {{"<NFe xmlns", "<NFe\n    xmlns"}}},
        {"a line break before the item's number", {{"<det nItem=", "<det\r\n nItem="}}},
        {"a line break and a tab between infNFe's attributes",
         {{"<infNFe versao=\"4.00\" Id=", "<infNFe\nversao=\"4.00\"\tId="}}},
        {"blanks before > in a field's tags", {{"<nNF>47612</nNF>", "<nNF >47612</nNF\t>"}}},
        {"a line break in the issuer's end tag", {{"</xNome>", "</xNome\n>"}}},
        {"a line break before the protocol's namespace", {{"<protNFe xmlns", "<protNFe\r\n  xmlns"}}},
        {"blanks before />", {{"<infAdic>", "<infAdic><obsCont xCampo=\"x\" ><xTexto>y</xTexto></obsCont ><a \t/>"}}},
    });
}

// A processing instruction's data runs to the first ?> and may hold anything that looks like
// markup. The tags inside must not give nNF 987654321 or add the FAKE document. They also must not
// close infNFe early, which would lose the totals.
TEST(XmlSpelling, ProcessingInstructionsAreNoContent) {
    ExpectReadsAsTheFile({
        {"a number in the document before infNFe",
         {{"<infNFe ", "<?x <nNF>987654321</nNF>?><infNFe "}}},
        {"a number inside ide", {{"<cUF>", "<?x <nNF>987654321</nNF>?><cUF>"}}},
        {"a whole invented document in the wrapper",
         {{"<NFe xmlns", "<?x <NFe><infNFe Id=\"NFe11111111111111111111111111111111111111111111\" versao=\"4.00\">"
                         "<emit><xNome>FAKE</xNome></emit></infNFe></NFe>?><NFe xmlns"}}},
        {"the end of infNFe before the totals", {{"<total>", "<?x </infNFe>?><total>"}}},
        {"a declaration and instructions between the groups",
         {{"<emit>", "<?xml-stylesheet href=\"a.xsl\"?><?pi?><emit>"}}},
    });
}

// Text on both sides of a comment joins into one value, so "Alimentos<!-- x --> Ltda." still reads
// as the issuer's name; the blank standing alone between an empty CDATA section and a comment must
// be kept, not dropped as indentation.
TEST(XmlSpelling, CommentsAreNoContent) {
    ExpectReadsAsTheFile({
        {"the document's end tag in the wrapper", {{"<NFe xmlns", "<!-- </NFe> --><NFe xmlns"}}},
        {"the wrapper's end tag in the wrapper", {{"<protNFe", "<!-- </nfeProc> --><protNFe"}}},
        {"a number inside ide", {{"<cUF>", "<!--<nNF>1</nNF>--><cUF>"}}},
        {"a comment inside a value", {{"Alimentos Ltda.", "Alimentos<!-- x --> Ltda."}}},
        {"a blank alone between a CDATA section and a comment",
         {{"Alimentos Ltda.", "Alimentos<![CDATA[]]> <!-- x -->Ltda."}}},
        {"an item and a protocol in comments",
         {{"<total>", "<!-- <det nItem=\"2\"><prod><xProd>X</xProd></prod></det> --><total>"},
          {"</nfeProc>", "<!--<protNFe><infProt><nProt>1</nProt></infProt></protNFe>--></nfeProc>"}}},
    });
}

// References are decoded in text and attribute values alike: &#52;76&#x31;2 is 4, 76, 1 and 2 in
// decimal and hex references, so it reads as 47612; a CDATA section is plain text, so a name split
// across one is unchanged.
TEST(XmlSpelling, CharacterReferencesInEveryKindOfValue) {
    ExpectReadsAsTheFile({
        {"a number", {{"<nNF>47612</nNF>", "<nNF>&#52;76&#x31;2</nNF>"}}},
        {"a small number", {{"<serie>1</serie>", "<serie>&#49;</serie>"}}},
        {"an amount", {{"<vNF>9.06</vNF>", "<vNF>9&#46;0&#54;</vNF>"}}},
        {"a date and time", {{"<dhEmi>2018-08-16T11:55:31", "<dhEmi>&#50;018-08-16T11&#x3A;55:31"}}},
        {"a text", {{"Alimentos Ltda.", "Alimentos Ltda&#x2E;"}}},
        {"a CDATA section", {{"Alimentos Ltda.", "<![CDATA[Alimentos]]> Ltda."}}},
        {"an attribute", {{"versao=\"4.00\" Id=\"NFe3518", "versao=\"&#52;.00\" Id=\"&#78;Fe3518"}}},
        {"the protocol's status", {{"<cStat>100</cStat>", "<cStat>&#x31;00</cStat>"}}},
    });
}

// An attribute is matched by its whole name, not by a suffix (xId is not Id) nor by a text search
// of the tag: a > or a nItem='2' /> inside a quoted value belongs to that value, and either quote
// may delimit it.
TEST(XmlSpelling, AttributesByTheirWholeName) {
    ExpectReadsAsTheFile({
        {"a longer name ending in Id before the Id",
         {{"<infNFe versao=\"4.00\" Id=", "<infNFe xId=\"NFe11111111111111111111111111111111111111111111\" "
                                          "versao=\"4.00\" Id="}}},
        {"blanks around =", {{"versao=\"4.00\" Id=\"", "versao = \"4.00\" Id =\n\""}}},
        {"single quotes", {{"versao=\"4.00\" Id=\"NFe35180834128745000152550010000476121675985748\"",
                            "versao='4.00' Id='NFe35180834128745000152550010000476121675985748'"}}},
        {"> inside values", {{"<infNFe versao=", "<infNFe a=\"x>y\" b='>' versao="}}},
        {"the item number in single quotes", {{"<det nItem=\"1\">", "<det nItem='1'>"}}},
        {"attributes before the item number",
         {{"<det nItem=\"1\">", "<det note=\"nItem='2' /> >\" xnItem=\"3\" nItem=\"1\">"}}},
        // Only an attribute without a prefix is the one the document names.
        {"a prefixed Id of the NF-e's namespace before the Id",
         {{"<infNFe versao=\"4.00\" Id=", "<infNFe xmlns:q=\"http://www.portalfiscal.inf.br/nfe\" "
                                          "q:Id=\"NFe11111111111111111111111111111111111111111111\" versao=\"4.00\" Id="}}},
        {"a prefixed version before the version",
         {{"<infNFe versao=", "<infNFe xmlns:d=\"http://www.portalfiscal.inf.br/nfe\" d:versao=\"2.00\" versao="}}},
    });
}

// Elements are matched by namespace and local name, so any prefix bound to the NF-e namespace
// names the same element; a prefix bound elsewhere makes another element, whose value 1 must not
// replace 47612.
TEST(XmlSpelling, PrefixesBoundToTheDocumentsNamespace) {
    ExpectReadsAsTheFile({
        {"a field", {{"<nNF>47612</nNF>", "<p:nNF xmlns:p=\"http://www.portalfiscal.inf.br/nfe\">47612</p:nNF>"}}},
        {"the document and its wrapper",
         {{"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "<n:nfeProc xmlns:n=\"http://www.portalfiscal.inf.br/nfe\""},
          // Its elements stay in its namespace by the default one.
          {"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
           "<n:NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"},
          {"</NFe>", "</n:NFe>"},
          {"</nfeProc>", "</n:nfeProc>"}}},
        {"a prefix bound elsewhere is another element",
         {{"<nNF>47612</nNF>", "<q:nNF xmlns:q=\"urn:outro\">1</q:nNF><nNF>47612</nNF>"}}},
    });
}

// The file in UTF-16, either byte order, with its byte-order mark and a
// declaration that says so (as the spellings targets' mutator writes it).
std::string Utf16(const std::string& utf8, bool little) {
    // WithDeclaredEncoding rewrites the declaration to name UTF-16 before the conversion; the
    // byte-order flag is handed to the converter inverted, as !little.
    const std::optional<std::string> bytes = vxfuzz::Utf8ToUtf16(vxfuzz::WithDeclaredEncoding(utf8, "UTF-16"), !little);
    // A failed conversion fails the test here and yields an empty text, so the comparisons after
    // it fail rather than read a missing value.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::string());
}

// A fake NF-e (another issuer, number and total) inside markup that is not
// the document: it never reads as the document.
const std::string kFakeInfNFe =
    "<infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000999991000999999\"><ide><nNF>99999</nNF></ide>"
    "<emit><xNome>FALSO</xNome></emit><total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe>";

// The end of an internal subset is found by parsing it, not at the first ]>: a ]> inside a
// comment, an instruction or an entity's literal must not end it, or the fake NF-e after it would
// be read. An internal entity expands to its text, while the external one adds nothing, so
// "Alimentos &e;Ltda." still reads as the name.
TEST(XmlSpelling, TheDocumentTypeIsNotTheDocument) {
    ExpectReadsAsTheFile({
        {"]> inside a comment of the internal subset, a whole NF-e after it",
         {{"<nfeProc", "<!DOCTYPE nfeProc [<!-- ]><NFe>" + kFakeInfNFe + "</NFe> -->]>\n<nfeProc"}}},
        {"]> inside an instruction and a literal of the subset",
         {{"<nfeProc", "<!DOCTYPE nfeProc [<?p ]>" + kFakeInfNFe + "?><!ENTITY x ']>" + kFakeInfNFe +
                           "'>]>\n<nfeProc"}}},
        {"a bad date inside a comment of the subset",
         {{"<nfeProc", "<!DOCTYPE nfeProc [<!-- <dhEmi>2018-99-99</dhEmi> -->]><nfeProc"}}},
        {"the issuer's name from an entity of the subset",
         {{"<nfeProc", "<!DOCTYPE nfeProc [<!ENTITY nome \"Alimentos Ltda.\">]><nfeProc"},
          {"Alimentos Ltda.", "&nome;"}}},
        {"an external subset and entity, never read",
         {{"<nfeProc", "<!DOCTYPE nfeProc SYSTEM \"/etc/passwd\" [<!ENTITY e SYSTEM \"/etc/hostname\">]><nfeProc"},
          {"Alimentos Ltda.", "Alimentos &e;Ltda."}}},
    });
}

// A fake with the NF-e's own local names in another namespace, by a default xmlns or by a prefix,
// is skipped; the fifth case is in the NF-e namespace yet nested under a foreign wrapper, so its
// place in the tree counts as well as its namespace.
TEST(XmlSpelling, ElementsOfAnotherNamespaceAreNotTheDocuments) {
    ExpectReadsAsTheFile({
        {"a fake infNFe in a wrapper of another namespace before the real one",
         {{"<infNFe ", "<ext xmlns=\"urn:outro\">" + kFakeInfNFe + "</ext><infNFe "}}},
        {"a fake infNFe of another namespace by prefix",
         {{"<infNFe ", "<o:infNFe xmlns:o=\"urn:outro\" versao=\"4.00\" Id=\"NFe1\"><o:ide><o:nNF>9</o:nNF></o:ide>"
                       "</o:infNFe><infNFe "}}},
        {"a number of another namespace before the real one",
         {{"<nNF>47612</nNF>", "<nNF xmlns=\"urn:outro\">999</nNF><nNF>47612</nNF>"}}},
        {"a number of ours inside a wrapper of another namespace",
         {{"<nNF>47612</nNF>", "<o:ext xmlns:o=\"urn:outro\"><nNF>999</nNF></o:ext><nNF>47612</nNF>"}}},
        {"an infNFe of ours inside a wrapper of another namespace",
         {{"<infNFe ", "<ext xmlns=\"urn:outro\"><n:x xmlns:n=\"http://www.portalfiscal.inf.br/nfe\">" +
                       Edited(kFakeInfNFe, {{"<infNFe ", "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "}}) +
                       "</n:x></ext><infNFe "}}},
        {"a whole NF-e of another namespace before the real one",
         {{"<NFe xmlns", "<NFe xmlns=\"urn:outro\">" + kFakeInfNFe + "</NFe><NFe xmlns"}}},
    });
}

// Inside an NF-e only the NF-e's namespace is the document's, and the
// signature's only for the signature itself: another of our namespaces, or
// none, is another element.
TEST(XmlSpelling, AnotherOfOurNamespacesIsNotTheNFes) {
    // It has the file's key but another protocol number and status 110; if the reader took it, the
    // reading would show that protocol instead of 135180553190074 100.
    const std::string deniedProtocol =
        "<protNFe xmlns=\"http://www.w3.org/2000/09/xmldsig#\" versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
        "<chNFe>35180834128745000152550010000476121675985748</chNFe><nProt>999999999999999</nProt>"
        "<cStat>110</cStat></infProt></protNFe>";
    // In the last case xmlns="" undeclares the default namespace, so that nNF has none and must be
    // passed over for the real one.
    ExpectReadsAsTheFile({
        {"an issuer of the CT-e's namespace before the real one",
         {{"<emit>", "<emit xmlns=\"http://www.portalfiscal.inf.br/cte\"><CNPJ>1</CNPJ><xNome>FALSO</xNome></emit><emit>"}}},
        {"an infNFe of the signature's namespace before the real one",
         {{"<infNFe ", Edited(kFakeInfNFe, {{"<infNFe ", "<infNFe xmlns=\"http://www.w3.org/2000/09/xmldsig#\" "}}) +
                           "<infNFe "}}},
        {"a denying protocol of the signature's namespace before the real one",
         {{"<protNFe", deniedProtocol + "<protNFe"}}},
        {"a number of no namespace before the real one",
         {{"<nNF>47612</nNF>", "<nNF xmlns=\"\">999</nNF><nNF>47612</nNF>"}}},
    });
}

// A field's value is its own text: an element inside it is no part of it,
// and no field of the group around it.
TEST(XmlSpelling, ElementsInsideAFieldAreNotItsValue) {
    // The issuer's name reads as "Alimentos Ltda.": the text before and after the child joins and
    // the child's FALSO is dropped. An nNF nested in nNF leaves 47612, and an xNome inside CNPJ
    // does not become the issuer's name.
    ExpectReadsAsTheFile({
        {"an element of another namespace inside the issuer's name",
         {{"Alimentos Ltda.", "Alimentos <f xmlns=\"urn:outro\">FALSO</f>Ltda."}}},
        {"an issuer's name inside the issuer's CNPJ",
         {{"<CNPJ>34128745000152</CNPJ>", "<CNPJ>34128745000152<xNome>FALSO</xNome></CNPJ>"}}},
        {"a number inside the number", {{"<nNF>47612</nNF>", "<nNF><nNF>999</nNF>47612</nNF>"}}},
        {"an item inside the first product's name",
         {{"</xProd>", "<det nItem=\"2\"><prod><xProd>FALSO</xProd></prod></det></xProd>"}}},
    });
}

// A denied NF-e (status 110) stays denied whatever a protocol of another
// namespace before its own says.
TEST(XmlSpelling, AProtocolOfAnotherNamespaceAuthorisesNothing) {
    // The fixture becomes a denied document by its status alone; the assertion checks that the
    // edit took before anything is compared with it.
    const std::string denied = Edited(Fixture(), {{"<cStat>100</cStat>", "<cStat>110</cStat>"}});
    const std::string expected = Read(denied);
    ASSERT_NE(expected.find("protocol 135180553190074 110"), std::string::npos) << expected;
    // It has the same key, another protocol number and the authorised status 100, all in
    // urn:outro. Read as the protocol, it would turn the 110 in the expected reading into 100.
    const std::string fake =
        "<protNFe xmlns=\"urn:outro\" versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
        "<chNFe>35180834128745000152550010000476121675985748</chNFe><nProt>999999999999999</nProt>"
        "<cStat>100</cStat></infProt></protNFe>";
    EXPECT_EQ(Read(Edited(denied, {{"<protNFe", fake + "<protNFe"}})), expected);
    // The same fake, without its own xmlns, sits inside an ext whose default namespace is
    // urn:outro. The protocol inherits that namespace and must be skipped in the same way.
    EXPECT_EQ(Read(Edited(denied, {{"<protNFe", "<ext xmlns=\"urn:outro\">" +
                                                    Edited(fake, {{" xmlns=\"urn:outro\"", ""}}) + "</ext><protNFe"}})),
              expected);
}

// Attributes on a field, whether xml:space, an Id or a prefixed one, leave its text as its value.
TEST(XmlSpelling, AnAttributeOnAFieldHidesNothing) {
    ExpectReadsAsTheFile({
        {"the number", {{"<nNF>47612</nNF>", "<nNF xml:space=\"preserve\">47612</nNF>"}}},
        {"the total", {{"<vNF>9.06</vNF>", "<vNF a=\"1\">9.06</vNF>"}}},
        {"the product code", {{"<cProd>1168</cProd>", "<cProd Id=\"x\">1168</cProd>"}}},
        {"the protocol number", {{"<nProt>", "<nProt xmlns:o=\"urn:o\" o:x=\"1\">"}}},
        {"the issuer's name", {{"<xNome>Alimentos Ltda.</xNome>", "<xNome lang=\"pt\">Alimentos Ltda.</xNome>"}}},
    });
}

// The documents' own bytes, each as the collection keeps it (UTF-8).
std::string Sources(const std::string& text) {
    // A fresh component on each call, so the documents listed come from this text alone.
    nfe::TOrqaNFe component;
    component.Documents().LoadDocumentsFromText(text);
    std::string sources;
    // Each document's SourceXml followed by a newline; the joined text is compared whole across
    // encodings.
    for (int i = 0; i < component.Documents().Count(); ++i) sources += component.Documents().ItemAt(i).SourceXml + "\n";
    return sources;
}

// A UTF-16 file is read as the same file in UTF-8, and each document keeps
// its own bytes in UTF-8 as that file's: the file's UTF-8 is what the
// parser reads and what the documents are cut from.
TEST(XmlSpelling, Utf16ReadsAsTheFile) {
    const std::string file = Fixture();
    // A second copy from <nfeProc on is appended after the first, giving two documents under a
    // single declaration. The UTF-16 round then also covers a text cut into several documents.
    const std::string two = file + file.substr(file.find("<nfeProc"));
    for (const std::string& utf8 : {file, two}) {
        const std::string expected = Read(utf8), sources = Sources(utf8);
        // The accented word in its UTF-8 bytes shows the sources hold non-ASCII text as UTF-8, so
        // comparing them after a UTF-16 round checks the conversion of that text.
        ASSERT_NE(sources.find("Bonifica\xC3\xA7\xC3\xA3o"), std::string::npos);
        // Both byte orders for each text; each must give the same reading and the same UTF-8
        // sources.
        for (const bool little : {true, false}) {
            SCOPED_TRACE(little ? "little-endian" : "big-endian");
            EXPECT_EQ(Read(Utf16(utf8, little)), expected);
            EXPECT_EQ(Sources(Utf16(utf8, little)), sources);
        }
    }
}

// Files joined one after another (by cat) read as each file alone: each
// with its own byte-order mark, or a Windows-1252 file before a UTF-8 one
// that declares so in another spelling.
TEST(XmlSpelling, JoinedFilesReadAsEachAlone) {
    // A shorter reading; of its four fields only natOp can carry the accented word asserted below,
    // so a wrong decoding of either file shows in it.
    const auto read = [](const std::string& text) {
        return vxtest::ReadDocuments<nfe::TOrqaNFe>(text, [](const nfe::TNFe& nfe) {
            return nfe.infNFe.ID + ", " + nfe.Ide.natOp + ", " + nfe.Emit.xNome + ", " + nfe.procNFe.nProt;
        });
    };
    // bom is the UTF-8 byte-order mark, prefixed to a file to join it after another.
    const std::string file = Fixture(), bom = "\xEF\xBB\xBF";
    // The file converted to Windows-1252, with its declaration saying so; a failed conversion
    // gives an empty text, which the assertion after it then rejects.
    const std::string ansi = Edited(rtl::Utf8ToAnsi(file).value_or(""), {{"encoding=\"utf-8\"", "encoding=\"windows-1252\""}});
    const std::string alone = read(file);
    ASSERT_EQ(read(ansi), alone);
    // The reading of the UTF-8 file holds the accented word as single Windows-1252 bytes, so both
    // files must give byte-equal readings.
    ASSERT_NE(alone.find("Bonifica\xE7\xE3o"), std::string::npos) << alone;
    // The count line is swapped and everything from the first line break is repeated. If alone is
    // "documents 1" and its lines, twice is "documents 2" and those lines two times.
    const std::string twice = "documents 2" + alone.substr(alone.find('\n')) + alone.substr(alone.find('\n'));
    // The second file of each case starts with its own mark or declaration in the middle of the
    // joined text; the last two spell that declaration with single quotes or with blanks around =.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"two UTF-8 files with their byte-order marks", bom + file + bom + file},
        {"a Windows-1252 file, then a UTF-8 one with its mark", ansi + bom + file},
        {"then one declaring encoding='UTF-8'", ansi + Edited(file, {{"encoding=\"utf-8\"", "encoding='UTF-8'"}})},
        {"then one declaring encoding = \"UTF-8\"", ansi + Edited(file, {{"encoding=\"utf-8\"", "encoding = \"UTF-8\""}})},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.text), twice) << c.name;
}

// Two documents with a comment between them read as two; a file that is
// not well formed loads no document, and says where it is damaged.
TEST(XmlSpelling, ADamagedFileLoadsNothing) {
    const std::string file = Fixture();
    const std::string body = file.substr(file.find("<nfeProc"));
    // The comment between the two documents holds </nfeProc>, which must not be taken as the first
    // wrapper's end.
    const std::string two = Read(file + "<!-- </nfeProc> -->\n" + body);
    // The first eleven characters are the count line.
    EXPECT_EQ(two.substr(0, 11), "documents 2");
    // The file's line breaks: damage past the first copy is reported on lines counted beyond them,
    // so the missing end tag expects lines + 1 and the cut second copy lines + 126.
    const std::size_t lines = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n'));
    // A line of 0 checks only the message's prefix, not its number. The NUL case builds its text
    // with an explicit length, so the NUL byte stays in it where a plain literal would end.
    const struct {
        const char* name;
        std::string text;
        std::size_t line;
    } damaged[] = {
        {"an item's end tag misspelt", Edited(file, {{"</det>", "</dex>"}}), 127},
        {"the wrapper's end tag missing", Edited(file, {{"</nfeProc>", ""}}), lines + 1},
        {"a second document cut", file + body.substr(0, body.find("</det>")), lines + 126},
        {"a NUL byte in the number", Edited(file, {{"<nNF>47612", std::string("<nNF>4761\0" "2", 10)}}), 11},
        {"a file cut inside its item", file.substr(0, file.find("</prod>")), 0},
        {"a start tag without >", Edited(file, {{"<xFant>", "<xFant a<"}}), 0},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        const std::string read = Read(d.text);
        EXPECT_TRUE(read.starts_with("failed: XML danificado na linha ")) << read;
        if (d.line) {
            EXPECT_TRUE(read.starts_with("failed: XML danificado na linha " + std::to_string(d.line) + ",")) << read;
        }
        // Every damaged text ends with no document loaded, even where a whole first document comes
        // before the damage.
        EXPECT_TRUE(read.ends_with("documents 0")) << read;
    }
}

}  // namespace
