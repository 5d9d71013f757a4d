#include <gtest/gtest.h>

#include "report/Boxes.h"
#include "report/Report.h"
#include "report/ReportError.h"

namespace {

using namespace report;

constexpr Box kBoxes[] = {
    {"rllNome", "NOME / RAZÃO SOCIAL", 0, 300},
    {"rllCNPJ", "CNPJ", 300, 140, 0, 1, BoxValue::Line, Alignment::Center, "capDoCNPJ"},
    {"rlmObs", "OBSERVAÇÕES", 0, 440, 1, 2, BoxValue::Grow},
    {"rllAssinatura", "ASSINATURA", 440, 100, 0, 3, BoxValue::None},
};

// A grid with a name shares one frame, a line between rows and a divider at
// each inner box edge; without a name every box has its own frame. Either
// way a box spanning rows reaches the bottom of its last row, and its value
// element is a label for one line, a memo for more, none for a caption alone.
TEST(Boxes, OneTableBuildsAsASharedGridOrAsFramedBoxes)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "b", 200);

    BoxGrid grid;
    grid.name = "rliGrade";
    grid.top = 10;
    grid.width = 540;
    grid.rows = 3;
    grid.rowHeight = 20;
    EXPECT_EQ(BuildBoxes(band, grid, kBoxes), 10 + GridHeight(grid));
    EXPECT_EQ(GridHeight(grid), 3 * 20 + 2);
    EXPECT_EQ(band.Find("rliGrade")->Height(), GridHeight(grid));
    EXPECT_NE(band.Find("rliGradeLinha1"), nullptr);
    EXPECT_NE(band.Find("rliGradeLinha2"), nullptr);
    EXPECT_EQ(band.Find("rliGradeDivrllNome"), nullptr);  // the grid's own edge
    EXPECT_EQ(band.Find("rliGradeDivrllCNPJ")->Left(), 299.5);
    EXPECT_NE(band.Find("capDoCNPJ"), nullptr);
    EXPECT_EQ(band.Find("frmrllNome"), nullptr);
    EXPECT_NE(dynamic_cast<Label*>(band.Find("rllNome")), nullptr);
    EXPECT_NE(dynamic_cast<Memo*>(band.Find("rlmObs")), nullptr);
    EXPECT_EQ(band.Find("rllAssinatura"), nullptr);
    EXPECT_NE(band.Find("caprllAssinatura"), nullptr);

    Band& framed = report.AddBand(BandKind::Title, "f", 200);
    BoxMetrics m;
    const double bottom = BuildBoxes(framed, m, 4, kBoxes);
    EXPECT_EQ(bottom, RowTop(m, 4, 2) + m.rowHeight);
    const Element* own = framed.Find("frmrlmObs");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Top(), RowTop(m, 4, 1));
    EXPECT_EQ(own->Top() + own->Height(), bottom);
    EXPECT_EQ(framed.Find("frmrllAssinatura")->Height(), 3 * m.rowHeight + 2 * m.gap);
}

// A roll's lines: boxes in shares of the roll's width, no frames; a caption
// beside its value shares the line (caption from the left, value from the
// right), and flowing lines stack one under the other at the height their
// text needs, a hidden one taking no room.
TEST(Boxes, AnUnframedGridOfCaptionsBesideValuesAndFlowingLines)
{
    static const Font big{"Arial", 10, true, false};
    static const Box lines[] = {
        {"lTotal", "VALOR TOTAL R$", 0, 1, 0, 1, BoxValue::Beside, Alignment::Right, "lTitTotal", &big},
        {"lTroco", "Troco R$", 0, 1, 1, 1, BoxValue::Beside, Alignment::Right},
        {"lNome", "", 0, 1, 2, 1, BoxValue::Flow, Alignment::Center, nullptr, &big},
        {"lOculta", "", 0, 1, 2, 1, BoxValue::Flow},
        {"lEndereco", "", 0, 1, 2, 1, BoxValue::Flow},
    };
    Report report;
    Band& band = report.AddBand(BandKind::Title, "b", 200);
    BoxGrid grid;
    grid.framed = false;
    grid.width = grid.unit = 250;
    grid.rowHeight = 11;
    grid.gap = 1;
    BuildBoxes(band, grid, lines);

    EXPECT_EQ(band.Find("frmlTotal"), nullptr);
    const auto* caption = dynamic_cast<Label*>(band.Find("lTitTotal"));
    const auto* total = dynamic_cast<Label*>(band.Find("lTotal"));
    ASSERT_TRUE(caption && total);
    EXPECT_EQ(caption->Caption(), "VALOR TOTAL R$");
    EXPECT_EQ(caption->Left(), 0);
    EXPECT_EQ(caption->Width(), 150);
    EXPECT_EQ(total->Left(), 100);
    EXPECT_EQ(total->Width(), 150);
    EXPECT_EQ(total->Font(), big);
    EXPECT_EQ(band.Find("lTroco")->Top(), 12);
    EXPECT_NE(band.Find("caplTroco"), nullptr);

    SetValue(band, "lNome", "EMPRESA");
    SetValue(band, "lEndereco", std::string(400, 'x'));
    band.Find("lOculta")->SetVisible(false);
    const double bottom = StackBoxes(band, std::span(lines).subspan(2), 4, 1);
    const Element* name = band.Find("lNome");
    const Element* address = band.Find("lEndereco");
    EXPECT_EQ(name->Top(), 4);
    EXPECT_EQ(address->Top(), name->Top() + name->Height() + 1);
    EXPECT_GT(address->Height(), 11);  // wrapped
    EXPECT_EQ(bottom, address->Top() + address->Height() + 1);
    EXPECT_THROW(StackBoxes(band, kBoxes, 0), EReportError);  // boxes this band does not hold
}

// A value too long for its box prints whole and inside it, smaller, rather
// than cut or over the next box.
TEST(Boxes, AValueTooLongForItsBoxPrintsWholeInsideIt)
{
    Report report;
    Band& band = report.AddBand(BandKind::Title, "b", 60);
    BoxMetrics m;
    BuildBoxes(band, m, 0, kBoxes);
    const std::string text =
        "TRANSPORTADORA DE CARGAS E ENCOMENDAS INTERESTADUAIS RAPIDO SUL LTDA - FILIAL DISTRIBUICAO NORTE";
    SetValue(band, "rllCNPJ", text);
    const auto& label = *static_cast<Label*>(band.Find("rllCNPJ"));
    EXPECT_EQ(label.Caption(), text);
    EXPECT_LE(label.TextWidth(), label.Width());
    EXPECT_LT(label.Font().size, kSmallestStepSize);
    EXPECT_THROW(SetValue(band, "rllNaoExiste", "x"), EReportError);
}

}  // namespace
