// The CT-e readers see what an XML parser sees: a processed CT-e written
// another way that XML allows loads into the same document as the file
// itself (the NF-e side has the full table, tests/nfe/XmlSpellingTest.cpp;
// the mechanism is one).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cte/CTeModel.h"
#include "cte/OrqaCTe.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace {

using vxtest::Edited;

// The multimodal fixture in a cteProc with its protocol.
std::string ProcessedFixture() {
    // Only the part from the fixture's first "<CTe" onward is kept, so any declaration or wrapper
    // in the fixture is dropped before the new cteProc root is put around it.
    const std::string cte = rtl::ReadFileBytes(
        vxtest::FixturesDir() + "/cte_reader/35190602427026001207570040000522031000522035-cte-multimodal.xml");
    // The appended protocol carries nProt 135190000000001 and cStat 100, which the first test
    // looks for in the baseline, so every spelling is judged against a read that did take the
    // protocol.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" "
           "versao=\"3.00\">" +
           cte.substr(cte.find("<CTe")) +
           "<protCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infProt><tpAmb>1</tpAmb>"
           "<chCTe>35190611111111111111570040000222221000222222</chCTe><nProt>135190000000001</nProt>"
           "<cStat>100</cStat></infProt></protCTe></cteProc>";
}

std::string Read(const std::string& text) {
    // Reduces each loaded CT-e to one line of the fields the spellings touch: Id, number, series,
    // issuer, invoice count, total and protocol. Two texts read as the same document when these
    // lines match; a failed load gives a "failed: ..." line ending in the document count instead.
    return vxtest::ReadDocuments<cte::TOrqaCTe>(text, [](const cte::TCTe& c) {
        return "Id " + c.infCTe.Id + ", nCT " + std::to_string(c.ide.nCT) + ", serie " + std::to_string(c.ide.serie) +
               ", issuer " + c.Emit.xNome + ", invoices " + std::to_string(c.infCTeNorm.infDoc.infNFe.Count()) +
               ", vTPrest " + rtl::FloatToStr(c.vPrest.vTPrest.ToDouble()) + ", protocol " + c.procCTe.nProt + " " +
               std::to_string(c.procCTe.cStat);
    });
}

TEST(CTeXmlSpelling, EverySpellingReadsAsTheFile) {
    const std::string file = ProcessedFixture();
    const std::string expected = Read(file);
    // Without these guards, a baseline that had lost the number or the protocol could make every
    // edited read match it.
    ASSERT_NE(expected.find("nCT 22222"), std::string::npos) << expected;
    ASSERT_NE(expected.find("protocol 135190000000001 100"), std::string::npos) << expected;
    // Each entry names a spelling and lists the from-to replacements that Edited applies to the
    // file. In the pieces case the X's add up to the original 35: 2 + 5 (CDATA) + 1 + 4 (CDATA) +
    // 22 + 1 (&#88;). The instruction and the comment contribute nothing, even though their text
    // holds markup.
    const vxtest::Spelling spellings[] = {
        {"a line break before the protocol's namespace", {{"<protCTe xmlns", "<protCTe\n  xmlns"}}},
        {"blanks in the number's tags", {{"<nCT>22222</nCT>", "<nCT\t>22222</nCT >"}}},
        {"a line break between infCte's attributes", {{"<infCte versao=\"3.00\" Id=", "<infCte\nversao=\"3.00\"\nId="}}},
        {"a number in an instruction before infCte", {{"<infCte ", "<?x <nCT>999</nCT>?><infCte "}}},
        {"a number in an instruction inside ide", {{"<nCT>", "<?x <nCT>999</nCT>?><nCT>"}}},
        {"the document's end tag in a comment", {{"<CTe xmlns", "<!--</CTe>--><CTe xmlns"}}},
        {"references in the number and the total",
         {{"<nCT>22222</nCT>", "<nCT>&#50;2222</nCT>"}, {"<vTPrest>11807.75", "<vTPrest>1180&#x37;.75"}}},
        {"a longer name ending in Id before the Id", {{"<infCte versao=", "<infCte xId=\"CTe1\" versao="}}},
        {"the issuer's name in pieces: text, CDATA, comment, instruction, reference",
         {{"<xNome>XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX</xNome>",
           "<xNome>XX<![CDATA[XXXXX]]><?x <nCT>1</nCT>?>X<![CDATA[XXXX]]><!-- </infCte> -->" + std::string(22, 'X') +
               "&#88;</xNome>"}}},
        {"a prefix bound to the document's namespace",
         {{"<nCT>22222</nCT>", "<c:nCT xmlns:c=\"http://www.portalfiscal.inf.br/cte\">22222</c:nCT>"}}},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.name);
        // Each edited read is compared with the unedited file's summary, and SCOPED_TRACE names
        // the spelling that differs.
        EXPECT_EQ(Read(Edited(file, s.edits)), expected);
    }
}

// A document type, elements of another namespace (another of ours
// included), prefixed attributes, attributes on fields and elements inside
// fields never change what the CT-e reads.
TEST(CTeXmlSpelling, WhatIsNotTheDocumentNeverReadsAsIt) {
    const std::string file = ProcessedFixture();
    const std::string expected = Read(file);
    // The decoy has its own Id, number 99999 and issuer FALSO, so any part of it that is read
    // changes the summary.
    const std::string fake = "<infCte versao=\"3.00\" Id=\"CTe35190611111111111111570040000999991000999999\">"
                             "<ide><nCT>99999</nCT></ide><emit><xNome>FALSO</xNome></emit></infCte>";
    // Each entry puts the decoy or an extra field where it is not the document's. A "]>" inside a
    // comment does not end the internal subset. Three ten-X entities plus five X's rebuild the
    // 35-X name. q:Id is not Id even with its prefix bound to the CT-e namespace.
    const vxtest::Spelling spellings[] = {
        {"]> inside a comment of the internal subset, a fake CT-e after it",
         {{"<cteProc", "<!DOCTYPE cteProc [<!-- ]><CTe>" + fake + "</CTe> -->]><cteProc"}}},
        {"the issuer's name from an entity of the subset",
         {{"<cteProc", "<!DOCTYPE cteProc [<!ENTITY x \"XXXXXXXXXX\">]><cteProc"},
          {"<xNome>XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX</xNome>", "<xNome>&x;&x;&x;XXXXX</xNome>"}}},
        {"a fake infCte in a wrapper of another namespace",
         {{"<infCte ", "<ext xmlns=\"urn:outro\">" + fake + "</ext><infCte "}}},
        {"a number of another namespace", {{"<nCT>22222</nCT>", "<nCT xmlns=\"urn:outro\">9</nCT><nCT>22222</nCT>"}}},
        {"attributes on the number and the total",
         {{"<nCT>22222</nCT>", "<nCT xml:space=\"preserve\">22222</nCT>"}, {"<vTPrest>", "<vTPrest a=\"b\">"}}},
        // Inside a CT-e only the CT-e's namespace is the document's.
        {"an issuer of the NF-e's namespace before the real one",
         {{"<emit>", "<emit xmlns=\"http://www.portalfiscal.inf.br/nfe\"><xNome>FALSO</xNome></emit><emit>"}}},
        {"a number of the signature's namespace", {{"<nCT>22222</nCT>",
                                                    "<nCT xmlns=\"http://www.w3.org/2000/09/xmldsig#\">9</nCT><nCT>22222</nCT>"}}},
        {"a prefixed Id before the Id",
         {{"<infCte versao=", "<infCte xmlns:q=\"http://www.portalfiscal.inf.br/cte\" q:Id=\"CTe1\" versao="}}},
        {"a number inside the number", {{"<nCT>22222</nCT>", "<nCT>22222<nCT>9</nCT></nCT>"}}},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Read(Edited(file, s.edits)), expected);
    }
}

// A cancelled CT-e (status 101) stays cancelled whatever a protocol of
// another namespace (the signature's included) before its own says; a
// damaged file loads nothing.
TEST(CTeXmlSpelling, AForeignProtocolAuthorisesNothingAndADamagedFileLoadsNothing) {
    // With cStat 101 the baseline reads as cancelled; the foreign protocols below each claim 100,
    // which would show in the summary if they were read.
    const std::string cancelled = Edited(ProcessedFixture(), {{"<cStat>100</cStat>", "<cStat>101</cStat>"}});
    const std::string expected = Read(cancelled);
    ASSERT_NE(expected.find(" 101"), std::string::npos) << expected;
    const std::string fake = "<protCTe xmlns=\"urn:outro\" versao=\"3.00\"><infProt><tpAmb>1</tpAmb>"
                             "<chCTe>35190611111111111111570040000222221000222222</chCTe><nProt>999</nProt>"
                             "<cStat>100</cStat></infProt></protCTe>";
    // The foreign protocol comes before the real one and names the same key, so only its namespace
    // keeps it from being taken.
    EXPECT_EQ(Read(Edited(cancelled, {{"<protCTe", fake + "<protCTe"}})), expected);
    EXPECT_EQ(Read(Edited(cancelled, {{"<protCTe", Edited(fake, {{"urn:outro", "http://www.w3.org/2000/09/xmldsig#"}}) +
                                                       "<protCTe"}})),
              expected);

    // A mismatched end tag, a missing root end tag and a NUL byte inside the number; passing a
    // length makes the string keep bytes past the NUL, where a plain literal would stop.
    for (const std::string& damaged : {Edited(cancelled, {{"</infNFe>", "</infNF>"}}),
                                       Edited(cancelled, {{"</cteProc>", ""}}),
                                       Edited(cancelled, {{"<nCT>22222", std::string("<nCT>2\0" "2222", 10)}})}) {
        // Each damaged text must fail as a whole, with the reader's message and zero documents,
        // not as a partial read.
        const std::string read = Read(damaged);
        EXPECT_TRUE(read.starts_with("failed: XML danificado na linha ")) << read;
        EXPECT_TRUE(read.ends_with("documents 0")) << read;
    }
}

}  // namespace
