// Receipt stubs, the air receipt and the header of the DACTE.
#include <algorithm>

#include "cte_print/DACTeBlocks.h"
#include "framework/Util.h"
#include "framework/codes/PrintedTexts.h"
#include "qrcode/QrCodePicture.h"
#include "report/TextFit.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace cte_print {

using report::Box;
using report::BoxValue;
using report::Alignment;

report::Band& DacteLayout::AddBand(const char* name, double height, std::function<bool()> rule)
{
    report::Band& band = Report().AddBand(kind, name, height);
    if (rule)
        band.BeforePrint = [rule](report::Band&, bool& printIt) { printIt = rule(); };
    return band;
}

// ---- Receipt stubs -------------------------------------------------------------

namespace {

const char* const kDeclaration =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
const char* const kBlankTime = "__/__/__    __:__";

constexpr Box kStubBoxes[] = {
    {"rllNome", "NOME", 0, 300, 0, 1, BoxValue::None},
    {"rllRG", "RG", 302, 130, 0, 1, BoxValue::None},
    {"rllAssinatura", "ASSINATURA / CARIMBO", 434, 170, 0, 2, BoxValue::None},
    {"rlmCTe", "", 606, 134, 0, 2, BoxValue::Lines, Alignment::Center},
    {"rllChegada", "CHEGADA DATA/HORA", 0, 300, 1},
    {"rllSaida", "SAÍDA DATA/HORA", 302, 130, 1},
};

}  // namespace

void AddStub(DacteLayout& l, bool bottom)
{
    const report::BoxMetrics& m = l.m;
    const double boxesTop = m.titleHeight + m.gap;
    const double boxesBottom = report::RowTop(m, boxesTop, 2) - m.gap;
    const double summaryHeight = bottom && !l.a5 ? 11 : 0;
    const double height = boxesBottom + summaryHeight + 6;
    report::Band& band = l.AddBand(bottom ? "rlb_18_Recibo" : "rlb_01_Recibo", height);
    report::AddTitle(band, m, "rllDeclaracao", kDeclaration, 0, 0, m.width);
    report::BuildBoxes(band, m, boxesTop, kStubBoxes);
    auto& summary = report::AddLabel(band, "rllResumoCanhoto", m.text, 0, boxesBottom + 1, m.width, summaryHeight);
    summary.SetVisible(bottom);  // the top stub's summary line stays hidden
    // The cut line.
    auto& cut = band.Add<report::Line>("rliCorte");
    cut.SetBounds(0, height - 3, m.width, 1);
    cut.SetStyle(report::PenStyle::Dash);
    if (bottom) {  // the cut line above the bottom stub
        cut.SetTop(0);
        band.ForEachElement([&](report::Element& e) {
            if (&e != &cut)
                e.SetTop(e.Top() + 4);
        });
    }

    band.BeforePrint = [&l, &band, bottom, height](report::Band&, bool& printIt) {
        const cte::TCTe& c = l.CTe();
        const bool wanted = (bottom || l.Page1()) && !l.Air() &&
                            (l.Settings().PosCanhoto == TPosRecibo::prRodape) == bottom &&
                            (c.ide.tpCTe == cte::TzorteTipoCTe::tcNormal ||
                             (!l.a5 && c.ide.tpCTe == cte::TzorteTipoCTe::tcComplemento));
        if (!bottom) {
            printIt = wanted;
            return;
        }
        // The bottom stub is collapsed when it does not apply.
        printIt = true;
        band.SetHeight(wanted ? height : 0);
    };
    l.onStart.push_back([&l, &band, bottom] {
        const cte::TCTe& c = l.CTe();
        const std::string serie = l.a5 ? framework::FormatIntZeroFilled(3, c.ide.serie) : rtl::IntToStr(c.ide.serie);
        const std::string number = l.a5 ? (bottom ? "N° " : "No ") : "Nº ";
        report::SetLines(band, "rlmCTe", {"CT-E", number + CTeNumber(c.ide.nCT), "SÉRIE: " + serie});
        report::SetValue(band, "rllChegada", kBlankTime);
        report::SetValue(band, "rllSaida", kBlankTime);
        report::SetValue(band, "rllResumoCanhoto",
                         !l.a5 && l.Settings().ExibirResumoCanhoto ? BuildReceiptSummary(c) : std::string());
    });
}

namespace {

const char* const kAirParagraph =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, "
    "244, 262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / "
    "Remetente aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou "
    "carimbadas neste conhecimento, certificando que os artigos perigosos descritos pela regulamentação da "
    "I.C.A.O. foram devidamente informados e acondicionados para transporte Aéreo.";

constexpr Box kAirReceiptBoxes[] = {
    {"rllNomeExp", "NOME", 0, 184, 0, 1, BoxValue::None},
    {"rllRGExp", "RG", 186, 183, 0, 1, BoxValue::None},
    {"rllDataExp", "DATA / HORA", 0, 184, 1, 1, BoxValue::None},
    {"rllAssExp", "ASSINATURA", 186, 183, 1, 1, BoxValue::None},
    {"rllNomeDest", "NOME", 371, 184, 0, 1, BoxValue::None},
    {"rllRGDest", "RG", 557, 183, 0, 1, BoxValue::None},
    {"rllDataDest", "DATA / HORA", 371, 184, 1, 1, BoxValue::None},
    {"rllAssDest", "ASSINATURA", 557, 183, 1, 1, BoxValue::None},
};

}  // namespace

void AddAirReceipt(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    const double paragraphTop = m.titleHeight + m.gap;
    report::Memo measure("rlmMedida");  // the paragraph's height at the layout's font and width
    measure.SetFont(m.text);
    measure.SetWidth(m.width - 4);
    measure.SetText(kAirParagraph);
    const double paragraphHeight = measure.ContentHeight() + 1;
    const double columnsTop = paragraphTop + paragraphHeight + m.gap;
    const double boxesTop = columnsTop + m.titleHeight + m.gap;
    const double height = report::RowTop(m, boxesTop, 2) + 4;
    report::Band& band = l.AddBand("rlb_01_Recibo_Aereo", height, [&l] {
        return l.Page1() && l.Air() &&
               (l.Normal() || (!l.a5 && l.CTe().ide.tpCTe == cte::TzorteTipoCTe::tcComplemento));
    });
    report::AddTitle(band, m, "rllDeclaracaoAereo", kDeclaration, 0, 0, m.width);
    auto& paragraph = report::AddMemo(band, "rlmParagrafoAereo", m.text, 2, paragraphTop, m.width - 4, paragraphHeight);
    paragraph.SetText(kAirParagraph);
    report::AddTitle(band, m, "rllExpedidorAereo", "EXPEDIDOR / REMETENTE", 0, columnsTop, 369);
    report::AddTitle(band, m, "rllDestinatarioAereo", "DESTINATÁRIO / RECEBEDOR", 371, columnsTop, 369);
    report::BuildBoxes(band, m, boxesTop, kAirReceiptBoxes);
}

// ---- Header --------------------------------------------------------------------------

namespace {

// Issuer area (rows 0 to 4 on the left) and the identification boxes.
constexpr double kIssuerWidth = 330;
constexpr double kRight = 334;  // the identification's left edge
constexpr double kRightWidth = 406;

constexpr Box kHeaderBoxes[] = {
    {"rllModal", "MODAL", 556, 184, 0, 1, BoxValue::Line, Alignment::Center},
    {"rllTipoCte", "TIPO DO CT-E", 0, 88, 5},
    {"rllTipoServico", "TIPO DO SERVIÇO", 90, 100, 5},
    {"rllInscSuframa", "INSC. SUFRAMA DO DESTINATÁRIO", 192, 138, 5},
    {"rllTomaServico", "TOMADOR DO SERVIÇO", 0, 164, 6},
    {"rllFormaPagamento", "FORMA DE PAGAMENTO", 166, 164, 6},
};

// The identification under the title, with the key below its barcode: the
// last box of a row reaches the right edge, which the QR code, when the
// document has one, moves to the left of its own square.
constexpr Box kIdentificationBoxes[] = {
    {"rllModelo", "MODELO", kRight, 36, 1, 1, BoxValue::Line, Alignment::Center},
    {"rllSerie", "SÉRIE", 372, 34, 1, 1, BoxValue::Line, Alignment::Center},
    {"rllNumCte", "NÚMERO", 408, 70, 1, 1, BoxValue::Line, Alignment::Center},
    {"rllPageNumber", "FOLHA", 480, 40, 1, 1, BoxValue::None},
    {"rllEmissao", "DATA E HORA DE EMISSÃO", 522, 0, 1, 1, BoxValue::Line, Alignment::Center},
    {"rllChave", "Chave de acesso", kRight, 0, 4, 1, BoxValue::Line, Alignment::Center},
};
constexpr const Box& kSheetBox = kIdentificationBoxes[3];

using HeaderFill = report::Fill<FillContext>;
const HeaderFill kHeaderFill[] = {
    {"rllModal", [](const FillContext& c) { return framework::DescribeModal(c.cte.ide.modal); }},
    {"rllModelo", [](const FillContext& c) { return rtl::IntToStr(c.cte.ide.modelo); }},
    {"rllNumCte", [](const FillContext& c) { return CTeNumber(c.cte.ide.nCT); }},
    {"rllEmissao", [](const FillContext& c) { return EmissionDateTime(c.cte.ide.dhEmi); }},
    {"rllInscSuframa", [](const FillContext& c) { return c.cte.dest.ISUF; }},
    {"rllChave", [](const FillContext& c) { return FormatKeyInGroups(AccessKeyOfId(c.cte.infCTe.Id)); }},
    {"rllTipoCte", [](const FillContext& c) { return cte::DescribeTipoCTe(c.cte.ide.tpCTe); }},
    {"rllTipoServico", [](const FillContext& c) { return cte::DescribeTipoServico(c.cte.ide.tpServ); }},
    {"rllTomaServico", [](const FillContext& c) { return TakerRole(c.cte); }},
    {"rllFormaPagamento", [](const FillContext& c) { return PaymentForm(c.cte); }},
};

const char* const kAuthenticity =
    "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz\r\n"
    "Autorizadora, ou em http://www.cte.fazenda.gov.br/portal";

// Loads the logo from its file or from the setting's bytes; a logo that
// does not load leaves no picture.
void LoadLogo(report::Image& image, const std::string& logo, bool fromFileOnly)
{
    image.ClearPicture();
    try {
        if (fromFileOnly || framework::HasMatchingFile(logo))
            image.LoadFromFile(logo);
        else
            image.LoadFromBytes(logo);
    } catch (const rtl::Exception&) {
        image.ClearPicture();
    }
}

// The issuer's name over its lines, in the issuer box down to `bottom`.
// Where both fit their memos as they stand, they stay. Otherwise the name
// takes the height its lines need and the issuer's lines the rest below
// it; the lines' font, then the name's, lowers half a point at a time down
// to the smallest legible size; then lines leave from the last up, never
// the CNPJ or the IE; and a name that still leaves no room for those two is
// cut. Returns what left ("" when nothing did), its parts joined by " - ".
std::string FitIssuer(report::Memo& name, report::Memo& data, const std::string& xNome,
                      std::vector<std::string> lines, double bottom)
{
    name.SetText(xNome);
    data.SetLines(lines);
    constexpr double kSlack = 0.5;
    // The name's height at its font, measured again only when the font changes.
    double nameHeight = name.ContentHeight();
    if (nameHeight <= name.Height() + kSlack && data.ContentHeight() <= data.Height() + kSlack)
        return {};
    constexpr double kGap = 2;  // between the name and its lines
    const double top = name.Top();
    const double floor = report::kSmallestLegibleSize;
    const auto placeData = [&] {
        data.SetTop(name.Top() + name.Height() + kGap);
        data.SetHeight(std::max(0.0, bottom - data.Top()));
    };
    const auto fits = [&] {
        name.SetHeight(nameHeight);
        placeData();
        return top + nameHeight <= bottom && data.ContentHeight() <= data.Height() + kSlack;
    };
    while (!fits()) {
        if (data.Font().size - 0.5 >= floor) {
            data.SetFontSize(data.Font().size - 0.5);
        } else if (name.Font().size - 0.5 >= floor) {
            name.SetFontSize(name.Font().size - 0.5);
            nameHeight = name.ContentHeight();
        } else {
            break;
        }
    }
    std::vector<std::string> gone;
    while (!fits()) {
        const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                       [](const std::string& line) { return !IdentifiesIssuer(line); });
        if (last == lines.rend())
            break;
        gone.insert(gone.begin(), *last);
        lines.erase(std::next(last).base());
        data.SetLines(lines);
    }
    std::string rest;
    if (!fits()) {  // the name alone is taller than the box less the CNPJ and IE
        name.SetHeight(std::max(0.0, bottom - top - kGap - data.ContentHeight()));
        rest = report::SetFittedText(name, xNome, floor);
        placeData();
    }
    if (!rest.empty())
        gone.insert(gone.begin(), rest);
    std::string text;
    for (const std::string& part : gone)
        text += (text.empty() ? "" : " - ") + part;
    return text;
}

}  // namespace

void AddHeader(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    const double issuerHeight = report::RowTop(m, 0, 5) - m.gap;
    const double height = report::RowTop(m, 0, 7);
    report::Band& band = l.AddBand("rlb_02_Cabecalho", height);

    // Issuer: logo, name, address lines.
    auto& issuerFrame = band.Add<report::Frame>("frmEmitente");
    issuerFrame.SetBounds(0, 0, kIssuerWidth, issuerHeight);
    issuerFrame.SetPenWidth(0.75);
    const double logoSize = issuerHeight - 8;
    auto& logo = band.Add<report::Image>("rliLogo");
    logo.SetBounds(4, 4, logoSize, logoSize);
    logo.SetScaled(true);
    logo.SetCenter(true);
    report::Font nameFont = m.value;
    nameFont.size += 1;
    auto& name = report::AddMemo(band, "rlmEmitente", nameFont, logoSize + 8, 4, kIssuerWidth - logoSize - 12, 24);
    auto& data = report::AddMemo(band, "rlmDadosEmitente", m.text, logoSize + 8, 30, kIssuerWidth - logoSize - 12,
                                 issuerHeight - 34);

    // Title, identification, key barcode.
    const double rowH = m.rowHeight;
    auto& titleFrame = band.Add<report::Frame>("frmDACTE");
    titleFrame.SetBounds(kRight, 0, 220, rowH);
    titleFrame.SetPenWidth(0.75);
    // The title over its description, each its own line high.
    report::Font big = m.title;
    big.size = l.a5 ? 6 : 10;
    const report::Font& small = m.caption;
    const double bigHeight = report::MeasureFont(big).lineHeight;
    report::AddLabel(band, "rllDACTE", big, kRight, 0, 220, bigHeight, "DACTE", Alignment::Center);
    report::AddLabel(band, "rllDescricao", small, kRight, bigHeight - 0.5, 220, rowH - bigHeight,
                     "Documento Auxiliar do Conhecimento de Transporte Eletrônico", Alignment::Center);
    report::BuildBoxes(band, m, 0, kHeaderBoxes);
    auto& sheet = band.Add<report::PageInfo>("rllFolha");
    const double valueHeight = report::MeasureFont(m.value).lineHeight;
    sheet.SetBounds(kSheetBox.left + 2, report::RowTop(m, 0, 2) - m.gap - valueHeight - 1, kSheetBox.width - 4,
                    valueHeight);
    sheet.SetFont(m.value);
    sheet.SetAlignment(Alignment::Center);
    // Page and page count with at least two digits each, whole at any
    // count: 01/02, 100/101 (smaller where the box needs it).
    sheet.SetFormatter([](int page, int count) {
        return framework::ZeroFilledWhole(2, page) + "/" + framework::ZeroFilledWhole(2, count);
    });
    const double barTop = report::RowTop(m, 0, 2);
    const double barHeight = 2 * rowH + m.gap;
    auto& barFrame = band.Add<report::Frame>("frmCodigoBarras");
    barFrame.SetBounds(kRight, barTop, kRightWidth, barHeight);
    barFrame.SetPenWidth(0.75);
    auto& barcode = band.Add<report::Barcode>("rlbCodigoBarras");
    barcode.SetBounds(kRight + 20, barTop + 3, kRightWidth - 40, barHeight - 6);

    // The QR code of a document that carries its address: a square at the
    // right of the identification, from under the modal down to the key.
    const double qrTop = report::RowTop(m, 0, 1);
    const double qrSide = report::RowTop(m, 0, 5) - m.gap - qrTop;
    auto& qrFrame = band.Add<report::Frame>("frmQRCode");
    qrFrame.SetBounds(m.width - qrSide, qrTop, qrSide, qrSide);
    qrFrame.SetPenWidth(0.75);
    qrFrame.SetVisible(false);
    auto& qrCode = band.Add<report::Image>("rliQRCode");
    qrCode.SetBounds(m.width - qrSide + 1, qrTop + 1, qrSide - 2, qrSide - 2);
    qrCode.SetScaled(true);
    qrCode.SetCenter(true);
    qrCode.SetSmooth(false);

    // Protocol block.
    const double protocolTop = report::RowTop(m, 0, 5);
    const double protocolHeight = 2 * rowH + m.gap;
    auto& protocolFrame = band.Add<report::Frame>("frmProtocolo");
    protocolFrame.SetBounds(kRight, protocolTop, kRightWidth, protocolHeight);
    protocolFrame.SetPenWidth(0.75);
    auto& authenticity = report::AddMemo(band, "rlmConsulta", m.caption, kRight + 2, protocolTop + 1,
                                         kRightWidth - 4, protocolHeight * 0.45);
    authenticity.SetAlignment(Alignment::Center);
    authenticity.SetText(kAuthenticity);
    auto& second = band.Add<report::Barcode>("rlbCodigoBarras2");
    second.SetBounds(kRight + 30, protocolTop + 2, kRightWidth - 60, protocolHeight * 0.45);
    const double captionTop = protocolTop + protocolHeight * 0.5;
    report::AddLabel(band, "rllTituloProtocolo", m.caption, kRight + 2, captionTop, kRightWidth - 4,
                     report::MeasureFont(m.caption).lineHeight, "Nº PROTOCOLO", Alignment::Center);
    report::AddLabel(band, "rllProtocolo", m.value, kRight + 2, protocolTop + protocolHeight - valueHeight - 2,
                     kRightWidth - 4, valueHeight, "", Alignment::Center);

    // Filled once: nothing of the header changes from page to page.
    l.onStart.push_back([&l, &band, &logo, &name, &data, &barcode, &barFrame, &second, &authenticity, &qrFrame,
                         &qrCode, issuerHeight, qrSide] {
        const cte::TCTe& c = l.CTe();
        const TDACTeSettings& s = l.Settings();
        const FillContext context{c, s};
        const std::string qrText = rtl::Trim(c.infCTeSupl.qrCodCTe);
        const double right = qrText.empty() ? l.m.width : l.m.width - qrSide - l.m.gap;
        if (!qrText.empty()) {
            qrCode.SetPicture(qrcode::QrCodePicture(qrText, 4));
            qrFrame.SetVisible(true);
        }
        std::vector<Box> identification(std::begin(kIdentificationBoxes), std::end(kIdentificationBoxes));
        for (Box& box : identification)
            if (box.width == 0)  // the last of its row
                box.width = right - box.left;
        report::BuildBoxes(band, l.m, 0, identification);
        barFrame.SetWidth(right - kRight);
        barcode.SetWidth(right - kRight - 40);
        report::FillBoxes<FillContext>(band, kHeaderFill, context);
        report::SetValue(band, "rllSerie",
                         l.a5 ? framework::FormatIntZeroFilled(3, c.ide.serie) : rtl::IntToStr(c.ide.serie));
        barcode.SetText(AccessKeyOfId(c.infCTe.Id));

        // Issuer and logo.
        if (!rtl::Trim(s.Logo).empty())
            LoadLogo(logo, s.Logo, l.a5);
        if (!logo.HasPicture() && !l.a5) {  // the issuer's data over the logo's place, centred
            for (report::Memo* memo : {&name, &data}) {
                memo->SetLeft(4);
                memo->SetWidth(kIssuerWidth - 8);
                memo->SetAlignment(Alignment::Center);
            }
        }
        // The name and every line print, smaller where they must; what the
        // box cannot hold continues in the observations.
        l.continued.clear();
        const std::string rest = FitIssuer(name, data, c.Emit.xNome, IssuerLines(c, s.Site, s.Email, !l.a5, !l.a5),
                                           issuerHeight - 4);
        if (!rest.empty() && !s.ExpandirLogoMarca)
            l.continued.push_back("EMITENTE: (...) " + rest);
        if (s.ExpandirLogoMarca) {
            name.SetVisible(false);
            data.SetVisible(false);
            logo.SetBounds(2, 2, kIssuerWidth - 4, issuerHeight - 4);
            logo.SetScaled(false);
            logo.SetStretch(true);
        }

        // Protocol or contingency data.
        const ProtocolBox box = DecideProtocolBox(c, s, l.a5);
        authenticity.SetVisible(box.authenticityVisible);
        second.SetVisible(box.secondBarcodeVisible);
        if (box.secondBarcodeVisible && !box.secondBarcode.empty())
            second.SetText(box.secondBarcode);
        report::SetValue(band, "rllTituloProtocolo", box.caption);
        report::SetValue(band, "rllProtocolo", box.value);
    });
}

}  // namespace cte_print
