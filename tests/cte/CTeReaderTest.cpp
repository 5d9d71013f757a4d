// The CT-e reader on small documents of our own: the layout version rules
// (2.00, 3.00, 4.00), values read as the XML writes them, groups a document
// does not hold, the units' apportioned quantities and the failures.
#include <gtest/gtest.h>

#include <string>

#include "cte/CTeReader.h"
#include "framework/documents/DocumentPieces.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

// Access key shared by the Id attribute Document writes ("CTe" followed by it) and the QR code
// address the supplement test expects.
constexpr const char* kKey = "35190602427026001207570040000522031000522035";

// Builds an ide group that holds cCT, CFOP, mod and dhEmi; extra is placed just before the closing
// tag, so a test can add version-specific fields inside the group.
std::string Ide(const std::string& extra = {}) {
    // cCT is written with leading zeros and dhEmi with a UTC offset; FrameAndIdentification relies
    // on both.
    return "<ide><cUF>35</cUF><cCT>00052203</cCT><CFOP>6353</CFOP><natOp>FRETE</natOp>"
           "<mod>57</mod><serie>4</serie><nCT>52203</nCT><dhEmi>2019-06-10T08:30:00-03:00</dhEmi>" +
           extra + "</ide>";
}

// The root carries the CT-e namespace, and infCte carries versao plus an Id built from kKey; body
// goes straight inside infCte.
std::string Document(const std::string& versao, const std::string& body) {
    return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"" + versao +
           "\" Id=\"CTe" + kKey + "\">" + body + "</infCte></CTe>";
}

// Reads the text into a fresh model.
TCTe Read(const std::string& text) {
    // The model is filled in place by the reader bound to it and then returned, so each call
    // starts from an empty TCTe.
    TCTe cte;
    TCTeR reader(cte);
    // The text passes through CanonicalXmlOfBytes before the reader sees it; a failure in ReadXml
    // leaves Read by its exception, which FailuresRaiseTheirErrors catches.
    reader.Leitor().SetDocumentText(framework::CanonicalXmlOfBytes(text).text);
    reader.ReadXml();
    return cte;
}

// One XML read under three versions shows which group or field each layout takes, for example
// toma03 holding 0 versus toma3 holding 2.
TEST(CTeReaderTest, LayoutRulesOfThreeHoldForThreeAndLater) {
    // The document carries both taker groups and every field that one
    // layout or the other reads, so each version's choice shows.
    const std::string ide = Ide(
        "<forPag>1</forPag><indGlobalizado>1</indGlobalizado><indIEToma>9</indIEToma>"
        "<toma03><toma>0</toma></toma03><toma3><toma>2</toma></toma3>");
    // The complement carries both the older chave and the newer chCTe, so the value that lands in
    // infCteComp.chave shows which one the layout read.
    const std::string complement = "<infCteComp><chave>OLD</chave><chCTe>NEW</chCTe></infCteComp>";
    // Expected values of one layout version for the fields the shared document carries.
    struct Row {
        const char* versao;
        TzorteTomador toma;
        TzorteFormaPagamento forPag;
        TIndicador indGlobalizado;
        framework::TzorindIEDest indIEToma;
        const char* complemented;
    };
    // Under 2.00 the reader takes toma03 (0, tmRemetente), forPag 1 as fpAPagar and chave, and
    // expects inContribuinte although the XML writes 9. Under 3.00 and 4.00 it takes toma3 (2,
    // tmRecebedor), fpPago, inNaoContribuinte and chCTe.
    const Row rows[] = {
        {"2.00", TzorteTomador::tmRemetente, TzorteFormaPagamento::fpAPagar, TIndicador::tiSim,
         framework::TzorindIEDest::inContribuinte, "OLD"},
        {"3.00", TzorteTomador::tmRecebedor, TzorteFormaPagamento::fpPago, TIndicador::tiSim,
         framework::TzorindIEDest::inNaoContribuinte, "NEW"},
        {"4.00", TzorteTomador::tmRecebedor, TzorteFormaPagamento::fpPago, TIndicador::tiSim,
         framework::TzorindIEDest::inNaoContribuinte, "NEW"},
    };
    for (const Row& row : rows) {
        // Labels any failure with the version being read.
        SCOPED_TRACE(row.versao);
        // The text is identical in every row; only the versao attribute changes.
        const TCTe cte = Read(Document(row.versao, ide + complement));
        // Whichever taker group the layout reads, its value lands in toma03.Toma.
        EXPECT_EQ(cte.ide.toma03.Toma, row.toma);
        EXPECT_EQ(cte.ide.forPag, row.forPag);
        EXPECT_EQ(cte.ide.indGlobalizado, row.indGlobalizado);
        EXPECT_EQ(cte.ide.indIEToma, row.indIEToma);
        // chave holds "OLD" or "NEW" depending on whether the layout read chave or chCTe.
        EXPECT_EQ(cte.infCteComp.chave, row.complemented);
    }
    // Absent or "0": tiNao from 3.00 on.
    EXPECT_EQ(Read(Document("4.00", Ide())).ide.indGlobalizado, TIndicador::tiNao);
}

// tpCTe 3 is expected as tcSubstituto, modal "06" as mdMultimodal and tpServ 6 as tsTranspPessoas.
TEST(CTeReaderTest, FrameAndIdentification) {
    const TCTe cte = Read(Document("4.00", Ide("<tpCTe>3</tpCTe><modal>06</modal><tpServ>6</tpServ>")));
    // The Id attribute is kept whole, its "CTe" prefix included.
    EXPECT_EQ(cte.infCTe.Id, std::string("CTe") + kKey);
    // The versao text "4.00" becomes the double 4.0.
    EXPECT_EQ(cte.infCTe.versao, 4.0);
    EXPECT_EQ(cte.ide.cCT, 52203);  // leading zeros converted away
    EXPECT_EQ(cte.ide.CFOP, 6353);
    // The mod element is read into the modelo field.
    EXPECT_EQ(cte.ide.modelo, 57);
    EXPECT_EQ(cte.ide.tpCTe, TzorteTipoCTe::tcSubstituto);
    EXPECT_EQ(cte.ide.modal, framework::TzorteModal::mdMultimodal);
    EXPECT_EQ(cte.ide.tpServ, TzorteTipoServico::tsTranspPessoas);
    // The UTC offset is ignored: the local time as written.
    EXPECT_EQ(cte.ide.dhEmi, rtl::EncodeDate(2019, 6, 10) + rtl::EncodeTime(8, 30, 0, 0));
}

// The QR code's address follows infCte: as text or CDATA, on a line of its
// own or not; a document without it keeps it empty.
TEST(CTeReaderTest, QrCodeAddressOfTheSupplement) {
    // Expected value for every non-empty row: the plain address with a single "&", which the
    // written rows escape as "&amp;" or hold raw inside CDATA.
    const std::string address = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + std::string(kKey) + "&tpAmb=2";
    // Each row holds the XML written after infCte and the address expected from it.
    const struct {
        const char* written;
        std::string expected;
    } rows[] = {
        {"<qrCodCTe>https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=35190602427026001207570040000522031000522035"
         "&amp;tpAmb=2</qrCodCTe>",
         address},
        {"<qrCodCTe>\n    https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=35190602427026001207570040000522031000522035"
         "&amp;tpAmb=2\n  </qrCodCTe>",
         address},
        {"<qrCodCTe> <![CDATA[ https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe="
         "35190602427026001207570040000522031000522035&tpAmb=2 ]]>\n</qrCodCTe>",
         address},
        {"", ""},
    };
    // Line breaks, indentation, and spaces inside the CDATA must all be trimmed away to give the
    // same address.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written);
        // An empty row adds no infCTeSupl group at all, so qrCodCTe must stay empty.
        const std::string supplement = *row.written ? "<infCTeSupl>" + std::string(row.written) + "</infCTeSupl>" : "";
        std::string text = Document("4.00", Ide());
        // The supplement is inserted before the closing root tag, so it follows infCte as a
        // sibling rather than sitting inside it.
        text.insert(text.find("</CTe>"), supplement);
        EXPECT_EQ(Read(text).infCTeSupl.qrCodCTe, row.expected);
    }
}

TEST(CTeReaderTest, FailuresRaiseTheirErrors) {
    // Returns the message of an rtl::Exception raised by Read, or "no failure" when the text
    // loads.
    const auto message = [](const std::string& text) -> std::string {
        try {
            Read(text);
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "no failure";
    };
    // An Id that is only the "CTe" prefix, with nothing after it, is reported as a missing Id.
    EXPECT_EQ(message("<CTe><infCte versao=\"4.00\" Id=\"CTe\">" + Ide() + "</infCte></CTe>"),
              "Não encontrei o atributo: Id");
    EXPECT_EQ(message("<CTe><infCte Id=\"CTe1\">" + Ide() + "</infCte></CTe>"),
              "Não encontrei o atributo: versao");
    // A versao that does not read as a number is reported the same way as an absent one.
    EXPECT_EQ(message("<CTe><infCte versao=\"x\" Id=\"CTe1\">" + Ide() + "</infCte></CTe>"),
              "Não encontrei o atributo: versao");

    // An ide group holding only CFOP and mod, without cCT or dhEmi, raises a type-cast error
    // rather than loading.
    EXPECT_THROW(Read(Document("4.00", "<ide><CFOP>6353</CFOP><mod>57</mod></ide>")),
                 rtl::EVariantTypeCastError);
    // A quantity group with qCarga but neither cUnid nor tpMed raises a type-cast error.
    EXPECT_THROW(Read(Document("4.00", Ide() + "<infCTeNorm><infCarga><infQ><qCarga>1</qCarga></infQ>"
                                               "</infCarga></infCTeNorm>")),
                 rtl::EVariantTypeCastError);
    // dhEmi in a "/" form is not accepted as the date; a conversion error follows.
    EXPECT_THROW(Read(Document("4.00", "<ide><cCT>1</cCT><CFOP>1</CFOP><mod>57</mod>"
                                       "<dhEmi>10/06/2019</dhEmi></ide>")),
                 rtl::EConvertError);
    // An hProg that is not a time raises a conversion error; untimed below shows that an absent
    // hProg does not.
    EXPECT_THROW(Read(Document("4.00", Ide() + "<compl><Entrega><comHora><tpHor>1</tpHor>"
                                               "<hProg>25h</hProg></comHora></Entrega></compl>")),
                 rtl::EConvertError);
}

// Dates, times and decimals must come out the same even though the scoped settings use the
// Brazilian separators.
TEST(CTeReaderTest, DeliveryGroupsAndTimesReadAsTheXmlWritesThem) {
    // A Brazilian machine: "," decimals, "/" dates. The XML's values are
    // read as they are written all the same.
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());

    // A compl group without Entrega leaves both the date kind and the time kind at their
    // not-informed values.
    const TCTe none = Read(Document("4.00", Ide() + "<compl><xObs>x</xObs></compl>"));
    EXPECT_EQ(none.Compl.Entrega.TipoData, TzorteTipoDataPeriodo::tdNaoInformado);
    EXPECT_EQ(none.Compl.Entrega.TipoHora, TzorteTipoHorarioIntervalo::thNaoInformado);

    // The document holds a comData group with tpPer 2 and a noInter group with tpHor 4.
    const TCTe timed = Read(Document(
        "4.00", Ide() + "<compl><Entrega><comData><tpPer>2</tpPer><dProg>2019-06-12</dProg></comData>"
                        "<noInter><tpHor>4</tpHor><hIni>08:15:00</hIni><hFim>17:45:30</hFim></noInter>"
                        "</Entrega></compl>"));
    const TEntrega& e = timed.Compl.Entrega;
    // TipoData names the group found (comData, so tdNaData), while comData.tpPer keeps the code 2
    // as tdAteData; they are separate fields.
    EXPECT_EQ(e.TipoData, TzorteTipoDataPeriodo::tdNaData);
    EXPECT_EQ(e.comData.tpPer, TzorteTipoDataPeriodo::tdAteData);
    EXPECT_EQ(e.comData.dProg, rtl::EncodeDate(2019, 6, 12));
    // The noInter group sets TipoHora to thNoIntervalo.
    EXPECT_EQ(e.TipoHora, TzorteTipoHorarioIntervalo::thNoIntervalo);
    // "08:15:00" is parsed with ":" despite the active settings; EXPECT_DOUBLE_EQ is used because
    // times are fractions of a day.
    EXPECT_DOUBLE_EQ(e.noInter.hIni, rtl::EncodeTime(8, 15, 0, 0));
    EXPECT_DOUBLE_EQ(e.noInter.hFim, rtl::EncodeTime(17, 45, 30, 0));

    // A planned time without its time leaves it empty; the document loads.
    const TCTe untimed = Read(Document(
        "4.00", Ide() + "<compl><Entrega><semData><tpPer>0</tpPer></semData>"
                        "<comHora><tpHor>1</tpHor></comHora></Entrega></compl>"));
    // semData sets tdSemData, and the comHora group alone sets thNoHorario.
    EXPECT_EQ(untimed.Compl.Entrega.TipoData, TzorteTipoDataPeriodo::tdSemData);
    EXPECT_EQ(untimed.Compl.Entrega.TipoHora, TzorteTipoHorarioIntervalo::thNoHorario);
    // hProg is absent, so it stays 0.0 instead of raising as "25h" does in the failures test.
    EXPECT_EQ(untimed.Compl.Entrega.comHora.hProg, 0.0);
}

// The first infNF holds three transport units that place qtdRat differently: only inside the cargo
// unit, after the cargo unit, and before it. The infNFe holds cargo units directly.
TEST(CTeReaderTest, ApportionedQuantitiesOfTransportAndCargoUnits) {
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    // The Brazilian settings are active, so "2.50" and the other quantities must still be read
    // with "." as the decimal point.
    const TCTe cte = Read(Document(
        "4.00",
        Ide() + "<infCTeNorm><infDoc>"
                "<infNF><nDoc>1</nDoc>"
                "<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>A</idUnidTransp>"
                "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga>"
                "<lacUnidCarga><nLacre>L1</nLacre></lacUnidCarga><qtdRat>2.50</qtdRat></infUnidCarga>"
                "</infUnidTransp>"
                "<infUnidTransp><tpUnidTransp>2</tpUnidTransp><idUnidTransp>B</idUnidTransp>"
                "<lacUnidTransp><nLacre>T1</nLacre></lacUnidTransp>"
                "<infUnidCarga><idUnidCarga>C2</idUnidCarga></infUnidCarga><qtdRat>1.5</qtdRat>"
                "</infUnidTransp>"
                "<infUnidTransp><idUnidTransp>C</idUnidTransp><qtdRat>3.25</qtdRat>"
                "<infUnidCarga><idUnidCarga>C3</idUnidCarga><qtdRat>0.75</qtdRat></infUnidCarga>"
                "</infUnidTransp></infNF>"
                "<infNF><nDoc>2</nDoc></infNF>"
                "<infNFe><chave>K1</chave>"
                "<infUnidCarga><idUnidCarga>D1</idUnidCarga><qtdRat>1.25</qtdRat></infUnidCarga>"
                "<infUnidCarga><idUnidCarga>D2</idUnidCarga></infUnidCarga></infNFe>"
                "</infDoc></infCTeNorm>"));
    // The documents are found under infCTeNorm/infDoc.
    const TInfDoc& docs = cte.infCTeNorm.infDoc;
    ASSERT_EQ(docs.infNF.Count(), 2);  // each list counted from its first occurrence
    ASSERT_EQ(docs.infNFe.Count(), 1);

    const TInfNFCollectionItem& nf = docs.infNF.ItemAt(0);
    // Each infUnidTransp element becomes its own item, in document order.
    ASSERT_EQ(nf.infUnidTransp.Count(), 3);
    EXPECT_EQ(nf.infUnidCarga.Count(), 0);  // its cargo units are the transport units'
    // No qtdRat of its own: 0; its cargo unit's 2.5.
    EXPECT_EQ(nf.infUnidTransp.ItemAt(0).qtdRat, 0.0);
    ASSERT_EQ(nf.infUnidTransp.ItemAt(0).infUnidCarga.Count(), 1);
    // "2.50" is read as 2.5 inside the cargo unit, and the cargo unit's seal list is filled too.
    EXPECT_EQ(nf.infUnidTransp.ItemAt(0).infUnidCarga.ItemAt(0).qtdRat, 2.5);
    EXPECT_EQ(nf.infUnidTransp.ItemAt(0).infUnidCarga.ItemAt(0).lacUnidCarga.ItemAt(0).nLacre, "L1");
    // Its own after its cargo units: read with "." whatever the locale.
    EXPECT_EQ(nf.infUnidTransp.ItemAt(1).qtdRat, 1.5);
    EXPECT_EQ(nf.infUnidTransp.ItemAt(1).lacUnidTransp.ItemAt(0).nLacre, "T1");
    // tpUnidTransp 2 is expected as utRodoReboque.
    EXPECT_EQ(nf.infUnidTransp.ItemAt(1).tpUnidTransp, framework::TzorUnidTransp::utRodoReboque);
    // Its own before its cargo units: the last qtdRat is the cargo unit's.
    EXPECT_EQ(nf.infUnidTransp.ItemAt(2).qtdRat, 0.0);
    // The third unit's cargo unit gets its own 0.75.
    EXPECT_EQ(nf.infUnidTransp.ItemAt(2).infUnidCarga.ItemAt(0).qtdRat, 0.75);

    // A document without transport units has cargo units of its own.
    const TInfNFeCollectionItem& nfe = docs.infNFe.ItemAt(0);
    // The NF-e entry writes no infUnidTransp, so its list is empty.
    EXPECT_EQ(nfe.infUnidTransp.Count(), 0);
    // Both cargo units are kept; D2 has no qtdRat of its own.
    ASSERT_EQ(nfe.infUnidCarga.Count(), 2);
    EXPECT_EQ(nfe.infUnidCarga.ItemAt(0).qtdRat, 1.25);
    EXPECT_EQ(nfe.infUnidCarga.ItemAt(1).idUnidCarga, "D2");
}

// Uses layout 3.00 and reads toma4, observations, parties with their places, the service value and
// ICMS from one document.
TEST(CTeReaderTest, PartiesTaxesAndObservations) {
    const TCTe cte = Read(Document(
        "3.00",
        Ide("<toma4><toma>4</toma><CPF>12345678909</CPF><xNome>TOMADOR</xNome>"
            "<enderToma><xLgr>RUA</xLgr><cMun>3550308</cMun><UF>SP</UF></enderToma></toma4>") +
            "<compl><ObsCont xCampo=\"A\"><xTexto>um</xTexto></ObsCont>"
            "<ObsCont xCampo=\"B\"><xTexto>dois</xTexto></ObsCont>"
            "<ObsFisco xCampo=\"F\"><xTexto>fisco</xTexto></ObsFisco></compl>"
            "<rem><CPF>11144477735</CPF><xNome>REMETENTE</xNome>"
            "<locColeta><CNPJ>11222333000181</CNPJ><xNome>COLETA</xNome></locColeta></rem>"
            "<dest><CNPJ>11222333000181</CNPJ><xNome>DESTINO</xNome><enderDest><CEP>01310100</CEP>"
            "<cPais>1058</cPais></enderDest><locEnt><CNPJ>99888777000100</CNPJ><xNome>ENTREGA</xNome>"
            "</locEnt></dest>"
            "<vPrest><vTPrest>1234.50</vTPrest><vRec>1000</vRec><Comp><xNome>FRETE</xNome>"
            "<vComp>1234.5</vComp></Comp></vPrest>"
            "<imp><ICMS><ICMS00><CST>20</CST><vICMS>5</vICMS></ICMS00>"
            "<ICMS45><CST>41</CST></ICMS45></ICMS><vTotTrib>10.10</vTotTrib></imp>"));
    // toma 4 is expected as tmOutros, and the CPF goes into the shared CNPJCPF field.
    EXPECT_EQ(cte.ide.toma4.toma, TzorteTomador::tmOutros);
    EXPECT_EQ(cte.ide.toma4.CNPJCPF, "12345678909");
    // cMun is read as an integer.
    EXPECT_EQ(cte.ide.toma4.enderToma.cMun, 3550308);
    // Each ObsCont is kept in order, with its xCampo attribute and xTexto text.
    ASSERT_EQ(cte.Compl.ObsCont.Count(), 2);
    EXPECT_EQ(cte.Compl.ObsCont.ItemAt(0).xCampo, "A");
    EXPECT_EQ(cte.Compl.ObsCont.ItemAt(1).xCampo, "B");
    EXPECT_EQ(cte.Compl.ObsCont.ItemAt(1).xTexto, "dois");
    EXPECT_EQ(cte.Compl.ObsFisco.ItemAt(0).xCampo, "F");
    // The places' own CNPJ and name are not the parties'.
    EXPECT_EQ(cte.rem.CNPJCPF, "11144477735");
    // locColeta's own CNPJ and name are stored on the place and leave rem's CPF and name
    // untouched.
    EXPECT_EQ(cte.rem.locColeta.CNPJCPF, "11222333000181");
    EXPECT_EQ(cte.rem.locColeta.xNome, "COLETA");
    EXPECT_EQ(cte.dest.xNome, "DESTINO");
    EXPECT_EQ(cte.dest.locEnt.xNome, "ENTREGA");
    // CEP "01310100" is read as the integer 1310100, so its leading zero is lost.
    EXPECT_EQ(cte.dest.enderDest.CEP, 1310100);
    EXPECT_EQ(cte.dest.enderDest.cPais, 1058);
    // "1234.50" and 1234.5 compare equal as Currency.
    EXPECT_EQ(cte.vPrest.vTPrest, rtl::Currency::FromDouble(1234.5));
    ASSERT_EQ(cte.vPrest.Comp.Count(), 1);
    EXPECT_EQ(cte.vPrest.Comp.ItemAt(0).xNome, "FRETE");
    // An ICMS00 group with another CST is skipped; ICMS45 keeps the CST read.
    EXPECT_EQ(cte.imp.ICMS.SituTrib, framework::TzorCSTIcms::cst41);
    EXPECT_EQ(cte.imp.ICMS.ICMS45.CST, framework::TzorCSTIcms::cst41);
    // The skipped ICMS00 group leaves vICMS at the default Currency() even though the XML writes
    // 5.
    EXPECT_EQ(cte.imp.ICMS.ICMS00.vICMS, rtl::Currency());
    EXPECT_EQ(cte.imp.vTotTrib, rtl::Currency::FromDouble(10.1));
    // No protocol: the record stays as it was.
    EXPECT_EQ(cte.procCTe.nProt, "");
}

// An element of the place's name in other letters (<LOCCOLETA>, <LOCENT>)
// before the parties' own fields is no place: it hides none of them.
TEST(CTeReaderTest, AnElementInOtherLettersHidesNoPartyField) {
    // LOCCOLETA and LOCENT come before the CNPJ, CPF and name of rem and dest, and must not be
    // taken for locColeta or locEnt.
    const TCTe cte = Read(Document(
        "4.00", Ide() + "<rem><LOCCOLETA>x</LOCCOLETA><CNPJ>11222333000181</CNPJ><xNome>REMETENTE</xNome></rem>"
                        "<dest><LOCENT>y</LOCENT><CPF>11144477735</CPF><xNome>DESTINO</xNome></dest>"));
    EXPECT_EQ(cte.rem.CNPJCPF, "11222333000181");
    EXPECT_EQ(cte.rem.xNome, "REMETENTE");
    EXPECT_EQ(cte.dest.CNPJCPF, "11144477735");
    EXPECT_EQ(cte.dest.xNome, "DESTINO");
}

// Before layout 2.00 the documents carried were the sender's, and their
// forecast date the road modal's.
TEST(CTeReaderTest, DocumentsOfTheSenderBeforeLayoutTwo) {
    // Under layout 1.04, the infNF and infNFe groups written inside rem are moved into
    // infCTeNorm/infDoc, and rodo's dPrev is given to each of them.
    const TCTe cte = Read(Document(
        "1.04", Ide() + "<rem><CNPJ>11222333000181</CNPJ><xNome>REM</xNome>"
                        "<infNF><serie>1</serie><nDoc>0012</nDoc><vNF>10.50</vNF></infNF>"
                        "<infNFe><chave>KEY</chave></infNFe><infNF><nDoc>13</nDoc></infNF></rem>"
                        "<infCTeNorm><rodo><RNTRC>1</RNTRC><dPrev>2012-05-10</dPrev></rodo></infCTeNorm>"));
    const TInfDoc& docs = cte.infCTeNorm.infDoc;
    // The two infNF entries are both collected even though an infNFe lies between them.
    ASSERT_EQ(docs.infNF.Count(), 2);
    ASSERT_EQ(docs.infNFe.Count(), 1);
    // nDoc is kept as text, so "0012" keeps its zeros, unlike cCT, which is an integer.
    EXPECT_EQ(docs.infNF.ItemAt(0).nDoc, "0012");
    EXPECT_EQ(docs.infNF.ItemAt(0).vNF, rtl::Currency::FromDouble(10.5));
    EXPECT_EQ(docs.infNFe.ItemAt(0).chave, "KEY");
    // Every moved document, NF and NF-e alike, receives rodo's dPrev.
    for (const TInfNFCollectionItem& nf : docs.infNF) EXPECT_EQ(nf.dPrev, rtl::EncodeDate(2012, 5, 10));
    EXPECT_EQ(docs.infNFe.ItemAt(0).dPrev, rtl::EncodeDate(2012, 5, 10));
    // Moving the documents does not disturb the sender's own fields.
    EXPECT_EQ(cte.rem.xNome, "REM");

    // From 2.00 on the sender's group carries no documents.
    EXPECT_EQ(Read(Document("2.00", Ide() + "<rem><infNFe><chave>KEY</chave></infNFe></rem>"))
                  .infCTeNorm.infDoc.infNFe.Count(), 0);
}

// A group is only sought inside its own parent: without infCarga, the
// quantities of a CT-e OS's service (which carry no unit code) are no cargo
// and are not read from there.
TEST(CTeReaderTest, NoGroupIsReadFromAnotherPartOfTheDocument) {
    // The service's infQ sits under infServico, not infCarga; its qCarga goes to infServico.qCarga
    // and must not fill infCarga.infQ.
    const TCTe cte = Read(Document(
        "3.00", Ide() + "<infCTeNorm><infServico><xDescServ>PASSAGEIROS</xDescServ>"
                        "<infQ><qCarga>45</qCarga></infQ></infServico></infCTeNorm>"));
    EXPECT_EQ(cte.infCTeNorm.infServico.xDescServ, "PASSAGEIROS");
    EXPECT_EQ(cte.infCTeNorm.infServico.qCarga, rtl::Currency::FromDouble(45));
    EXPECT_EQ(cte.infCTeNorm.infCarga.infQ.Count(), 0);
}

TEST(CTeReaderTest, NormalDocumentGroups) {
    // Covers the cargo, previous-document, modal, billing and substitution groups under
    // infCTeNorm, with layout 3.00.
    const TCTe cte = Read(Document(
        "3.00",
        Ide() + "<infCTeNorm><infCarga><vCarga>100.00</vCarga><infQ><cUnid>01</cUnid><tpMed>PESO</tpMed>"
                "<qCarga>12.3456</qCarga></infQ></infCarga>"
                "<docAnt><emiDocAnt><CNPJ>11222333000181</CNPJ><xNome>ANT</xNome><idDocAnt>"
                "<idDocAntPap><tpDoc>07</tpDoc><nDoc>15</nDoc><dEmi>2019-01-02</dEmi></idDocAntPap>"
                "<idDocAntEle><chCTe>KEY1</chCTe></idDocAntEle></idDocAnt></emiDocAnt></docAnt>"
                "<infModal versaoModal=\"3.00\"><rodo><RNTRC>12345678</RNTRC>"
                "<occ><nOcc>7</nOcc><emiOcc><CNPJ>11222333000181</CNPJ></emiOcc></occ></rodo></infModal>"
                "<cobr><fat><nFat>F1</nFat><vLiq>90</vLiq></fat><dup><nDup>1</nDup><vDup>45</vDup></dup>"
                "<dup><nDup>2</nDup><vDup>45</vDup></dup></cobr>"
                "<infCteSub><chCte>SUB</chCte><indAlteraToma>1</indAlteraToma></infCteSub>"
                "</infCTeNorm>"));
    const TInfCTeNorm& norm = cte.infCTeNorm;
    ASSERT_EQ(norm.infCarga.infQ.Count(), 1);
    // cUnid "01" is expected as uKG.
    EXPECT_EQ(norm.infCarga.infQ.ItemAt(0).cUnid, framework::TUnidMed::uKG);
    // Currency keeps all four decimals of "12.3456".
    EXPECT_EQ(norm.infCarga.infQ.ItemAt(0).qCarga, rtl::Currency::FromDouble(12.3456));
    const TEmiDocAntCollectionItem& ant = norm.docAnt.emiDocAnt.ItemAt(0);
    EXPECT_EQ(ant.CNPJCPF, "11222333000181");
    // tpDoc "07" is expected as daATRE, and nDoc "15" as the integer 15.
    EXPECT_EQ(ant.idDocAnt.ItemAt(0).idDocAntPap.ItemAt(0).tpDoc, TzorteTipoDocumentoAnterior::daATRE);
    EXPECT_EQ(ant.idDocAnt.ItemAt(0).idDocAntPap.ItemAt(0).nDoc, 15);
    // The electronic previous document's chCTe is stored in the chave field.
    EXPECT_EQ(ant.idDocAnt.ItemAt(0).idDocAntEle.ItemAt(0).chave, "KEY1");
    // rodo is written inside infModal but read into infCTeNorm.rodo.
    EXPECT_EQ(norm.rodo.RNTRC, "12345678");
    EXPECT_EQ(norm.rodo.occ.ItemAt(0).nOcc, 7);
    EXPECT_EQ(norm.rodo.occ.ItemAt(0).emiOcc.CNPJ, "11222333000181");
    EXPECT_EQ(norm.cobr.fat.nFat, "F1");
    EXPECT_EQ(norm.cobr.fat.vLiq, rtl::Currency::FromDouble(90));
    // Both dup groups are kept.
    EXPECT_EQ(norm.cobr.dup.Count(), 2);
    EXPECT_EQ(norm.infCteSub.chCte, "SUB");
    // indAlteraToma 1 is expected as tiSim.
    EXPECT_EQ(norm.infCteSub.indAlteraToma, TIndicador::tiSim);
}

}  // namespace
}  // namespace cte
