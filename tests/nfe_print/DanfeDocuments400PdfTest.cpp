// What the NF-e files of layout 4.00 hold, printed whole on the three DANFE
// layouts: a long product code, the MEI regime, lots, a cancellation
// registered beside the document. Each case is our small fixture made from
// a real document.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <map>
#include <set>

#include "framework/Util.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "tests/nfe_print/DanfePdfSupport.h"
#include "tests/report/PdfTools.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoImpressao;

constexpr TzorTipoImpressao kLayouts[] = {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem,
                                          TzorTipoImpressao::tiSimplificado};

const char* LayoutName(TzorTipoImpressao layout)
{
    return layout == TzorTipoImpressao::tiRetrato ? "retrato"
           : layout == TzorTipoImpressao::tiPaisagem ? "paisagem"
                                                     : "simplificado";
}

std::string Fixture(const std::string& name) { return rtl::ReadFileBytes(vxtest::FixturesDir() + name); }

// The real one-item document our fixtures start from.
std::string OneItemDocument() { return Fixture("nfe_reader/35180834128745000152550010000476121675985748-nfe.xml"); }

class DanfeDocuments400 : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_TOOL("pdftotext"); }

    // The PDF of the document on a layout, written into a folder of its own.
    QString Print(const std::string& xml, TzorTipoImpressao layout, bool invoiceBox = false)
    {
        printers_.push_back(std::make_unique<DanfePrinter>());
        DanfePrinter& p = *printers_.back();
        p.danfe.ApplyTipoDANFE(layout);
        p.danfe.ExibeCampoFatura = invoiceBox;
        const std::string file = p.dir.Path() + "document.xml";
        rtl::WriteFileBytes(file, xml);
        const std::vector<QString> pdfs = p.Print(file);
        return pdfs.empty() ? QString() : pdfs[0];
    }
    DanfePrinter& Last() { return *printers_.back(); }

    rtl::ScopedFormatSettings brazil_{vxtest::BrazilianSettings()};
    std::vector<std::unique_ptr<DanfePrinter>> printers_;
};

// A product code longer than its column prints whole, wrapped in the column:
// its pieces, in reading order, stand between the column's lines (measured
// on the page, in points: portrait 20.2 and 61.9, landscape 75.1 and 116.6)
// and over no other word.
TEST_F(DanfeDocuments400, ALongProductCodePrintsWhole)
{
    const QString code = QStringLiteral("CODIGO_GRANDE_H0111FBK");
    const std::string xml =
        rtl::ReplaceAll(OneItemDocument(), "<cProd>1168</cProd>", "<cProd>" + code.toStdString() + "</cProd>");
    const struct {
        TzorTipoImpressao layout;
        double left, right;
    } cases[] = {{TzorTipoImpressao::tiRetrato, 20.2, 61.9}, {TzorTipoImpressao::tiPaisagem, 75.1, 116.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(LayoutName(c.layout));
        const QString pdf = Print(xml, c.layout);
        EXPECT_TRUE(Flat(RawText(pdf)).remove(u' ').contains(code)) << RawText(pdf).toStdString();
        const std::vector<reporttest::PdfWordPage> pages = reporttest::PdfWords(pdf);
        ASSERT_FALSE(pages.empty());
        QString pieces;
        for (const reporttest::PdfWord& word : pages[0].words) {
            if (word.text.size() < 4 || !code.contains(word.text))
                continue;
            pieces += word.text;
            EXPECT_GT(word.box.left(), c.left) << word.text.toStdString();
            EXPECT_LT(word.box.right(), c.right) << word.text.toStdString();
        }
        EXPECT_EQ(pieces, code);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A volume count of fifteen digits, as many as its layout allows, prints
// whole in the transport box of both A4 layouts.
TEST_F(DanfeDocuments400, AVolumeCountOfFifteenDigitsPrintsWhole)
{
    const std::string xml =
        rtl::ReplaceAll(OneItemDocument(), "<pesoL>0.900</pesoL>", "<qVol>123456789012345</qVol><pesoL>0.900</pesoL>");
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString pdf = Print(xml, layout);
        const QString text = Flat(reporttest::PdfText(pdf));
        EXPECT_TRUE(text.split(u' ').contains(QStringLiteral("123456789012345"))) << text.toStdString();
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// Layout 4.00's MEI regime (CRT 4): the situation column is titled "CSOSN"
// and shows the origin and the CSOSN.
TEST_F(DanfeDocuments400, AMeiIssuersItemsShowTheirCsosn)
{
    std::string xml = rtl::ReplaceAll(OneItemDocument(), "<CRT>3</CRT>", "<CRT>4</CRT>");
    const std::size_t from = xml.find("<ICMS>");
    const std::size_t to = xml.find("</ICMS>") + 7;
    xml.replace(from, to - from, "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>");
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString text = reporttest::PdfText(Print(xml, layout));
        EXPECT_TRUE(text.contains(QStringLiteral("CSOSN")));
        EXPECT_TRUE(text.contains(QStringLiteral(" 0102 ")));
        EXPECT_FALSE(text.contains(QStringLiteral(" 000 ")));
    }
}

// The two lots of a 4.00 medicine (rastro) print in the medicine wording;
// no empty lot of med.
TEST_F(DanfeDocuments400, TheLotsOfAMedicinePrint)
{
    VX_SKIP_WITHOUT_SHARED();
    const std::string xml = rtl::ReadFileBytes(vxtest::SharedDir() + "samples/nfe/bfr__nfe_test_anvisa.xml");
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString raw = Flat(RawText(Print(xml, layout)));
        EXPECT_TRUE(raw.contains(QStringLiteral("LOTE: 10252024"))) << raw.toStdString();
        EXPECT_TRUE(raw.contains(QStringLiteral("QTD: 200,000")));
        EXPECT_TRUE(raw.contains(QStringLiteral("LOTE: 20252025")));
        EXPECT_TRUE(raw.contains(QStringLiteral("PMC: R$120,00")));
        EXPECT_FALSE(raw.contains(QStringLiteral("QTD: 0,000")));
    }
}

// A recipient's address with an 800-character complement: no word over
// another box or off the page, the start in its box and the rest in the
// additional data, every word printed.
TEST_F(DanfeDocuments400, AnAddressTooLongForItsBoxContinuesInTheAdditionalData)
{
    std::string complement;
    for (int i = 0; complement.size() < 800; ++i)
        complement += (i ? " " : "") + std::string("COMPLEMENTO") + std::to_string(100 + i);
    complement.resize(800);
    const std::string xml = rtl::ReplaceAll(OneItemDocument(), "<nro>1</nro>", "<nro>1</nro><xCpl>" + complement + "</xCpl>");
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString pdf = Print(xml, layout);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QString raw = Flat(RawText(pdf));
        EXPECT_TRUE(raw.contains(QStringLiteral("RUA MAJOR, 1 COMPLEMENTO100")));
        EXPECT_TRUE(raw.contains(QStringLiteral("ENDEREÇO: (...) COMPLEMENTO")));
        for (const QString& word : Q(complement).split(u' '))
            EXPECT_TRUE(raw.contains(word)) << word.toStdString();
    }
}

// The nature of the operation, the municipal registration in the ISSQN
// box and the invoice number, each too long for its box: the start in the
// box, the rest in the additional data after the box's caption, every word
// printed and none over another.
TEST_F(DanfeDocuments400, ALongIssuerIssqnOrInvoiceValueContinuesInTheAdditionalData)
{
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += (i ? " " : "") + std::string("PALAVRA") + std::to_string(100 + i);
    const std::string document = OneItemDocument();
    std::string longNatOp = document;
    const std::size_t natOp = longNatOp.find("<natOp>") + 7;
    longNatOp.replace(natOp, longNatOp.find("</natOp>") - natOp, words);
    const struct {
        const char* caption;
        std::string xml;
    } cases[] = {
        {"NATUREZA DE OPERAÇÃO", longNatOp},
        {"INSCRIÇÃO MUNICIPAL",
         rtl::ReplaceAll(rtl::ReplaceAll(document, "<IE>803879214167</IE>", "<IE>803879214167</IE><IM>" + words + "</IM>"),
                         "</ICMSTot>", "</ICMSTot><ISSQNtot><vServ>10.00</vServ><vBC>10.00</vBC><vISS>0.50</vISS></ISSQNtot>")},
        {"NÚMERO", rtl::ReplaceAll(document, "</transp>",
                                   "</transp><cobr><fat><nFat>" + words + "</nFat><vOrig>1.00</vOrig><vLiq>1.00</vLiq></fat></cobr>")},
        {"NÚMERO", rtl::ReplaceAll(document, "</transp>",
                                   "</transp><cobr><dup><nDup>" + words + "</nDup><vDup>1.00</vDup></dup></cobr>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString pdf = Print(c.xml, TzorTipoImpressao::tiRetrato, true);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QString raw = Flat(RawText(pdf));
        EXPECT_TRUE(raw.contains(Q(c.caption) + QStringLiteral(": (...) PALAVRA")));
        for (const QString& word : Q(words).split(u' '))
            EXPECT_TRUE(raw.contains(word)) << word.toStdString();
    }
}

// How often each word of a PDF prints, over all its pages.
std::map<QString, int> WordCounts(const QString& pdf)
{
    std::map<QString, int> counts;
    for (const reporttest::PdfWordPage& page : reporttest::PdfWords(pdf))
        for (const reporttest::PdfWord& word : page.words)
            ++counts[word.text];
    return counts;
}

// An issuer name and an infCpl of 8,000 numbered words each (over 100,000
// characters, far past the schema's limits): every word prints, the
// infCpl's once, over the pages the additional data continues on.
TEST_F(DanfeDocuments400, AVeryLongIssuerNameOrInfCplPrintsWhole)
{
    std::string words;
    for (int i = 0; i < 8000; ++i)
        words += (i ? " " : "") + std::string("PALAVRA") + std::to_string(100000 + i);
    const std::string document = OneItemDocument();
    const struct {
        const char* value;
        std::string xml;
        bool once;  // the issuer's name also starts the receipt stub's line
    } cases[] = {
        {"xNome", rtl::ReplaceAll(document, "<xNome>Alimentos Ltda.</xNome>", "<xNome>" + words + "</xNome>"), false},
        {"infCpl",
         rtl::ReplaceAll(document, "<infCpl>", "<infCpl>" + words + " "), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::map<QString, int> counts = WordCounts(Print(c.xml, TzorTipoImpressao::tiRetrato));
        for (const QString& word : Q(words).split(u' ')) {
            const auto found = counts.find(word);
            ASSERT_NE(found, counts.end()) << word.toStdString();
            if (c.once) {
                EXPECT_EQ(found->second, 1) << word.toStdString();
            }
        }
    }
}

// 120 instalments (the most a file holds), alone and with a 5,000-character
// text (the most infCpl holds) after thirty items, on the portrait page's
// 60 slots and the landscape's 15: each instalment's number, due date and
// value printed once, those beyond the slots in the additional data, and
// every word of the text, however many pages the additional data goes on
// over; each page counts itself among them ("FL. n/N"); no word over
// another or off the page.
TEST_F(DanfeDocuments400, InstalmentsBeyondTheSlotsContinueInTheAdditionalData)
{
    std::string text;
    for (int i = 0; text.size() < 5000; ++i)
        text += (i ? " " : "") + std::string("TEXTO") + framework::FillLeftToWidth(std::to_string(i), 4, '0');
    text.resize(5000);  // the last word cut short is a word of its own
    if (text.back() == ' ')
        text.back() = 'X';
    const struct {
        TzorTipoImpressao layout;
        int slotCount;
        bool longText;
    } cases[] = {{TzorTipoImpressao::tiRetrato, 60, false},
                 {TzorTipoImpressao::tiPaisagem, 15, false},
                 {TzorTipoImpressao::tiRetrato, 60, true},
                 {TzorTipoImpressao::tiPaisagem, 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(LayoutName(c.layout)) + (c.longText ? " with the text" : ""));
        std::string dups;
        std::vector<std::array<std::string, 3>> printed;
        for (int i = 1; i <= 120; ++i) {
            const rtl::TDateTime due = rtl::EncodeDate(2025, 1, 1) + i;
            const std::string number = "P" + framework::FillLeftToWidth(std::to_string(i), 3, '0');
            const std::string cents = framework::FillLeftToWidth(std::to_string(i), 3, '0') + ".56";
            dups += "<dup><nDup>" + number + "</nDup><dVenc>" + rtl::FormatDateTime("yyyy-mm-dd", due) +
                    "</dVenc><vDup>1" + cents + "</vDup></dup>";
            printed.push_back({number, rtl::FormatDateTime("dd/mm/yyyy", due), "1." + rtl::ReplaceAll(cents, ".", ",")});
        }
        std::string xml = rtl::ReplaceAll(OneItemDocument(), "<pag>", "<cobr>" + dups + "</cobr><pag>");
        if (c.longText) {  // and thirty items before it
            const std::size_t from = xml.find("<infCpl>") + 8;
            xml.replace(from, xml.find("</infCpl>") - from, text);
            const std::size_t det = xml.find("<det nItem=\"1\">");
            const std::size_t end = xml.find("</det>") + 6;
            const std::string item = xml.substr(det, end - det);
            for (int i = 2; i <= 30; ++i)
                xml.insert(end, rtl::ReplaceAll(item, "nItem=\"1\"", "nItem=\"" + std::to_string(32 - i) + "\""));
        }
        const QString pdf = Print(xml, c.layout);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        std::map<QString, int> counts = WordCounts(pdf);
        for (const auto& instalment : printed)
            for (const std::string& part : instalment)
                EXPECT_EQ(counts[Q(part)], 1) << part;
        if (c.longText) {
            for (const QString& word : Q(text).split(u' '))
                EXPECT_EQ(counts[word], 1) << word.toStdString();
        }
        const auto& first = printed[static_cast<std::size_t>(c.slotCount)];
        EXPECT_TRUE(Flat(RawText(pdf)).contains(Q("DUPLICATAS: " + first[0] + " - " + first[1] + " - " + first[2])));
        const int pages = static_cast<int>(reporttest::PdfWords(pdf).size());
        if (c.longText) {
            EXPECT_GE(pages, 3);
        }
        for (int page = 1; page <= pages; ++page) {
            EXPECT_TRUE(reporttest::PdfText(pdf, page).contains(QStringLiteral("FL. %1/%2").arg(page).arg(pages)))
                << "page " << page;
        }
    }
}

// Items of two to eight lines (the product's name and its additional
// data), many pages of them: the lines of each item print together on one
// page, every line once.
TEST_F(DanfeDocuments400, AnItemsLinesStayTogetherOnOnePage)
{
    std::string xml = OneItemDocument();
    const std::size_t from = xml.find("<det nItem=\"1\">");
    const std::size_t to = xml.find("</det>") + 6;
    const std::string det = xml.substr(from, to - from);
    std::string dets;
    std::map<QString, int> lineItem;  // each additional line's item
    for (int item = 1; item <= 90; ++item) {
        std::string lines;
        for (int line = 1; line <= 1 + item % 7; ++line) {
            const std::string word = "I" + framework::FillLeftToWidth(std::to_string(item), 2, '0') + "L" + std::to_string(line);
            lines += (line > 1 ? ";" : "") + word;
            lineItem[Q(word)] = item;
        }
        dets += rtl::ReplaceAll(rtl::ReplaceAll(det, "nItem=\"1\"", "nItem=\"" + std::to_string(item) + "\""), "</det>",
                                "<infAdProd>" + lines + "</infAdProd></det>");
    }
    xml.replace(from, to - from, dets);
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString pdf = Print(xml, layout);
        const std::vector<reporttest::PdfWordPage> pages = reporttest::PdfWords(pdf);
        ASSERT_GE(pages.size(), 3u);
        std::map<int, std::set<int>> itemPages;
        std::map<QString, int> counts;
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (const reporttest::PdfWord& word : pages[p].words)
                if (const auto at = lineItem.find(word.text); at != lineItem.end()) {
                    itemPages[at->second].insert(static_cast<int>(p) + 1);
                    ++counts[word.text];
                }
        for (const auto& [word, item] : lineItem)
            EXPECT_EQ(counts[word], 1) << word.toStdString();
        for (const auto& [item, onPages] : itemPages)
            EXPECT_EQ(onPages.size(), 1u) << "item " << item << " is cut across pages";
    }
}

// Values too long for their places print whole: a stub summary of the
// user's own continues in the additional data; an item's quantity, unit
// price and amounts too long for their columns wrap in them; a further
// volume's species and brand continue in the additional data after their
// captions. No word over another.
TEST_F(DanfeDocuments400, ValuesTooLongForTheirPlacesPrintWhole)
{
    std::string summary;
    for (int i = 0; i < 40; ++i)
        summary += (i ? " " : "") + std::string("RESUMO") + framework::FillLeftToWidth(std::to_string(i), 3, '0');
    std::string xml = OneItemDocument();
    const auto value = [&xml](const std::string& tag, const std::string& text) {  // every such element's
        const std::string open = "<" + tag + ">", close = "</" + tag + ">";
        const std::size_t from = xml.find(open);
        xml = rtl::ReplaceAll(xml, xml.substr(from, xml.find(close, from) + close.size() - from), open + text + close);
    };
    value("qCom", "98765432101.1234");
    value("vUnCom", "8765432101.1234567890");
    value("vProd", "9876543210987.65");
    const std::string species = "ESPECIE01 ESPECIE02 ESPECIE03 ESPECIE04 ESPECIE05 ESPECIE06";
    const std::string brand = "MARCA0001 MARCA0002 MARCA0003 MARCA0004 MARCA0005 MARCA0006";
    const std::size_t vol = xml.find("</vol>") + 6;
    xml.insert(vol, "<vol><qVol>2</qVol><esp>" + species + "</esp><marca>" + brand + "</marca></vol>");
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        printers_.push_back(std::make_unique<DanfePrinter>());
        DanfePrinter& p = *printers_.back();
        p.danfe.ApplyTipoDANFE(layout);
        p.danfe.ExibirResumoCanhoto_Texto = summary;
        const std::string file = p.dir.Path() + "document.xml";
        rtl::WriteFileBytes(file, xml);
        const QString pdf = p.Print(file).at(0);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QString raw = Flat(RawText(pdf));
        std::map<QString, int> counts = WordCounts(pdf);
        for (const std::string& words : {summary, species, brand})
            for (const QString& word : Q(words).split(u' '))
                EXPECT_EQ(counts[word], 1) << word.toStdString();
        EXPECT_TRUE(raw.contains(QStringLiteral("(...) RESUMO"))) << raw.toStdString();
        EXPECT_TRUE(raw.contains(QStringLiteral("ESPÉCIE: (...) ESPECIE")));
        EXPECT_TRUE(raw.contains(QStringLiteral("MARCA: (...) MARCA")));
        QString joined = raw;
        joined.remove(u' ');
        for (const char* value : {"98.765.432.101,1234", "9.876.543.210.987,65"})
            EXPECT_TRUE(joined.contains(QString::fromLatin1(value))) << value;
    }
}

// An issuer's name of 800 characters and a nature of the operation of 200,
// on the portrait and the landscape page: no word over another box; each
// word of both printed once in its box or in the additional data after the
// box's caption, the name's first words once more in the stub's sentence,
// which stays whole with the name shortened.
TEST_F(DanfeDocuments400, LongIssuerValuesContinueInTheAdditionalData)
{
    // Words of their own, the last one lengthened to the size.
    const auto words = [](const char* stem, int count, std::size_t size) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? " " : "") + std::string(stem) + framework::FillLeftToWidth(std::to_string(i), 3, '0');
        return text + std::string(size - text.size(), 'X');
    };
    const std::string name = words("NOME", 100, 800);
    const std::string natOp = words("NATOP", 22, 200);
    ASSERT_EQ(name.size(), 800u);
    ASSERT_EQ(natOp.size(), 200u);
    std::string xml = OneItemDocument();
    const std::size_t issuer = xml.find("<xNome>", xml.find("<emit>")) + 7;
    xml.replace(issuer, xml.find("</xNome>", issuer) - issuer, name);
    const std::size_t nature = xml.find("<natOp>") + 7;
    xml.replace(nature, xml.find("</natOp>") - nature, natOp);
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString pdf = Print(xml, layout);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        std::map<QString, int> counts = WordCounts(pdf);
        for (const QString& word : Q(natOp).split(u' '))
            EXPECT_EQ(counts[word], 1) << word.toStdString();
        // The stub's share: the name's first words, then "(...)".
        const QStringList nameWords = Q(name).split(u' ');
        int inStub = 0;
        while (inStub < nameWords.size() && counts[nameWords[inStub]] == 2)
            ++inStub;
        EXPECT_GT(inStub, 0);
        EXPECT_LT(inStub, nameWords.size());
        for (int i = inStub; i < nameWords.size(); ++i)
            EXPECT_EQ(counts[nameWords[i]], 1) << nameWords[i].toStdString();
        const QString raw = Flat(RawText(pdf));
        EXPECT_TRUE(raw.contains(QStringLiteral("IDENTIFICAÇÃO DO EMITENTE: (...) NOME")));
        EXPECT_TRUE(raw.contains(QStringLiteral("NATUREZA DE OPERAÇÃO: (...) NATOP")));
        EXPECT_TRUE(raw.contains(QStringLiteral("(...) OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO")));
    }
}

// An item row taller than the room left under the header blocks begins on
// page 1 (its code, values and first lines) and goes on at the top of the
// next pages, every line once, none over another word.
TEST_F(DanfeDocuments400, AnItemTallerThanTheRoomLeftBeginsOnPageOne)
{
    std::string lines;
    for (int i = 1; i <= 70; ++i)
        lines += (i > 1 ? ";" : "") + std::string("OBSERVACAO ") + (i < 10 ? "0" : "") + std::to_string(i);
    std::string xml = OneItemDocument();
    const std::size_t det = xml.find("</det>");
    xml.replace(det, 6, "<infAdProd>" + lines + "</infAdProd></det>");
    for (TzorTipoImpressao layout : {TzorTipoImpressao::tiRetrato, TzorTipoImpressao::tiPaisagem}) {
        SCOPED_TRACE(LayoutName(layout));
        const QString pdf = Print(xml, layout);
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QString first = reporttest::PdfText(pdf, 1);
        EXPECT_TRUE(first.contains(QStringLiteral("COOKIES GRANOLA")));
        EXPECT_TRUE(first.contains(QStringLiteral("OBSERVACAO 01")));
        const QString all = reporttest::PdfText(pdf);
        for (int i = 1; i <= 70; ++i) {
            const QString line = QStringLiteral("OBSERVACAO %1").arg(i, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(all.count(line), 1) << line.toStdString();
        }
    }
}

// A landscape page 1 whose header blocks (15 instalments, six volumes)
// leave no room for an item row: the item table starts on page 2 with every
// row, and nothing on page 1 is drawn over the additional data.
TEST_F(DanfeDocuments400, ALongHeaderLeavesNoEmptyItemTableOverTheFooter)
{
    std::string xml = OneItemDocument();
    const std::size_t from = xml.find("<det nItem=\"1\">");
    const std::size_t to = xml.find("</det>") + 6;
    const std::string det = xml.substr(from, to - from);
    std::string dets;
    for (int i = 1; i <= 7; ++i)
        dets += rtl::ReplaceAll(det, "nItem=\"1\"", "nItem=\"" + std::to_string(i) + "\"");
    xml.replace(from, to - from, dets);
    std::string dups;
    for (int i = 1; i <= 15; ++i)
        dups += "<dup><nDup>" + std::to_string(i) + "</nDup><dVenc>2018-09-01</dVenc><vDup>1.00</vDup></dup>";
    xml = rtl::ReplaceAll(xml, "<pag>", "<cobr>" + dups + "</cobr><pag>");
    std::string volumes;
    for (int i = 0; i < 6; ++i)
        volumes += "<vol><qVol>1</qVol><esp>CAIXA</esp></vol>";
    const std::size_t vol = xml.find("<vol>");
    xml.replace(vol, xml.find("</vol>") + 6 - vol, volumes);

    const QString pdf = Print(xml, TzorTipoImpressao::tiPaisagem);
    const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QString first = reporttest::PdfText(pdf, 1);
    const QString second = reporttest::PdfText(pdf, 2);
    EXPECT_EQ(first.count(QStringLiteral("COOKIES")) + second.count(QStringLiteral("COOKIES")), 7);
    if (first.count(QStringLiteral("COOKIES")) == 0) {
        EXPECT_FALSE(first.contains(QStringLiteral("DADOS DO PRODUTO")));
    }
}

// A cancellation registered in the file (after the nfeProc, or inside it)
// prints the document as cancelled on every layout, with the event's
// protocol and without the key's barcode.
TEST_F(DanfeDocuments400, ACancellationRegisteredInTheFilePrintsAsCancelled)
{
    const std::string after = Fixture("danfe/nfe_cancelada_evento.xml");
    std::string inside = after;
    const std::size_t close = inside.find("</nfeProc>");
    const std::size_t event = inside.find("<procEventoNFe");
    const std::string eventText = inside.substr(event);
    inside.erase(event);
    inside.insert(close, eventText);
    for (const std::string& xml : {after, inside})
        for (TzorTipoImpressao layout : kLayouts) {
            SCOPED_TRACE(LayoutName(layout));
            const QString pdf = Print(xml, layout);
            ASSERT_EQ(Last().component.Documents().Count(), 1);
            const QString text = Flat(reporttest::PdfText(pdf));
            EXPECT_TRUE(text.contains(QStringLiteral("NF-e CANCELADA"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("AUTORIZAÇÃO DE USO")));
            EXPECT_FALSE(text.contains(QStringLiteral("Protocolo de Autorização")));
            EXPECT_TRUE(text.contains(QStringLiteral("135180553771234")));
            if (layout != TzorTipoImpressao::tiSimplificado && reporttest::ToolAvailable(QStringLiteral("zbarimg"))) {
                const QStringList codes = PageBarcodes(pdf, 1, Last().dir.Path());
                EXPECT_FALSE(codes.join(u' ').contains(QStringLiteral("CODE-128"))) << codes.join(u' ').toStdString();
            }
        }
}

}  // namespace
}  // namespace nfe_print
