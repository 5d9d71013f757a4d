// The DACTE's pages as a reader holds them, on both papers: every
// originating document on the pages in order, every band inside the page,
// no word printed over another.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <tuple>

#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "cte_print/DACTeRLRetrato.h"
#include "cte_print/DACTeValues.h"
#include "report/Fonts.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/cte_print/DacteFixture.h"
#include "tests/report/PdfTools.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::TzorTamanhoPapel;

const char* PaperName(TzorTamanhoPapel paper) { return paper == TzorTamanhoPapel::tpA5 ? "A5" : "A4"; }

// The words of a PDF, each with its 1-based page.
struct PageWord {
    int page = 0;
    QRectF box;
    QString text;
};

std::vector<PageWord> WordsOfPages(const QString& pdf)
{
    std::vector<PageWord> words;
    const std::vector<reporttest::PdfWordPage> pages = reporttest::PdfWords(pdf);
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const reporttest::PdfWord& w : pages[p].words)
            words.push_back({static_cast<int>(p) + 1, w.box, w.text});
    return words;
}

// The texts of a prepared page set that do not stand whole inside their
// box, their band and the page: a value running past its box, a line cut at
// the bottom of its band, a band below the page's edge.
std::vector<std::string> TextsOutOfPlace(const report::PageSet& pages)
{
    std::vector<std::string> faults;
    for (int p = 0; p < pages.PageCount(); ++p) {
        const report::Page& page = pages.pages[p];
        const QRectF paper(QPointF(0, 0), page.SizeUnits());
        for (const report::PageItem& item : page.items) {
            const auto* text = std::get_if<report::TextItem>(&item.body);
            if (!text || text->angle != 0 || text->text.trimmed().isEmpty() || text->pageText)
                continue;
            const report::FontMetrics metrics = report::MeasureFont(text->font);
            const QRectF run(text->box.left() + text->origin.x(), text->box.top() + text->origin.y() - metrics.ascent,
                             report::MeasureText(text->font, text->text), metrics.lineHeight);
            const auto inside = [&run](const QRectF& area) {
                return run.left() >= area.left() - 0.5 && run.right() <= area.right() + 0.5 &&
                       run.top() >= area.top() - 1 && run.bottom() <= area.bottom() + 1;
            };
            const char* where = !inside(paper)                                            ? "outside the page"
                                : !item.clip.isEmpty() && !inside(item.clip)              ? "cut by its band"
                                : run.left() < text->box.left() - 0.5 || run.right() > text->box.right() + 0.5
                                    ? "past its box"
                                    : nullptr;
            if (where)
                faults.push_back("p" + std::to_string(p + 1) + " \"" + text->text.toStdString() + "\" " + where);
        }
    }
    return faults;
}

// The formatted keys of the originating documents, in the order the pages
// print them (the CT-e's own key left out), with the page of each.
std::vector<std::string> KeysOnPages(const std::vector<PageWord>& words, std::vector<int>* pages,
                                     const std::string& ownKey)
{
    // Rows of a page top to bottom, each left to right.
    std::vector<PageWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PageWord& a, const PageWord& b) {
        return std::tuple(a.page, a.box.top(), a.box.left()) < std::tuple(b.page, b.box.top(), b.box.left());
    });
    std::vector<std::string> keys;
    std::string key;
    int groups = 0;
    // A key is eleven words of four characters in a row.
    static const QRegularExpression four(QStringLiteral("^[0-9A-Z]{4}$"));
    for (const PageWord& w : sorted) {
        if (four.match(w.text).hasMatch()) {
            key += (groups ? " " : "") + w.text.toStdString();
            if (++groups == 11 && key != ownKey) {
                keys.push_back(key);
                pages->push_back(w.page);
            }
            if (groups == 11) {
                key.clear();
                groups = 0;
            }
        } else {
            key.clear();
            groups = 0;
        }
    }
    return keys;
}

class DactePages : public dactetest::DactePdfTest {
protected:
    void SetUp() override
    {
        DactePdfTest::SetUp();
        dacte_.Sistema = "Brevant Quillo";
    }

    // The pages of a CT-e's DACTE on the paper under test (with the logo of
    // that file, when given).
    const report::PageSet& Prepared(const cte::TCTe& c, const std::string& logo = {})
    {
        form_ = GetParam() == TzorTamanhoPapel::tpA5 ? cte_print::TfrmDACTeRLRetratoA5::Create()
                                                     : cte_print::TfrmDACTeRLRetrato::Create();
        cte_print::TDACTeSettings settings;
        settings.Sistema = "Brevant Quillo";
        settings.Logo = logo;
        form_->Setup(c, settings,
                     GetParam() == TzorTamanhoPapel::tpA5 ? cte_print::TDACTePage::A5 : cte_print::TDACTePage::A4);
        return form_->RLCTe.Prepare(report::OutputKind::Pdf);
    }

    // The CT-e's own key, in the header of every page.
    std::string OwnKey() { return vxtest::paper::KeyInGroups(vxtest::paper::AccessKey(Document().infCTe.Id)); }
    static std::string Fixture(const char* name) { return vxtest::FixturesDir() + "dacte/" + name; }

    std::unique_ptr<cte_print::TfrmDACTeRL> form_;
};

// Nine invoices and ten observation lines: page 1 is full before the
// documents start, and every document still prints, in order, under the
// column headings of its page.
TEST_P(DactePages, EveryOriginatingDocumentPrintsInOrder)
{
    const QString pdf = Print(Fixture("dacte_nove_chaves_dez_linhas.xml"));
    const cte::TCTe& c = Document();
    std::vector<std::string> expected;
    for (int i = 0; i < c.infCTeNorm.infDoc.infNFe.Count(); ++i)
        expected.push_back(vxtest::paper::KeyInGroups(c.infCTeNorm.infDoc.infNFe.ItemAt(i).chave));
    ASSERT_EQ(expected.size(), 9u);
    const std::vector<PageWord> words = WordsOfPages(pdf);
    std::vector<int> pages;
    const std::vector<std::string> printed = KeysOnPages(words, &pages, OwnKey());
    EXPECT_EQ(printed, expected);
    for (int page : pages)
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [page](const PageWord& w) {
            return w.page == page && w.text == QStringLiteral("EMITENTE");
        })) << "no column headings on page " << page;
}

// The air band, the ICMS situation of a CT-e by tax substitution and ten
// lines of observations: each text whole, inside its box and the page.
TEST_P(DactePages, EveryTextStandsInsideItsBoxAndThePage)
{
    std::vector<std::string> files = {Fixture("dacte_aereo.xml"), Fixture("dacte_nove_chaves_dez_linhas.xml")};
    const bool corpus = !vxtest::SharedDir().empty();
    if (corpus)
        files.push_back(vxtest::SharedDir() + "samples/cte/bfr__dacte_icms_st.xml");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        cte_.Documents().Clear();
        cte_.Documents().LoadDocumentsFromFile(file);
        const std::vector<std::string> faults = TextsOutOfPlace(Prepared(Document()));
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
    VX_SKIP_UNLESS(corpus, "no ../shared corpus: the CT-e by tax substitution was not printed");
}

// Every caption of the header at the captions' size, inside its box.
TEST_P(DactePages, HeaderCaptionsAreLegible)
{
    cte_.Documents().LoadDocumentsFromFile(Fixture("dacte_aereo.xml"));
    const report::PageSet& pages = Prepared(Document());
    std::map<QString, double> sizes;
    for (const report::PageItem& item : pages.pages[0].items)
        if (const auto* text = std::get_if<report::TextItem>(&item.body))
            sizes[text->text] = text->font.size;
    for (const char* caption : {"INSC. SUFRAMA DO DESTINAT\xC1RIO", "FORMA DE PAGAMENTO", "TIPO DO SERVI\xC7O",
                                "DATA E HORA DE EMISS\xC3O"})
        EXPECT_EQ(sizes[report::ToQString(caption)], sizes[QStringLiteral("MODELO")]) << caption;
}

// The QR code of a CT-e that carries its address: on the header of every
// page, square and crisp, read back as exactly that address; a CT-e
// without one prints none.
TEST_P(DactePages, QrCodeHoldsTheDocumentsAddress)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    SKIP_WITHOUT_TOOL("pdftoppm");
    const QString pdf = Print(Fixture("dacte_nove_chaves_dez_linhas.xml"));
    const std::string address = Document().infCTeSupl.qrCodCTe;
    ASSERT_EQ(address, "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=42240302484555000343570020003396861081562222"
                       "&tpAmb=2");
    const QString work = QString::fromStdString(dir_.Path());
    const int pages = reporttest::PdfInfo(pdf, "Pages").toInt();
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        const QString png = work + QStringLiteral("qr%1.png").arg(page);
        reporttest::PdfPageImage(pdf, page, 300, work).save(png);
        const QStringList codes = reporttest::DecodeBarcodes(png);
        EXPECT_EQ(codes.filter(QStringLiteral("QR-Code:")),
                  QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(address)})
            << "page " << page;
    }
    const report::PageSet& prepared = Prepared(Document());
    int pictures = 0;
    for (const report::PageItem& item : prepared.pages[0].items)
        if (const auto* image = std::get_if<report::ImageItem>(&item.body); image && !image->smooth) {
            ++pictures;
            EXPECT_DOUBLE_EQ(image->target.width(), image->target.height());
        }
    EXPECT_EQ(pictures, 1);

    Document().infCTeSupl.qrCodCTe.clear();
    dacte_.ImprimirPDF(&Document());
    const QString png = work + QStringLiteral("none.png");
    reporttest::PdfPageImage(pdf, 1, 300, work).save(png);
    EXPECT_EQ(reporttest::DecodeBarcodes(png).filter(QStringLiteral("QR-Code:")), QStringList{});
}

// A CT-e that came with its registered cancellation prints as cancelled.
TEST_P(DactePages, CTeWithItsRegisteredCancellationPrintsCancelled)
{
    const QString pdf = Print(Fixture("dacte_com_evento_cancelamento.xml"));
    EXPECT_TRUE(reporttest::PdfText(pdf).contains(QStringLiteral("CT-e CANCELADO")));
}

// The DACTE prints the document's own number and protocol whatever the
// file's spelling: blanks inside tags and processing instructions change
// nothing.
TEST_P(DactePages, AnySpellingPrintsTheDocumentsOwnNumber)
{
    const std::string file = rtl::ReadFileBytes(Fixture("dacte_aereo.xml"));
    const vxtest::Spelling spellings[] = {
        {"blanks inside tags",
         {{"<nCT>99203223</nCT>", "<nCT >99203223</nCT\n>"}, {"<protCTe versao", "<protCTe\n versao"}}},
        {"numbers in processing instructions",
         {{"<infCte ", "<?x <nCT>987654321</nCT>?><infCte "}, {"<cUF>", "<?x <nCT>987654321</nCT>?><cUF>"}}},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.name);
        const std::string xml = vxtest::Edited(file, s.edits);
        const std::string path = dir_.Path() + "spelling.xml";
        rtl::WriteFileBytes(path, xml);
        const QString text = reporttest::PdfText(Print(path));
        EXPECT_TRUE(text.contains(QStringLiteral("099.203.223"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("987.654.321")));
        EXPECT_TRUE(text.contains(QStringLiteral("2324240111249023")));
    }
}

// The same CT-e issued in the test environment: the homologation mark and
// the cancellation mark, and the cancellation's protocol where the
// authorisation's stood, one page, no word over another.
TEST_P(DactePages, CTeCancelledUnderHomologationPrintsBothMarksAndTheCancellationProtocol)
{
    const std::string file = dir_.Path() + "homologacao.xml";
    rtl::WriteFileBytes(file, rtl::ReplaceAll(rtl::ReadFileBytes(Fixture("dacte_com_evento_cancelamento.xml")),
                                              "<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>"));
    const QString pdf = Print(file);
    const QString text = reporttest::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CT-e CANCELADO")));
    EXPECT_TRUE(text.contains(QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO")));
    EXPECT_TRUE(text.contains(QStringLiteral("342240000000123")));
    EXPECT_FALSE(text.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
    EXPECT_EQ(reporttest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(reporttest::OverlappingOrOutsideWords(pdf), QStringList{});
    EXPECT_EQ(TextsOutOfPlace(Prepared(Document())), std::vector<std::string>{});
}

// Every CT-e of the corpus and of our fixtures, as its reader holds the
// paper: each originating invoice's key on the pages in order, no word over
// another, every text inside its box, its band and the page.
TEST_P(DactePages, EveryCTeOfTheCorpusPrintsWholeAndReadable)
{
    std::vector<std::string> files = vxtest::SampleFiles("cte");
    for (const char* name : {"dacte_aereo.xml", "dacte_nove_chaves_dez_linhas.xml", "dacte_com_evento_cancelamento.xml"})
        files.push_back(Fixture(name));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const QString pdf = Print(file);
        const cte::TCTe& c = Document();
        std::vector<std::string> keys;
        for (int i = 0; i < c.infCTeNorm.infDoc.infNFe.Count(); ++i)
            keys.push_back(vxtest::paper::KeyInGroups(c.infCTeNorm.infDoc.infNFe.ItemAt(i).chave));
        const std::vector<PageWord> words = WordsOfPages(pdf);
        std::vector<int> pages;
        EXPECT_EQ(KeysOnPages(words, &pages, OwnKey()), keys);
        EXPECT_EQ(reporttest::OverlappingOrOutsideWords(pdf), QStringList{});
        EXPECT_EQ(TextsOutOfPlace(Prepared(c)), std::vector<std::string>{});
    }
}

// The issuer box of page 1 (its frame 330 wide at the header's left): the
// texts printed inside it, and those of every page outside it, each run
// together without blanks (a long word wraps between its characters), and
// the smallest size inside.
struct IssuerBox {
    QString inside;
    QString outside;
    double smallestSize = 100;
    bool logo = false;
};

QString WithoutBlanks(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

IssuerBox ReadIssuerBox(const report::PageSet& pages)
{
    IssuerBox box;
    QRectF frame;
    for (const report::PageItem& item : pages.pages[0].items)
        if (const auto* rect = std::get_if<report::RectItem>(&item.body);
            rect && frame.isEmpty() && std::abs(rect->rect.width() - 330) < 0.01)
            frame = rect->rect;
    EXPECT_FALSE(frame.isEmpty()) << "no issuer box";
    for (const report::PageItem& item : pages.pages[0].items)
        if (const auto* image = std::get_if<report::ImageItem>(&item.body))
            box.logo = box.logo || frame.contains(image->target);
    for (int p = 0; p < pages.PageCount(); ++p)
        for (const report::PageItem& item : pages.pages[p].items) {
            const auto* text = std::get_if<report::TextItem>(&item.body);
            if (!text)
                continue;
            const double baseline = text->box.top() + text->origin.y();
            const bool inside = p == 0 && text->box.left() >= frame.left() - 0.5 &&
                                text->box.right() <= frame.right() + 0.5 && baseline > frame.top() &&
                                baseline < frame.bottom();
            (inside ? box.inside : box.outside) += WithoutBlanks(text->text);
            if (inside)
                box.smallestSize = std::min(box.smallestSize, text->font.size);
        }
    return box;
}

// A carrier's long name and real addresses, up to the schema's maxima: the
// name and every line of the issuer box print, never smaller than the
// smallest legible size; what the box cannot hold continues in the
// observations, never the CNPJ or the IE; a real address fits the box.
TEST_P(DactePages, IssuerBoxPrintsTheNameAndEveryLine)
{
    const std::string sixty(60, 'W');
    struct Case {
        const char* name;
        std::string xNome, xLgr, nro, xCpl, xBairro, xMun;
        bool fitsTheBox;
    };
    const Case cases[] = {
        {"a carrier's name and a real address", "TRANSPORTADORA RODOVIARIA DE CARGAS E ENCOMENDAS DO BRASIL S/A",
         "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIV", "1830", "BLOCO B SALA 1204 TORRE NORTE",
         "VILA NOVA CONCEICAO", "SAO PAULO", true},
        {"the schema's maxima in words", "TRANSPORTADORA RODOVIARIA DE CARGAS E ENCOMENDAS DO BRASIL S/A",
         "RUA " + std::string(28, 'L') + " " + std::string(27, 'M'), std::string(60, '9'),
         "SALA " + std::string(27, 'C') + " " + std::string(27, 'D'), "BAIRRO " + std::string(52, 'B'),
         "MUNICIPIO " + std::string(50, 'X'), false},
        // The complement and the district end in letters of their own (that
        // begin no line), so that each line is found apart from the others.
        {"the schema's maxima without blanks", sixty, sixty, sixty, sixty.substr(1) + "Q", sixty.substr(1) + "K",
         sixty, false},
    };
    // A logo narrows the name and the lines to its right.
    const std::string logoFile = dir_.Path() + "logo.png";
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(logoFile), "PNG"));
    for (const auto& [k, logoName] :
         {std::pair{cases[0], std::string()}, std::pair{cases[1], std::string()}, std::pair{cases[2], std::string()},
          std::pair{cases[0], logoFile}, std::pair{cases[2], logoFile}}) {
        SCOPED_TRACE(k.name + std::string(logoName.empty() ? "" : ", with a logo"));
        std::unique_ptr<cte::TCTe> c = dactetest::RoadCTe();
        c->Emit.xNome = k.xNome;
        cte::TEnderEmit& a = c->Emit.enderEmit;
        a.xLgr = k.xLgr;
        a.nro = k.nro;
        a.xCpl = k.xCpl;
        a.xBairro = k.xBairro;
        a.xMun = k.xMun;
        a.UF = "SP";
        a.CEP = 4543011;
        a.fone = "1130456789";
        const IssuerBox box = ReadIssuerBox(Prepared(*c, logoName));
        const auto in = [](const QString& text, const std::string& piece) {
            return text.contains(WithoutBlanks(dactetest::Q(piece)));
        };
        EXPECT_EQ(box.logo, !logoName.empty());
        EXPECT_GE(box.smallestSize, report::kSmallestLegibleSize);
        EXPECT_TRUE(in(box.inside, k.xNome)) << box.inside.toStdString();
        // The issuer's lines in the box's order, as the paper holds them.
        const std::string cnpj = "CNPJ: 78.408.960/0001-82", ie = "INSCRIÇÃO ESTADUAL: 0960000001";
        const std::vector<std::string> lines = {k.xLgr + ", " + k.nro, k.xCpl, k.xBairro,
                                                "CEP: 04543-011 - " + k.xMun + " - SP", cnpj, ie,
                                                "TELEFONE: (11)3045-6789"};
        EXPECT_TRUE(in(box.inside, cnpj)) << box.inside.toStdString();
        EXPECT_TRUE(in(box.inside, ie)) << box.inside.toStdString();
        // Lines leave from the last up (the telephone first), never the
        // CNPJ or the IE, and continue in the box's order after the
        // continuation's mark.
        std::vector<std::string> gone;
        for (const std::string& line : lines) {
            if (line == cnpj || line == ie)
                continue;
            if (!in(box.inside, line)) {
                gone.push_back(line);
            } else {
                EXPECT_TRUE(gone.empty()) << line << " stayed after a line that left";
            }
        }
        if (k.fitsTheBox) {
            EXPECT_EQ(gone, std::vector<std::string>{});
        }
        std::string continued = "EMITENTE: (...) ";
        for (std::size_t i = 0; i < gone.size(); ++i)
            continued += (i ? " - " : "") + gone[i];
        EXPECT_EQ(in(box.outside, continued), !gone.empty()) << continued << " in " << box.outside.toStdString();
        EXPECT_EQ(in(box.outside, "EMITENTE: (...)"), !gone.empty());
        EXPECT_EQ(TextsOutOfPlace(Prepared(*c, logoName)), std::vector<std::string>{});
    }
}

// Cargo quantities past what page 1's box holds, up to 150 rows: the block
// keeps its place on page 1 with the first rows its paper's box holds, and
// every row prints once, the rest on the following pages, nothing past the
// page's edge.
TEST_P(DactePages, EveryCargoQuantityPrintsOnceInsideThePage)
{
    for (const int rows : {30, 150}) {
        SCOPED_TRACE(rows);
        std::unique_ptr<cte::TCTe> c = dactetest::RoadCTe();
        std::vector<QString> values;
        for (int i = 0; i < rows; ++i) {
            auto& q = c->infCTeNorm.infCarga.infQ.AddItem();
            const bool weight = i % 2 == 0;
            q.cUnid = weight ? framework::TUnidMed::uKG : framework::TUnidMed::uUNIDADE;
            q.tpMed = weight ? "PESO BRUTO" : "VOLUMES";
            q.qCarga = rtl::Currency::FromDouble(1000 + i + 0.5);
            values.push_back(dactetest::Q(cte_print::Quantity(1000 + i + 0.5) + (weight ? "" : "/VOLUMES")));
        }
        const report::PageSet& pages = Prepared(*c);
        // Where each text prints: its page and its baseline.
        std::map<QString, std::vector<std::pair<int, double>>> placesOf;
        for (int p = 0; p < pages.PageCount(); ++p)
            for (const report::PageItem& item : pages.pages[p].items)
                if (const auto* text = std::get_if<report::TextItem>(&item.body))
                    placesOf[text->text].emplace_back(p + 1, text->box.top() + text->origin.y());
        // Page 1's box keeps the first rows it holds, 12 on A4 and 5 on A5
        // (the weights and the volumes a column each, the i-th value in
        // row i / 2); the rest continue below the continuation's title.
        const auto& title = placesOf[QStringLiteral("QUANTIDADES DA CARGA (CONTINUAÇÃO)")];
        ASSERT_EQ(title.size(), 1u);
        const std::size_t inTheBox = GetParam() == TzorTamanhoPapel::tpA5 ? 5 : 12;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto& places = placesOf[values[i]];
            ASSERT_EQ(places.size(), 1u) << values[i].toStdString();
            EXPECT_EQ(places.front() < title.front(), i / 2 < inTheBox) << values[i].toStdString();
        }
        EXPECT_EQ(TextsOutOfPlace(pages), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(BothPapers, DactePages, ::testing::Values(TzorTamanhoPapel::tpA4, TzorTamanhoPapel::tpA5),
                         [](const ::testing::TestParamInfo<TzorTamanhoPapel>& info) {
                             return std::string(PaperName(info.param));
                         });

}  // namespace
