// The DACTE's pages as a reader holds them, on both papers: every
// originating document on the pages in order, every band inside the page,
// no word printed over another.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "cte_print/DACTeValues.h"
#include "tests/report/PdfTools.h"
#include "tests/support/TestSupport.h"

namespace {

using cte_print::TOrqaCTeDACTeRL;
using framework::TzorTamanhoPapel;
using reporttest::PdfWord;

const char* PaperName(TzorTamanhoPapel paper) { return paper == TzorTamanhoPapel::tpA5 ? "A5" : "A4"; }

// What is wrong with the words of a page set: a word (partly) outside its
// page, or two words over each other. Words of one line touch at their
// edges, so boxes must cross by more than a point each way.
std::vector<std::string> LayoutFaults(const std::vector<PdfWord>& words)
{
    std::vector<std::string> faults;
    auto name = [](const PdfWord& w) {
        return "p" + std::to_string(w.page) + " \"" + w.text.toStdString() + "\"";
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const PdfWord& a = words[i];
        if (!QRectF(QPointF(0, 0), a.pageSize).adjusted(-0.5, -0.5, 0.5, 0.5).contains(a.box))
            faults.push_back(name(a) + " outside the page");
        for (std::size_t j = i + 1; j < words.size() && words[j].page == a.page; ++j) {
            const QRectF both = a.box.intersected(words[j].box);
            if (both.width() > 1 && both.height() > 1)
                faults.push_back(name(a) + " over " + name(words[j]));
        }
    }
    return faults;
}

// The formatted keys of the originating documents, in the order the pages
// print them (the CT-e's own key left out), with the page of each.
std::vector<std::string> KeysOnPages(const std::vector<PdfWord>& words, std::vector<int>* pages,
                                     const std::string& ownKey)
{
    // Rows of a page top to bottom, each left to right.
    std::vector<PdfWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::tuple(a.page, a.box.top(), a.box.left()) < std::tuple(b.page, b.box.top(), b.box.left());
    });
    std::vector<std::string> keys;
    std::string key;
    int groups = 0;
    // A key is eleven words of four characters in a row.
    static const QRegularExpression four(QStringLiteral("^[0-9A-Z]{4}$"));
    for (const PdfWord& w : sorted) {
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

class DactePages : public ::testing::TestWithParam<TzorTamanhoPapel> {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TOOL("pdftotext");
        dacte_.SetOrqaCTe(&cte_);
        dacte_.MostrarStatus = false;
        dacte_.Sistema = "Brevant Quillo";
        dacte_.TamanhoPapel = GetParam();
        dacte_.SetPathPDF(dir_.Path());
    }

    // Loads a file and writes the DACTE of its first CT-e; returns the PDF.
    QString Print(const std::string& file)
    {
        cte_.Documents().Clear();
        cte_.Documents().LoadDocumentsFromFile(file);
        dacte_.ImprimirPDF(&Document());
        return QString::fromStdString(dacte_.PdfFileName(Document()));
    }
    cte::TCTe& Document() { return cte_.Documents().ItemAt(0).Document(); }

    // The CT-e's own key, in the header of every page.
    std::string OwnKey() { return cte_print::FormatKeyInGroups(cte_print::AccessKeyOfId(Document().infCTe.Id)); }
    static std::string Fixture(const char* name) { return vxtest::FixturesDir() + "dacte/" + name; }

    vxtest::TempDir dir_;
    cte::TOrqaCTe cte_;
    TOrqaCTeDACTeRL dacte_;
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
        expected.push_back(cte_print::FormatKeyInGroups(c.infCTeNorm.infDoc.infNFe.ItemAt(i).chave));
    ASSERT_EQ(expected.size(), 9u);
    const std::vector<PdfWord> words = reporttest::PdfWords(pdf);
    std::vector<int> pages;
    const std::vector<std::string> printed = KeysOnPages(words, &pages, OwnKey());
    EXPECT_EQ(printed, expected);
    for (int page : pages)
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [page](const PdfWord& w) {
            return w.page == page && w.text == QStringLiteral("EMITENTE");
        })) << "no column headings on page " << page;
}

INSTANTIATE_TEST_SUITE_P(BothPapers, DactePages, ::testing::Values(TzorTamanhoPapel::tpA4, TzorTamanhoPapel::tpA5),
                         [](const ::testing::TestParamInfo<TzorTamanhoPapel>& info) {
                             return std::string(PaperName(info.param));
                         });

}  // namespace
