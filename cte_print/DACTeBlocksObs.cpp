// Observations with the watermark, the modal blocks, the reserved fields
// and the system line of the DACTE.
#include <algorithm>

#include "cte_print/DACTeBlocks.h"
#include "framework/Util.h"
#include "framework/codes/DocumentNumberFormats.h"
#include "report/TextFit.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace cte_print {

using report::Box;
using report::BoxValue;
using report::Alignment;
using framework::TzorteModal;

namespace {

// ---- Road ---------------------------------------------------------------------------------

const char* const kRoadLaw = "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR";
// Shorter legislation text that takes the place of kRoadLaw in the compact layout, where
// AddObservations puts the road boxes above the observations.
const char* const kRoadLawA5 = "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR";

// Road boxes shared by AddRoad and by the compact branch of AddObservations, so both bands get the
// same box names and kRoadFill can fill either. Each box starts two units after the previous one
// ends (0+130+2 = 132, 132+130+2 = 264), and the row ends at 458+282 = 740. The captionless
// rlmLegislacao is left out of kRoadFill because each caller puts its own law text there.
constexpr Box kRoadBoxes[] = {
    {"rllRNTRCEmpresa", "RNTRC DA EMPRESA", 0, 130, 0},
    {"rllCIOT", "CIOT", 132, 130, 0},
    {"rllLotacao", "LOTAÇÃO", 264, 70, 0, 1, BoxValue::Line, Alignment::Center},
    {"rllDtPrevEntrega", "DATA PREVISTA DE ENTREGA", 336, 120, 0, 1, BoxValue::Line, Alignment::Center},
    {"rlmLegislacao", "", 458, 282, 0, 1, BoxValue::Lines, Alignment::Center},
};

// Maps box names to their values. There is no entry for rlmLegislacao, because the text depends on
// the layout and each caller sets it with SetValue after FillBoxes.
const report::Fill<FillContext> kRoadFill[] = {
    {"rllRNTRCEmpresa", [](const FillContext& c) { return c.cte.infCTeNorm.rodo.RNTRC; }},
    {"rllCIOT", [](const FillContext& c) { return c.cte.infCTeNorm.rodo.CIOT; }},
    {"rllLotacao", [](const FillContext& c) { return FullLoad(c.cte); }},
    {"rllDtPrevEntrega", [](const FillContext& c) { return DisplayDateOrEmpty(c.cte.infCTeNorm.rodo.dPrev); }},
};

// The first four columns (0 to 226+143 = 369) hold one line per vehicle, under the vehicle title
// at 0. The last three (371 to 740) hold one line per toll voucher, under the toll title at 371.
// Grow lets each column get taller with its lines, and the two groups can have different line
// counts.
constexpr Box kFullLoadBoxes[] = {
    {"rlmTipo", "TIPO", 0, 80, 0, 2, BoxValue::Grow},
    {"rlmPlaca", "PLACA", 82, 100, 0, 2, BoxValue::Grow},
    {"rlmUF", "UF", 184, 40, 0, 2, BoxValue::Grow},
    {"rlmRNTRC", "RNTRC", 226, 143, 0, 2, BoxValue::Grow},
    {"rlmCNPJForn", "CNPJ FORNECEDOR", 371, 123, 0, 2, BoxValue::Grow},
    {"rlmNumCompra", "NÚMERO COMPROVANTE", 496, 120, 0, 2, BoxValue::Grow},
    {"rlmCNPJPg", "CNPJ RESPONSÁVEL", 618, 122, 0, 2, BoxValue::Grow},
};
// These boxes are built in a band of their own, so that the driver row follows the vehicle and
// voucher columns however far they grow.
constexpr Box kDriverBoxes[] = {
    {"rllNomeMotorista", "NOME DO MOTORISTA", 0, 250, 0},
    {"rllCPFMotorista", "CPF DO MOTORISTA", 252, 117, 0},
    {"rllLacres", "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO", 371, 369, 0},
};

// ---- Air and waterway -----------------------------------------------------------------------

constexpr Box kAirBoxes[] = {
    {"rllCaracAdServico", "CARACTERISTICAS ADICIONAIS DO SERVIÇO", 0, 369, 0},
    {"rllCaracAdTransporte", "CARACTERISTICAS ADICIONAIS DO TRANSPORTE", 371, 369, 0},
    {"rllNumOCA", "NÚMERO OPERACIONAL", 0, 110, 1},
    {"rllClasse", "DADOS DA TARIFA - CL", 112, 90, 1},
    {"rllCodTarifa", "CÓDIGO", 204, 56, 1},
    {"rllValorTarifa", "VALOR", 262, 70, 1, 1, BoxValue::Line, Alignment::Right},
    {"rllContaCorrente", "CONTA CORRENTE", 334, 110, 1},
    {"rllMinuta", "NÚMERO DA MINUTA", 446, 96, 1},
    {"rllLojaAgenteEmissor", "LOJA OU AGENTE EMISSOR", 544, 196, 1},
    {"rllRetira", "RETIRA", 0, 80, 2},
    {"rllDadosRetira", "DADOS RELATIVOS A RETIRADA DA CARGA", 82, 658, 2},
};

// There is no entry for rllContaCorrente: AddAir fills it itself, and only outside the compact
// layout. The tariff value is formatted as money with thousands separators and two decimals.
// rllRetira prints "SIM" only for rtSim, and "NÃO" for every other value.
const report::Fill<FillContext> kAirFill[] = {
    {"rllCaracAdServico", [](const FillContext& c) { return c.cte.Compl.xCaracSer; }},
    {"rllCaracAdTransporte", [](const FillContext& c) { return c.cte.Compl.xCaracAd; }},
    {"rllNumOCA", [](const FillContext& c) { return c.cte.infCTeNorm.aereo.nOCA; }},
    {"rllClasse", [](const FillContext& c) { return c.cte.infCTeNorm.aereo.tarifa.CL; }},
    {"rllCodTarifa", [](const FillContext& c) { return c.cte.infCTeNorm.aereo.tarifa.cTar; }},
    {"rllValorTarifa",
     [](const FillContext& c) { return rtl::FormatFloat("###,###,##0.00", c.cte.infCTeNorm.aereo.tarifa.vTar.ToDouble()); }},
    {"rllMinuta", [](const FillContext& c) { return rtl::FormatFloat("0000000000", c.cte.infCTeNorm.aereo.nMinu); }},
    {"rllLojaAgenteEmissor", [](const FillContext& c) { return c.cte.infCTeNorm.aereo.xLAgEmi; }},
    {"rllRetira",
     [](const FillContext& c) { return std::string(c.cte.ide.retira == cte::TzorteRetira::rtSim ? "SIM" : "NÃO"); }},
    {"rllDadosRetira", [](const FillContext& c) { return c.cte.ide.xDetRetira; }},
};

// Three rows of boxes: the ports and the ship, then the AFRMM values with the navigation type and
// direction, then the barge and container identifications.
constexpr Box kWaterwayBoxes[] = {
    {"rllPortoEmbarque", "PORTO DE EMBARQUE", 0, 246, 0},
    {"rllPortoDestino", "PORTO DE DESTINO", 248, 246, 0},
    {"rllIdNavio", "IDENTIFICAÇÃO DO NAVIO / REBOCADOR", 496, 244, 0},
    {"rllBCAFRMM", "VR DA B. DE CALC. AFRMM", 0, 150, 1, 1, BoxValue::Line, Alignment::Right},
    {"rllValorAFRMM", "VLR DO AFRMM", 152, 150, 1, 1, BoxValue::Line, Alignment::Right},
    {"rllTipoNav", "TIPO DE NAVEGAÇÃO", 304, 140, 1},
    {"rllDirecao", "DIREÇÃO", 446, 294, 1},
    {"rllIdBalsas", "IDENTIFICAÇÃO DA(S) BALSA(S)", 0, 369, 2},
    {"rllIdConteiners", "IDENTIFICAÇÃO DOS CONTEINERS", 371, 369, 2},
};

// The AFRMM calculation base is shown from aquav.vPrest, and both AFRMM amounts use the
// two-decimal money mask.
const report::Fill<FillContext> kWaterwayFill[] = {
    {"rllPortoEmbarque", [](const FillContext& c) { return c.cte.infCTeNorm.aquav.prtEmb; }},
    {"rllPortoDestino", [](const FillContext& c) { return c.cte.infCTeNorm.aquav.prtDest; }},
    {"rllIdNavio", [](const FillContext& c) { return c.cte.infCTeNorm.aquav.xNavio; }},
    {"rllBCAFRMM",
     [](const FillContext& c) { return rtl::FormatFloat("###,###,##0.00", c.cte.infCTeNorm.aquav.vPrest.ToDouble()); }},
    {"rllValorAFRMM",
     [](const FillContext& c) { return rtl::FormatFloat("###,###,##0.00", c.cte.infCTeNorm.aquav.vAFRMM.ToDouble()); }},
    {"rllTipoNav",
     [](const FillContext& c) {
         // Only tnInterior prints "INTERIOR"; every other navigation type prints "CABOTAGEM".
         return std::string(c.cte.infCTeNorm.aquav.tpNav == cte::TzorteTipoNavegacao::tnInterior ? "INTERIOR"
                                                                                                  : "CABOTAGEM");
     }},
    {"rllDirecao",
     [](const FillContext& c) {
         // Indexed by the integer value of direc, so the enum's values must run 0 to 3 in this
         // same order.
         static const char* const kDirections[] = {"NORTE", "LESTE", "SUL", "OESTE"};
         // The cast relies on direc lying within the four entries; nothing here checks the range.
         return std::string(kDirections[static_cast<int>(c.cte.infCTeNorm.aquav.direc)]);
     }},
    {"rllIdBalsas",
     [](const FillContext& c) {
         // Joins the barge names with "/" between them and nothing before the first. For example,
         // barges A and B give "A/B"; an empty collection gives an empty string.
         std::string text;
         const auto& balsa = c.cte.infCTeNorm.aquav.balsa;
         for (int i = 0; i < balsa.Count(); ++i)
             text += (i ? "/" : "") + balsa.ItemAt(i).xBalsa;
         return text;
     }},
};

// A band for one modal: titled, its boxes, printed on page 1 for a normal
// CT-e of that modal (collapsed otherwise).
report::Band& AddModalBand(DacteLayout& l, const char* name, const char* title, std::span<const Box> boxes,
                           TzorteModal modal)
{
    // Builds a titled band of boxes for one modal. The print decision is deferred to BeforePrint,
    // because the CT-e is only known at print time.
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand(name, 0);
    // The title is named "rllTitulo" followed by the band name, so each modal band gets its own
    // title name.
    report::AddTitle(band, m, (std::string("rllTitulo") + name).c_str(), title, 0, m.gap, m.width);
    // The boxes start one gap below the title, which itself sits one gap below the band top.
    // BuildBoxes returns the bottom of the boxes, and that bottom becomes the band height.
    const double height = report::BuildBoxes(band, m, m.gap + m.titleHeight + m.gap, boxes);
    band.SetHeight(height);
    // Captures the layout by reference and the built height by value, so the layout must outlive
    // the band. For another modal the height drops to 0 so the band takes no room. For the right
    // modal in a CT-e that is not normal, the height stays but printing is suppressed.
    band.BeforePrint = [&l, modal, height](report::Band& b, bool& printIt) {
        const bool ours = l.CTe().ide.modal == modal;
        printIt = l.Normal() && ours;
        b.SetHeight(ours ? height : 0);
    };
    return band;
}

}  // namespace

// Builds the observations band. In the compact layout it also holds the road boxes and the fiscal
// reserved area, because that layout has no separate bands for them. A start hook fills the text,
// sets the watermark, and grows the frames to hold both.
void AddObservations(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_09_Obs", 0);
    double top = m.gap;
    if (l.a5)  // the compact layout shows the road data here
        top = report::BuildBoxes(band, m, top, kRoadBoxes) + m.gap;
    const double textTop = top + m.titleHeight;
    // In the compact layout the observations are 490 wide, which leaves m.width - 490 - 2 for the
    // fiscal box to their right.
    const double obsWidth = l.a5 ? 490 : m.width;
    report::AddTitle(band, m, "rllTituloObs",
                     l.a5 ? "Observações - Informações Complementares" : "OBSERVAÇÕES", 0, top,
                     obsWidth);
    const double textHeight = l.a5 ? 22 : 36;
    auto& frame = band.Add<report::Frame>("frmObs");
    frame.SetBounds(0, textTop, obsWidth, textHeight);
    frame.SetPenWidth(0.75);
    // The frame stretches with the band, so when the start hook makes the band taller the border
    // follows the text.
    frame.SetStretchWithBand(true);
    // The watermark, light, in the observations' frame below their text.
    report::Font font{"Arial", l.a5 ? 12.0 : 16.0, true, false};
    // The watermark label takes the same area as the text. It stays hidden until the start hook
    // knows whether there is a mark to show.
    auto& watermark = report::AddLabel(band, "rllMsgTeste", font, 0, textTop, obsWidth, textHeight, "",
                                       Alignment::Center);
    watermark.SetFontColor(QColor(185, 185, 185));
    watermark.SetVisible(false);
    // The memo sits 2 units in from the left, 1 from the top, and is 4 narrower and 2 shorter than
    // the frame, so the text stays inside the frame's 0.75 pen.
    auto& observations = report::AddMemo(band, "rlmObs", m.text, 2, textTop + 1, obsWidth - 4, textHeight - 2, true);
    if (l.a5) {
        // The fiscal column begins 2 units after the observations and runs to m.width, mirroring
        // the gap between boxes elsewhere.
        report::AddTitle(band, m, "rllTituloFisco", "RESERVADO AO FISCO", obsWidth + 2, top, m.width - obsWidth - 2);
        auto& fiscoFrame = band.Add<report::Frame>("frmFisco");
        fiscoFrame.SetBounds(obsWidth + 2, textTop, m.width - obsWidth - 2, textHeight);
        fiscoFrame.SetPenWidth(0.75);
        fiscoFrame.SetStretchWithBand(true);
        report::AddMemo(band, "rlmFisco", m.text, obsWidth + 4, textTop + 1, m.width - obsWidth - 6, textHeight - 2,
                        true);
    }
    // The band ends one gap below the text area; the start hook can make it taller.
    band.SetHeight(textTop + textHeight + m.gap);

    // The hook runs once per report start. It holds references to the band and its elements, which
    // must stay alive as long as the layout.
    l.onStart.push_back([&l, &band, &frame, &watermark, &observations] {
        const cte::TCTe& c = l.CTe();
        const TDACTeSettings& s = l.Settings();
        // The observations, then what other boxes could not hold.
        std::string notes = l.a5 ? ObservationTextA5(c) : ObservationText(c, s.EPECEnviado);
        // Each entry from l.continued goes on its own line, with no leading separator when the
        // observations are empty. For example, empty notes plus "A" and "B" give "A\r\nB".
        for (const std::string& entry : l.continued)
            notes += (notes.empty() ? "" : "\r\n") + entry;
        report::SetValue(band, "rlmObs", notes);
        if (l.a5) {
            // In the compact layout the road boxes built in this band are filled here, together
            // with the short law text and the fiscal text.
            report::FillBoxes<FillContext>(band, kRoadFill, FillContext{c, s});
            report::SetValue(band, "rlmLegislacao", kRoadLawA5);
            report::SetValue(band, "rlmFisco", FiscoText(c, false));
        }
        // The watermark may hold two marks separated by CRLF, and is empty when there is none.
        std::string text = WatermarkText(c, s.CTeCancelada, l.a5);
        if (l.a5) {
            // The compact sheet has no room for a second line: both marks
            // share one, smaller.
            text = rtl::ReplaceAll(text, "\r\n", " - ");
            report::FitWhole(watermark, text);
        } else {
            watermark.SetCaption(text);
        }
        // The label shows only when there is some mark text.
        watermark.SetVisible(!text.empty());
        // Under the observations' lines, so that it covers none of their
        // words; the frames grow to hold both, and a mark of two lines.
        const double lines = observations.ContentHeight();
        // The number of lines in the mark is its count of '\n' plus one. For example, "X\r\nY"
        // gives 2. After the compact layout's replacement, a CRLF-separated mark counts as 1.
        const auto marks = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
        // For example, a line height of 18 and two lines give 18 × 2 + 2 = 38 units.
        const double markHeight = report::MeasureFont(watermark.Font()).lineHeight * marks + 2;
        // The label is moved only when there is a mark, and either the observations have lines to
        // clear or the mark is taller than the label's current height.
        if (!text.empty() && (lines > 0 || markHeight > watermark.Height())) {
            // The mark goes just under the observation text when there is any; otherwise it keeps
            // its original top.
            const double markTop = lines > 0 ? observations.Top() + lines : watermark.Top();
            watermark.SetBounds(watermark.Left(), markTop, watermark.Width(), markHeight);
            // The frames' new bottom is whichever is lower: the current frame bottom, or 1 unit
            // below the mark. For example, a frame at 40+36 = 76 and a mark at 60+38 = 98 give a
            // bottom of 99.
            const double frameBottom = std::max(frame.Top() + frame.Height(), watermark.Top() + markHeight + 1);
            // frmFisco exists only in the compact layout. When Find returns null the name is
            // skipped, and both frames otherwise end at the same bottom.
            for (const char* name : {"frmObs", "frmFisco"})
                if (report::Element* e = band.Find(name))
                    e->SetHeight(frameBottom - e->Top());
            // The band grows to keep one gap below the taller frames.
            band.SetHeight(frameBottom + l.m.gap);
            if (lines > 0)
                observations.SetHeight(lines);  // the band is already as tall as the text needs
        }
    });
}

// Builds the road band. It prints only for a normal CT-e of the road modal, and its height drops
// to 0 for other modals, as in AddModalBand.
void AddRoad(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_10_ModRodFracionado", 0);
    // The caption starts empty; the start hook picks it once the load type is known.
    auto& title = report::AddTitle(band, m, "rllTituloRodo", "", 0, m.gap, m.width);
    const double height = report::BuildBoxes(band, m, m.gap + m.titleHeight + m.gap, kRoadBoxes);
    band.SetHeight(height);
    band.BeforePrint = [&l, height](report::Band& b, bool& printIt) {
        const bool road = l.CTe().ide.modal == TzorteModal::mdRodoviario;
        printIt = l.Normal() && road;
        b.SetHeight(road ? height : 0);
    };
    l.onStart.push_back([&l, &band, &title] {
        const cte::TCTe& c = l.CTe();
        report::FillBoxes<FillContext>(band, kRoadFill, FillContext{c, l.Settings()});
        report::SetValue(band, "rlmLegislacao", kRoadLaw);
        // Only ltSim gives the "LOTAÇÃO" title; any other value is shown as fractioned cargo.
        title.SetCaption(c.infCTeNorm.rodo.lota == cte::TzorteLotacao::ltSim
                             ? "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO"
                             : "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA");
    });
}

// Builds two bands for full-load road transport: the vehicle and toll-voucher columns, then the
// driver row. Both print only for the road modal with ltSim.
void AddRoadFullLoad(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_11_ModRodLot104", 0);
    // The two titles sit side by side, each 369 wide, over the vehicle columns and the voucher
    // columns of kFullLoadBoxes.
    report::AddTitle(band, m, "rllTituloVeiculos", "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", 0, m.gap, 369);
    report::AddTitle(band, m, "rllTituloPedagio", "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO", 371, m.gap, 369);
    // BuildBoxes returns the bottom of the boxes; one gap is added and the result becomes this
    // band's height.
    const double top = report::BuildBoxes(band, m, m.gap + m.titleHeight + m.gap, kFullLoadBoxes) + m.gap;
    // The driver's row follows the vehicles' rows down when they grow.
    report::Band& driver = l.AddBand("rlb_11_Motorista", 0);
    // The driver boxes start at the band's top with no title, and the band ends one gap below
    // them.
    driver.SetHeight(report::BuildBoxes(driver, m, 0, kDriverBoxes) + m.gap);
    band.SetHeight(top);
    // Shared by both bands, so the vehicles and the driver always print or hide together.
    auto rule = [&l] {
        const cte::TCTe& c = l.CTe();
        return c.ide.modal == TzorteModal::mdRodoviario && c.infCTeNorm.rodo.lota == cte::TzorteLotacao::ltSim;
    };
    band.BeforePrint = [rule](report::Band&, bool& printIt) { printIt = rule(); };
    driver.BeforePrint = [rule](report::Band&, bool& printIt) { printIt = rule(); };

    l.onStart.push_back([&l, &band, &driver] {
        const cte::TRodo& rodo = l.CTe().infCTeNorm.rodo;
        // One list per column. Vehicles fill the first four and vouchers the last three, so the
        // two halves can have different line counts.
        std::vector<std::string> tipo, placa, uf, rntrc, forn, compra, pg;
        for (int i = 0; i < rodo.veic.Count(); ++i) {
            const auto& v = rodo.veic.ItemAt(i);
            // Only tvReboque is printed as "Reboque"; every other vehicle type is printed as
            // "Tração".
            tipo.push_back(v.tpVeic == cte::TzorteTipoVeiculo::tvReboque ? "Reboque" : "Tração");
            placa.push_back(v.placa);
            uf.push_back(v.UF);
            rntrc.push_back(v.Prop.RNTRC);
        }
        for (int i = 0; i < rodo.valePed.Count(); ++i) {
            const auto& v = rodo.valePed.ItemAt(i);
            // Both voucher CNPJs pass through FormatCnpj before printing.
            forn.push_back(framework::FormatCnpj(v.CNPJForn));
            compra.push_back(v.nCompra);
            pg.push_back(framework::FormatCnpj(v.CNPJPg));
        }
        report::SetLines(band, "rlmTipo", tipo);
        report::SetLines(band, "rlmPlaca", placa);
        report::SetLines(band, "rlmUF", uf);
        report::SetLines(band, "rlmRNTRC", rntrc);
        report::SetLines(band, "rlmCNPJForn", forn);
        report::SetLines(band, "rlmNumCompra", compra);
        report::SetLines(band, "rlmCNPJPg", pg);
        // Only the first driver is printed. With no driver, the name and CPF boxes are not set.
        if (rodo.moto.Count() > 0) {
            report::SetValue(driver, "rllNomeMotorista", rodo.moto.ItemAt(0).xNome);
            report::SetValue(driver, "rllCPFMotorista", framework::FormatCpf(rodo.moto.ItemAt(0).CPF));
        }
        // The seals are set whether or not there is a driver.
        report::SetValue(driver, "rllLacres", RoadSeals(l.CTe()));
    });
}

// Builds the air band through AddModalBand, so it prints only for a normal air CT-e.
void AddAir(DacteLayout& l)
{
    report::Band& band = AddModalBand(l, "rlb_12_ModAereo", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO",
                                      kAirBoxes, TzorteModal::mdAereo);
    l.onStart.push_back([&l, &band] {
        report::FillBoxes<FillContext>(band, kAirFill, FillContext{l.CTe(), l.Settings()});
        // The current account comes from aereo.IdT, and it is filled only outside the compact
        // layout.
        if (!l.a5)
            report::SetValue(band, "rllContaCorrente", l.CTe().infCTeNorm.aereo.IdT);
    });
}

// Builds the waterway band through AddModalBand; all its values come from kWaterwayFill.
void AddWaterway(DacteLayout& l)
{
    report::Band& band = AddModalBand(l, "rlb_13_ModAquaviario", "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO",
                                      kWaterwayBoxes, TzorteModal::mdAquaviario);
    l.onStart.push_back(
        [&l, &band] { report::FillBoxes<FillContext>(band, kWaterwayFill, FillContext{l.CTe(), l.Settings()}); });
}

void AddRailAndPipeline(DacteLayout& l)
{
    // Both bands are added with height 0 and a print rule that always returns false, so they never
    // print.
    for (const char* name : {"rlb_14_ModFerroviario", "rlb_15_ModDutoviario"})
        l.AddBand(name, 0, [] { return false; });
}

// Builds two framed memos side by side: the issuer's reserved field at the left and the fiscal
// field at 371. Each is 369 wide with a fixed starting height of 30.
void AddReservedFields(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_16_DadosExcEmitente", 0);
    report::AddTitle(band, m, "rllTituloEmissor", "USO EXCLUSIVO DO EMISSOR DO CT-E", 0, m.gap, 369);
    report::AddTitle(band, m, "rllTituloFisco", "RESERVADO AO FISCO", 371, m.gap, 369);
    // The frames start right under the titles, with no second gap as the box rows have.
    const double top = m.gap + m.titleHeight;
    const double height = 30;
    for (int side = 0; side < 2; ++side) {
        const double left = side == 0 ? 0 : 371;
        auto& frame = band.Add<report::Frame>(side == 0 ? "frmEmissor" : "frmFisco");
        frame.SetBounds(left, top, 369, height);
        frame.SetPenWidth(0.75);
        frame.SetStretchWithBand(true);
        // Each memo is inset 2 units horizontally (369 - 4 = 365) and 1 unit vertically inside its
        // frame.
        report::AddMemo(band, side == 0 ? "rlmObsExcEmitente" : "rlmObsFisco", m.text, left + 2, top + 1, 365,
                        height - 2, true);
    }
    band.SetHeight(top + height + m.gap);
    l.onStart.push_back([&l, &band] {
        report::SetValue(band, "rlmObsExcEmitente", IssuerReservedText(l.CTe()));
        // This is called without the second argument that the compact observations pass as false.
        report::SetValue(band, "rlmObsFisco", FiscoText(l.CTe()));
    });
}

// Builds the system line: the print date and time at the left, and the system text right-aligned
// at 371.
void AddSystemLine(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    // The band is one caption line plus 4 units tall, and the labels sit 1 unit in from the top
    // and are 2 units shorter.
    const double height = report::MeasureFont(m.caption).lineHeight + 4;
    report::Band& band = l.AddBand("rlb_17_Sistema", height);
    report::AddLabel(band, "rllDataHoraImpressao", m.caption, 0, 1, 369, height - 2);
    report::AddLabel(band, "rllSistema", m.caption, 371, 1, 369, height - 2, "", Alignment::Right);
    l.onStart.push_back([&l, &band] {
        const TDACTeSettings& s = l.Settings();
        std::string printed;
        // The compact layout prints the caption alone. The other layout adds the current date and
        // time only when ImprimirHoraSaida is set, and otherwise prints nothing.
        if (l.a5)
            printed = "DATA E HORA DA IMPRESSÃO: ";
        else if (s.ImprimirHoraSaida)
            printed = "DATA E HORA DA IMPRESSÃO: " + framework::FormatDisplayDateTime("", rtl::Now());
        report::SetValue(band, "rllDataHoraImpressao", printed);
        report::SetValue(band, "rllSistema", SystemLine(s));
    });
}

}  // namespace cte_print
