// The readers see what an XML parser sees: a real authorised NF-e written
// another way that XML allows (blanks in tags, processing instructions,
// comments, character references, attributes in another spelling or
// order, namespace prefixes) loads into the same document as the file
// itself, and nothing but markup becomes markup. One test per kind of
// spelling, each a table of edits of the file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/XmlText.h"
#include "nfe/NFeModel.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace {

using vxtest::Edited;
using vxtest::Spelling;

std::string Fixture() {
    return rtl::ReadFileBytes(vxtest::FixturesDir() +
                              "/nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
}

// What the collection read: the documents with their key, number, series,
// issuer, items, total and protocol.
std::string Read(const std::string& text) {
    return vxtest::ReadDocuments<nfe::TOrqaNFe>(text, [](const nfe::TNFe& nfe) {
        std::string read = "Id " + nfe.infNFe.ID + ", nNF " + std::to_string(nfe.Ide.nNF) + ", serie " +
                           std::to_string(nfe.Ide.serie) + ", dhEmi " +
                           rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", nfe.Ide.dEmi) + ", issuer " + nfe.Emit.xNome +
                           ", items " + std::to_string(nfe.Det.Count()) + ", vNF " +
                           rtl::FloatToStr(nfe.Total.ICMSTot.vNF.ToDouble()) + ", protocol " + nfe.procNFe.nProt +
                           " " + std::to_string(nfe.procNFe.cStat);
        if (nfe.Det.Count() > 0) read += ", first item " + nfe.Det[0].Prod.xProd;
        return read;
    });
}

// Each spelling reads as the file itself.
void ExpectReadsAsTheFile(const std::vector<Spelling>& spellings) {
    const std::string file = Fixture();
    const std::string expected = Read(file);
    ASSERT_NE(expected.find("nNF 47612"), std::string::npos) << expected;
    ASSERT_NE(expected.find("protocol 135180553190074 100"), std::string::npos) << expected;
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Read(Edited(file, s.edits)), expected);
    }
}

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
    });
}

TEST(XmlSpelling, PrefixesBoundToTheDocumentsNamespace) {
    ExpectReadsAsTheFile({
        {"a field", {{"<nNF>47612</nNF>", "<p:nNF xmlns:p=\"http://www.portalfiscal.inf.br/nfe\">47612</p:nNF>"}}},
        {"the document and its wrapper",
         {{"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "<n:nfeProc xmlns:n=\"http://www.portalfiscal.inf.br/nfe\""},
          {"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">", "<n:NFe>"},
          {"</NFe>", "</n:NFe>"},
          {"</nfeProc>", "</n:nfeProc>"}}},
        {"a prefix bound elsewhere is another element",
         {{"<nNF>47612</nNF>", "<q:nNF xmlns:q=\"urn:outro\">1</q:nNF><nNF>47612</nNF>"}}},
    });
}

// Two documents with a comment between them, and a text that is not well
// formed (a start tag whose ">" is missing, a stray "<"): read as far as it
// goes, as before.
TEST(XmlSpelling, WhatIsNotWellFormedIsReadAsFarAsItGoes) {
    const std::string file = Fixture();
    const std::string body = file.substr(file.find("<nfeProc"));
    const std::string two = Read(file + "<!-- </nfeProc> -->\n" + body);
    EXPECT_EQ(two.substr(0, 11), "documents 2");
    const std::string broken = Read(Edited(file, {{"<xFant>", "<xFant a<"}, {"Alimentos Ltda.", "Alimentos < Ltda."}}));
    EXPECT_NE(broken.find("nNF 47612"), std::string::npos) << broken;
    EXPECT_NE(broken.find("issuer Alimentos < Ltda."), std::string::npos) << broken;
}

}  // namespace
