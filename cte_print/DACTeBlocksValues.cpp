// Cargo, quantities, insurance, complement, dangerous goods, service values
// and taxes of the DACTE.
#include <algorithm>

#include "cte_print/DACTeBlocks.h"
#include "framework/codes/PrintedTexts.h"

namespace cte_print {

using report::Box;
using report::BoxValue;
using report::Alignment;

namespace {

// ---- Cargo -------------------------------------------------------------------------

constexpr Box kCargoBoxes[] = {
    {"rllProdPredominante", "PRODUTO PREDOMINANTE", 0, 300, 0},
    {"rllOutrasCaracCarga", "OUTRAS CARACTERÍSTICAS DA CARGA", 302, 288, 0},
    {"rllVlrTotalMerc", "VALOR TOTAL DA MERCADORIA", 592, 148, 0, 1, BoxValue::Line, Alignment::Right},
};
// The compact layout: the tax situation beside the cargo.
constexpr Box kCargoBoxesA5[] = {
    {"rllProdPredominante", "PRODUTO PREDOMINANTE", 0, 206, 0},
    {"rllOutrasCaracCarga", "OUTRAS CARACTERÍSTICAS DA CARGA", 208, 150, 0},
    {"rllVlrTotalMerc", "VALOR TOTAL DA MERCADORIA", 360, 100, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllSitTrib", "SITUAÇÃO TRIBUTÁRIA", 462, 278, 0},
};

// The index order must match the columns returned by DescribeQuantities, which the start hook
// reads by the same index 0 to 4.
const char* const kQuantityNames[5] = {"rlmQtdPesoBruto", "rlmQtdPesoBC", "rlmQtdPesoAferido", "rlmQtdCubagem",
                                       "rlmQtdVolumes"};
// The same boxes serve both the page-1 band and the continuation band, so one name addresses the
// matching column in each.
constexpr Box kQuantityBoxes[] = {
    {"rlmQtdPesoBruto", "PESO BRUTO (Kg)", 0, 146, 0, 1, BoxValue::Grow, Alignment::Right},
    {"rlmQtdPesoBC", "PESO BASE CÁLC. (Kg)", 148, 146, 0, 1, BoxValue::Grow, Alignment::Right},
    {"rlmQtdPesoAferido", "PESO AFERIDO (Kg)", 296, 146, 0, 1, BoxValue::Grow, Alignment::Right},
    {"rlmQtdCubagem", "CUBAGEM (M3)", 444, 146, 0, 1, BoxValue::Grow, Alignment::Right},
    {"rlmQtdVolumes", "QTDE. VOLUMES (Unid)", 592, 148, 0, 1, BoxValue::Grow, Alignment::Right},
};

// The rows the quantities' boxes hold on page 1 (A4, A5): the block keeps
// its place there whatever the count; the rows after them continue after
// the originating documents, on the following pages as they need.
constexpr std::size_t kQuantityRowsOnPage1[2] = {12, 5};

// The A4 insurance boxes grow to one line per insurance.
constexpr Box kInsuranceBoxes[] = {
    {"rlmNomeSeguradora", "NOME DA SEGURADORA", 0, 250, 0, 1, BoxValue::Grow},
    {"rlmRespSeguradora", "RESPONSÁVEL", 252, 160, 0, 1, BoxValue::Grow},
    {"rlmNroApolice", "NÚMERO DA APÓLICE", 414, 162, 0, 1, BoxValue::Grow},
    {"rlmNroAverbacao", "NÚMERO DA AVERBAÇÃO", 578, 162, 0, 1, BoxValue::Grow},
};
// Single-line boxes, because the compact layout prints only the first insurance.
constexpr Box kInsuranceBoxesA5[] = {
    {"rlmNomeSeguradora", "NOME DA SEGURADORA", 0, 250, 0},
    {"rlmRespSeguradora", "RESPONSÁVEL", 252, 160, 0},
    {"rlmNroApolice", "NÚMERO DA APÓLICE", 414, 162, 0},
    {"rlmNroAverbacao", "NÚMERO DA AVERBAÇÃO", 578, 162, 0},
};

// The cargo value is formatted with Money.
const report::Fill<FillContext> kCargoFill[] = {
    {"rllProdPredominante", [](const FillContext& c) { return c.cte.infCTeNorm.infCarga.proPred; }},
    {"rllOutrasCaracCarga", [](const FillContext& c) { return c.cte.infCTeNorm.infCarga.xOutCat; }},
    {"rllVlrTotalMerc", [](const FillContext& c) { return Money(c.cte.infCTeNorm.infCarga.vCarga); }},
};

// Joins the ICMS situation code and its description with "-". The compact layout shows this beside
// the cargo, in place of the tax band's column.
std::string SituationText(const cte::TCTe& cte)
{
    return framework::EncodeCSTIcms(cte.imp.ICMS.SituTrib) + "-" + framework::DescribeCSTIcms(cte.imp.ICMS.SituTrib);
}

// ---- Values and taxes -----------------------------------------------------------------

const char* const kComponentNames[3] = {"rlmCompNome1", "rlmCompNome2", "rlmCompNome3"};
// Value boxes paired by index with kComponentNames; the start hook writes column i of
// DealComponents into both.
const char* const kComponentValues[3] = {"rlmCompValor1", "rlmCompValor2", "rlmCompValor3"};
// Three name/value column pairs grow with the components, while the total and the amount to
// receive stand on rows 0 and 1 at the right.
constexpr Box kValueBoxes[] = {
    {"rlmCompNome1", "NOME", 0, 120, 0, 2, BoxValue::Grow},
    {"rlmCompValor1", "VALOR", 122, 66, 0, 2, BoxValue::Grow, Alignment::Right},
    {"rlmCompNome2", "NOME", 190, 120, 0, 2, BoxValue::Grow},
    {"rlmCompValor2", "VALOR", 312, 66, 0, 2, BoxValue::Grow, Alignment::Right},
    {"rlmCompNome3", "NOME", 380, 120, 0, 2, BoxValue::Grow},
    {"rlmCompValor3", "VALOR", 502, 66, 0, 2, BoxValue::Grow, Alignment::Right},
    {"rllVTotPrestacao", "VALOR TOTAL DO SERVIÇO", 570, 170, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllVlrAReceber", "VALOR A RECEBER", 570, 170, 1, 1, BoxValue::Line, Alignment::Right},
};

// The A4 tax row starts with the situation, which the start hook fills with the description alone.
constexpr Box kTaxBoxes[] = {
    {"rllSitTrib", "SITUAÇÃO TRIBUTÁRIA", 0, 230, 0},
    {"rllBaseCalc", "BASE DE CÁLCULO", 232, 100, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllAliqICMS", "ALÍQ. ICMS", 334, 100, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllVlrICMS", "VALOR ICMS", 436, 100, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllRedBaseCalc", "% RED.BC.CALC.", 538, 100, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllICMS_ST", "ICMS ST", 640, 100, 0, 1, BoxValue::Line, Alignment::Right},
};
// The compact tax row drops the situation, which kCargoBoxesA5 shows instead, and spreads the five
// values over the full width.
constexpr Box kTaxBoxesA5[] = {
    {"rllBaseCalc", "BASE DE CÁLCULO", 0, 146, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllAliqICMS", "ALÍQ. ICMS", 148, 146, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllVlrICMS", "VALOR ICMS", 296, 146, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllRedBaseCalc", "% RED.BC.CALC.", 444, 146, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllICMS_ST", "ICMS ST", 592, 148, 0, 1, BoxValue::Line, Alignment::Right},
};

// Each entry calls DescribeTaxValues again and keeps one field of the result.
const report::Fill<FillContext> kTaxFill[] = {
    {"rllBaseCalc", [](const FillContext& c) { return DescribeTaxValues(c.cte).vBC; }},
    {"rllAliqICMS", [](const FillContext& c) { return DescribeTaxValues(c.cte).pICMS; }},
    {"rllVlrICMS", [](const FillContext& c) { return DescribeTaxValues(c.cte).vICMS; }},
    {"rllRedBaseCalc", [](const FillContext& c) { return DescribeTaxValues(c.cte).redBC; }},
    {"rllICMS_ST", [](const FillContext& c) { return DescribeTaxValues(c.cte).vICMSST; }},
};

// ---- Complement and dangerous goods ------------------------------------------------------

constexpr Box kComplementBoxes[] = {
    {"rllComplChave1", "CHAVE DO CT-E COMPLEMENTADO", 0, 260, 0},
    {"rllComplValor1", "VALOR COMPLEMENTADO", 262, 107, 0, 1, BoxValue::Line, Alignment::Right},
    {"rllComplChave2", "CHAVE DO CT-E COMPLEMENTADO", 371, 260, 0},
    {"rllComplValor2", "VALOR COMPLEMENTADO", 633, 107, 0, 1, BoxValue::Line, Alignment::Right},
};

constexpr Box kDangerousBoxes[] = {
    {"rlmNumONU", "NRO. ONU", 0, 80, 0, 1, BoxValue::Grow},
    {"rlmNomeApropriado", "NOME APROPRIADO", 82, 250, 0, 1, BoxValue::Grow},
    {"rlmClasse", "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", 334, 160, 0, 1, BoxValue::Grow},
    {"rlmGrupoEmbalagem", "GRUPO DE EMBALAGEM", 496, 110, 0, 1, BoxValue::Grow},
    {"rlmQtdeProduto", "QTDE TOTAL PRODUTO", 608, 132, 0, 1, BoxValue::Grow},
};

// Lines of one field of every item of a collection.
template <class List, class Field>
std::vector<std::string> Column(const List& list, Field field)
{
    // One line per item, in collection order; an empty list gives an empty vector.
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(field(list.ItemAt(i)));
    return lines;
}

}  // namespace

// Builds the cargo, quantity, continuation and insurance bands. All share one print rule. The
// start hook splits the quantity lines between page 1 and the continuation band.
void AddCargo(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    auto rule = [&l] {
        const auto tpCTe = l.CTe().ide.tpCTe;
        // The bands print for a normal CT-e, and also for a substitute CT-e, but only outside the
        // compact layout.
        return (l.Normal() || (!l.a5 && tpCTe == cte::TzorteTipoCTe::tcSubstituto));
    };
    report::Band& cargo = l.AddBand("rlb_04_DadosNotaFiscal", 0, rule);
    cargo.SetHeight(report::BuildBoxes(cargo, m, m.gap, l.a5 ? std::span<const Box>(kCargoBoxesA5) : kCargoBoxes));
    report::Band& quantities = l.AddBand("rlb_04_Quantidades", 0, rule);
    quantities.SetHeight(report::BuildBoxes(quantities, m, m.gap, kQuantityBoxes));
    // Added straight to the report as a summary band rather than through l.AddBand, so its print
    // rule is attached by hand below.
    report::Band& more = l.Report().AddBand(report::BandKind::Summary, "rlb_04_QuantidadesContinuacao", 0);
    report::AddTitle(more, m, "rllTituloQuantidades", "QUANTIDADES DA CARGA (CONTINUAÇÃO)", 0, m.gap, m.width);
    more.SetHeight(report::BuildBoxes(more, m, m.gap + m.titleHeight + m.gap, kQuantityBoxes));
    more.SetSplittable(true);  // as many pages as its rows need
    more.SetSplitLead(2);
    more.BeforePrint = [rule](report::Band&, bool& printIt) { printIt = rule(); };
    report::Band& insurance = l.AddBand("rlb_04_Seguro", 0, rule);
    insurance.SetHeight(
        report::BuildBoxes(insurance, m, m.gap, l.a5 ? std::span<const Box>(kInsuranceBoxesA5) : kInsuranceBoxes));

    l.onStart.push_back([&l, &cargo, &quantities, &more, &insurance] {
        const cte::TCTe& c = l.CTe();
        report::FillBoxes<FillContext>(cargo, kCargoFill, FillContext{c, l.Settings()});
        if (l.a5)
            report::SetValue(cargo, "rllSitTrib", SituationText(c));
        const QuantityColumns columns = DescribeQuantities(c);
        // The A4 layout keeps 12 rows per column on page 1, and the compact layout keeps 5.
        const std::size_t rows = kQuantityRowsOnPage1[l.a5 ? 1 : 0];
        bool continued = false;
        for (int i = 0; i < 5; ++i) {
            const std::vector<std::string>& column = columns[i];
            // The first min(rows, size) lines stay on page 1. For example, on A4 a 15-line column
            // gives 12 here and 3 continued, while a 7-line column leaves the continuation empty.
            const auto split = column.begin() + static_cast<std::ptrdiff_t>(std::min(rows, column.size()));
            report::SetLines(quantities, kQuantityNames[i], {column.begin(), split});
            report::SetLines(more, kQuantityNames[i], {split, column.end()});
            // The continuation is needed if any column has lines left over.
            continued = continued || split != column.end();
        }
        more.SetVisible(continued);
        const auto& seg = c.infCTeNorm.seg;
        if (l.a5) {  // the first insurance alone
            if (seg.Count() > 0) {
                const auto& s = seg.ItemAt(0);
                report::SetValue(insurance, "rlmNomeSeguradora", s.xSeg);
                report::SetValue(insurance, "rlmRespSeguradora", InsuranceResponsible(c, s));
                report::SetValue(insurance, "rlmNroApolice", s.nApol);
                report::SetValue(insurance, "rlmNroAverbacao", s.nAver);
            }
            // The compact layout returns before the multi-line fill below.
            return;
        }
        using Seg = cte::TSegCollectionItem;
        // Each insurance gives one line in each of the four columns, so their rows stay aligned.
        report::SetLines(insurance, "rlmNomeSeguradora", Column(seg, [](const Seg& s) { return s.xSeg; }));
        report::SetLines(insurance, "rlmRespSeguradora",
                         Column(seg, [&c](const Seg& s) { return InsuranceResponsible(c, s); }));
        report::SetLines(insurance, "rlmNroApolice", Column(seg, [](const Seg& s) { return s.nApol; }));
        report::SetLines(insurance, "rlmNroAverbacao", Column(seg, [](const Seg& s) { return s.nAver; }));
    });
}

// Builds the band for a complementary CT-e, which the compact layout never prints. Its height
// drops to 0 unless the CT-e is complementary.
void AddComplement(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_05_Complemento", 0);
    report::AddTitle(band, m, "rllTituloComplemento", "CT-e COMPLEMENTADO", 0, m.gap, m.width);
    const double height = report::BuildBoxes(band, m, m.gap + m.titleHeight + m.gap, kComplementBoxes);
    band.SetHeight(height);
    band.BeforePrint = [&l, height](report::Band& b, bool& printIt) {
        const bool complement = l.CTe().ide.tpCTe == cte::TzorteTipoCTe::tcComplemento;
        printIt = !l.a5 && complement;  // the compact layout never prints it
        b.SetHeight(complement ? height : 0);
    };
    l.onStart.push_back([&l, &band] {
        // Only the first key/value pair is filled, with the value taken from vPrest.vTPrest.
        report::SetValue(band, "rllComplChave1", l.CTe().infCteComp.chave);
        report::SetValue(band, "rllComplValor1", Money(l.CTe().vPrest.vTPrest));
    });
}

// Builds the dangerous goods band. The start hook hides it and sets its height to 0 when there are
// no items; otherwise it writes one line per item in each column.
void AddDangerousGoods(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_06_ProdutosPerigosos", 0);
    report::AddTitle(band, m, "rllTituloPerigosos", "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS", 0, m.gap,
                     m.width);
    band.SetHeight(report::BuildBoxes(band, m, m.gap + m.titleHeight + m.gap, kDangerousBoxes));
    l.onStart.push_back([&l, &band] {
        const auto& peri = l.CTe().infCTeNorm.peri;
        if (peri.Count() == 0) {
            band.SetVisible(false);
            band.SetHeight(0);
            return;
        }
        using P = cte::TPeriCollectionItem;
        report::SetLines(band, "rlmNumONU", Column(peri, [](const P& p) { return p.nONU; }));
        report::SetLines(band, "rlmNomeApropriado", Column(peri, [](const P& p) { return p.xNomeAE; }));
        report::SetLines(band, "rlmClasse", Column(peri, [](const P& p) { return p.xClaRisco; }));
        report::SetLines(band, "rlmGrupoEmbalagem", Column(peri, [](const P& p) { return p.grEmb; }));
        report::SetLines(band, "rlmQtdeProduto", Column(peri, [](const P& p) { return p.qTotProd; }));
    });
}

// Builds the service value components and the tax band; the start hook fills both.
void AddValues(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& values = l.AddBand("rlb_06_ValorPrestacao", 0);
    report::AddTitle(values, m, "rllTituloComponentes", "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", 0,
                     m.gap, m.width);
    values.SetHeight(report::BuildBoxes(values, m, m.gap + m.titleHeight + m.gap, kValueBoxes));
    report::Band& taxes = l.AddBand("rlb_06_Imposto", 0);
    report::AddTitle(taxes, m, "rllTituloImposto", "INFORMAÇÕES RELATIVAS AO IMPOSTO", 0, m.gap, m.width);
    taxes.SetHeight(report::BuildBoxes(taxes, m, m.gap + m.titleHeight + m.gap,
                                       l.a5 ? std::span<const Box>(kTaxBoxesA5) : kTaxBoxes));

    l.onStart.push_back([&l, &values, &taxes] {
        const cte::TCTe& c = l.CTe();
        // Every component prints: the columns grow with them.
        const ComponentColumns columns = DealComponents(c);
        // DealComponents returns three column pairs, written into the three name/value pairs of
        // kValueBoxes.
        for (int i = 0; i < 3; ++i) {
            report::SetLines(values, kComponentNames[i], columns.names[i]);
            report::SetLines(values, kComponentValues[i], columns.values[i]);
        }
        report::SetValue(values, "rllVTotPrestacao", Money(c.vPrest.vTPrest));
        report::SetValue(values, "rllVlrAReceber", Money(c.vPrest.vRec));
        // The A4 tax band shows only the situation description. The compact layout shows code and
        // description beside the cargo through SituationText.
        if (!l.a5)
            report::SetValue(taxes, "rllSitTrib", framework::DescribeCSTIcms(c.imp.ICMS.SituTrib));
        report::FillBoxes<FillContext>(taxes, kTaxFill, FillContext{c, l.Settings()});
    });
}

}  // namespace cte_print
