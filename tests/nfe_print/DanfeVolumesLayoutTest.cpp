// The transport box's volume rows in both A4 layouts, checked on the pages
// the report lays out: the box stays on page 1 with the rows it has room
// for, the rest continue in the additional data, and nothing is drawn past
// a page's edge.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <memory>
#include <set>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFePaisagem.h"
#include "nfe_print/DANFeRetrato.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

class DanfeVolumesLayout : public ::testing::TestWithParam<framework::TzorTipoImpressao> {
protected:
    void SetUp() override
    {
        danfe.SetOrqaNFe(&component);
        danfe.ApplyTipoDANFE(GetParam());
        component.Documents().LoadDocumentsFromFile(
            vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    }
    nfe::TNFe& Document() { return component.Documents().ItemAt(0).Document(); }
    // `count` volumes, the n-th of quantity n and kind "CAIXA n".
    void Volumes(int count)
    {
        auto& volumes = Document().Transp.Vol;
        volumes.Clear();
        for (int n = 1; n <= count; ++n) {
            auto& v = volumes.AddItem();
            v.qVol = n;
            v.esp = "CAIXA " + std::to_string(n);
        }
    }
    std::unique_ptr<TfrlDANFeRLRetrato> Form()
    {
        if (GetParam() == framework::TzorTipoImpressao::tiPaisagem)
            return std::make_unique<TfrlDANFeRLPaisagem>(danfe);
        return std::make_unique<TfrlDANFeRLRetrato>(danfe);
    }

    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
};

// The texts of a page, each as drawn.
std::vector<QString> PageTexts(const report::Page& page)
{
    std::vector<QString> texts;
    for (const report::PageItem& item : page.items)
        if (const auto* text = std::get_if<report::TextItem>(&item.body))
            texts.push_back(text->text);
    return texts;
}

// Every text, line and frame of the page lies inside the paper (or the part
// of it its clip leaves).
void ExpectInsideThePage(const report::Page& page, int number)
{
    const QRectF paper(QPointF(0, 0), page.SizeUnits());
    for (const report::PageItem& item : page.items) {
        QRectF box;
        if (const auto* text = std::get_if<report::TextItem>(&item.body))
            box = text->box;
        else if (const auto* line = std::get_if<report::LineItem>(&item.body))
            box = QRectF(line->from, line->to).normalized();
        else if (const auto* rect = std::get_if<report::RectItem>(&item.body))
            box = rect->rect;
        else
            continue;
        if (!item.clip.isEmpty())
            box = box.intersected(item.clip);
        if (box.isNull())
            continue;
        EXPECT_LE(box.bottom(), paper.bottom() + 1) << "page " << number;
        EXPECT_GE(box.top(), paper.top() - 1) << "page " << number;
    }
}

// With more volumes than page 1 has room for (30 of them already moved the
// whole box to page 2; 60 and the schema's 5,000 ran off the page), the box
// stays on page 1 with a row for each volume it has room for, and every
// further volume continues in the additional data, one to a line.
TEST_P(DanfeVolumesLayout, TheBoxStaysOnPageOneAndTheRowsBeyondItsRoomContinue)
{
    // An item whose description takes two lines, as many do.
    Document().Det[0].Prod.xProd = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    for (const int count : {3, 30, 60, 5000}) {
        SCOPED_TRACE(count);
        Volumes(count);
        auto form = Form();
        form->Setup(Document());
        const report::PageSet& pages = form->RLNFe.Prepare(report::OutputKind::Print);
        int rows = 1;
        while (form->RLNFe.FindElement("rllTransEspecie" + std::to_string(rows)))
            ++rows;
        if (count == 3) {
            EXPECT_EQ(rows, 3);  // room for all
        } else {
            EXPECT_GE(rows, 5);
            EXPECT_LT(rows, count);
        }
        const std::vector<QString> first = PageTexts(pages.pages[0]);
        const std::set<QString> firstPage(first.begin(), first.end());
        EXPECT_TRUE(firstPage.contains(QStringLiteral("PESO LÍQUIDO")));  // the box's captions
        QString notes;
        for (const report::Page& page : pages.pages)
            for (const QString& text : PageTexts(page))
                notes += text + u'\n';
        for (int n = 1; n <= count; ++n) {
            const QString kind = QStringLiteral("CAIXA %1").arg(n);
            if (n <= rows) {
                EXPECT_TRUE(firstPage.contains(kind)) << n;
            } else {
                EXPECT_TRUE(notes.contains(QStringLiteral("\nVOLUME %1: QUANTIDADE: %1 - ESPÉCIE: %2\n").arg(n).arg(kind)))
                    << n;
            }
        }
        for (int page = 0; page < pages.PageCount(); ++page)
            ExpectInsideThePage(pages.pages[static_cast<std::size_t>(page)], page + 1);
        // The document's one item prints on page 1: a page the additional
        // data goes on over has no item titles above nothing.
        for (int page = 1; page < pages.PageCount(); ++page)
            for (const QString& text : PageTexts(pages.pages[static_cast<std::size_t>(page)]))
                EXPECT_FALSE(text.startsWith(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO"))) << "page " << page + 1;
    }
}

// A further volume's row starts at its column's own size, not at the size
// a long first value lowered that column's first row to.
TEST_P(DanfeVolumesLayout, AFurtherVolumeRowStartsAtItsColumnsOwnSize)
{
    // The font size each text prints at on page 1.
    const auto sizes = [this](const std::string& firstKind) {
        Volumes(2);
        Document().Transp.Vol.ItemAt(0).esp = firstKind;
        auto form = Form();
        form->Setup(Document());
        const report::PageSet& pages = form->RLNFe.Prepare(report::OutputKind::Print);
        std::map<QString, double> sizeOf;
        for (const report::PageItem& item : pages.pages[0].items)
            if (const auto* text = std::get_if<report::TextItem>(&item.body))
                sizeOf[text->text] = text->font.size;
        return sizeOf;
    };
    const double own = sizes("CAIXA 1").at(QStringLiteral("CAIXA 1"));
    // A kind the first row prints whole only at a smaller size.
    const std::string longKind = "CAIXAS DE PAPELAO ONDULADO";
    const std::map<QString, double> shrunk = sizes(longKind);
    ASSERT_TRUE(shrunk.contains(report::ToQString(longKind))) << "the long kind is not printed whole";
    EXPECT_LT(shrunk.at(report::ToQString(longKind)), own);
    ASSERT_TRUE(shrunk.contains(QStringLiteral("CAIXA 2")));
    EXPECT_EQ(shrunk.at(QStringLiteral("CAIXA 2")), own);
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, DanfeVolumesLayout,
                         ::testing::Values(framework::TzorTipoImpressao::tiRetrato,
                                           framework::TzorTipoImpressao::tiPaisagem));

}  // namespace
}  // namespace nfe_print
