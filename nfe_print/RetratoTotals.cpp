// The tax totals ("CÁLCULO DO IMPOSTO") and the transport box
// ("TRANSPORTADOR / VOLUMES TRANSPORTADOS") of the portrait DANFE.
#include <algorithm>
#include <array>
#include <cmath>

#include "framework/codes/DocumentNumberFormats.h"
#include "framework/codes/PrintedTexts.h"
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using report::Alignment;
using report::BoxValue;
using namespace retrato;

namespace {

constexpr Alignment R = Alignment::Right;

// ---- taxes ----------------------------------------------------------------

// The first row as designed with the approximate tributes shown (dividers
// at 112, 228, 344, 460 and 573); Fill re-lays it for the document and the
// page (TaxRowShape).
constexpr double kTributesDivider = TaxRowShape{}.tributes;
constexpr double kProductsDivider = TaxRowShape{}.products;
constexpr report::Box kTaxBoxes[] = {
    {"rllBaseICMS", "BASE DE CÁLCULO DO ICMS", 0, 112, 0, 1, BoxValue::Line, R},
    {"rllValorICMS", "VALOR DO ICMS", 112, 116, 0, 1, BoxValue::Line, R},
    {"rllBaseICMSST", "BASE CÁLC. ICMS SUBST.", 228, 116, 0, 1, BoxValue::Line, R},
    {"rllValorICMSST", "VALOR DO ICMS SUBST.", 344, 116, 0, 1, BoxValue::Line, R},
    {"rllTotalTributos", "VALOR APROX. DOS TRIBUTOS", kTributesDivider, kProductsDivider - kTributesDivider, 0, 1, BoxValue::Line, R},
    {"rllTotalProdutos", "VALOR TOTAL DOS PRODUTOS", kProductsDivider, kWidth - kProductsDivider, 0, 1, BoxValue::Line, R},
    {"rllValorFrete", "VALOR DO FRETE", 0, 116, 1, 1, BoxValue::Line, R},
    {"rllValorSeguro", "VALOR DO SEGURO", 116, 116, 1, 1, BoxValue::Line, R},
    {"rllDescontos", "DESCONTO", 232, 116, 1, 1, BoxValue::Line, R},
    {"rllAcessorias", "OUTRAS DESP. ACESS.", 348, 116, 1, 1, BoxValue::Line, R},
    {"rllValorIPI", "VALOR DO IPI", 464, 116, 1, 1, BoxValue::Line, R},
    {"rllTotalNF", "VALOR TOTAL DA NOTA", 580, kWidth - 580, 1, 1, BoxValue::Line, R},
};

// The tax totals, box by box.
struct TaxValue {
    const char* name;
    rtl::Currency nfe::TICMSTot::*field;
};
constexpr TaxValue kTaxValues[] = {
    {"rllBaseICMS", &nfe::TICMSTot::vBC},         {"rllValorICMS", &nfe::TICMSTot::vICMS},
    {"rllBaseICMSST", &nfe::TICMSTot::vBCST},     {"rllValorICMSST", &nfe::TICMSTot::vST},
    {"rllTotalTributos", &nfe::TICMSTot::vTotTrib}, {"rllTotalProdutos", &nfe::TICMSTot::vProd},
    {"rllValorFrete", &nfe::TICMSTot::vFrete},    {"rllValorSeguro", &nfe::TICMSTot::vSeg},
    {"rllDescontos", &nfe::TICMSTot::vDesc},      {"rllAcessorias", &nfe::TICMSTot::vOutro},
    {"rllValorIPI", &nfe::TICMSTot::vIPI},        {"rllTotalNF", &nfe::TICMSTot::vNF},
};

class TaxesBlock : public RetratoBlock {
public:
    TaxesBlock(report::Report& report, double rowHeight, const TaxRowShape& row)
        : band_(AddBoxBand(report, report::BandKind::Title, "rlbImposto", "CÁLCULO DO IMPOSTO", "rliImposto", 2,
                           rowHeight, kTaxBoxes)),
          row_(row)
    {
    }

    void Fill(RetratoContext& c) override
    {
        const nfe::TICMSTot& t = c.nfe.Total.ICMSTot;
        for (const TaxValue& v : kTaxValues)
            report::SetFittedCaption(Label(v.name), Amount(t.*(v.field)));
        // The four ICMS boxes stand left of the tributes' box; without
        // approximate tributes, wider, up to the products' box.
        const bool tributes = t.vTotTrib > rtl::Currency();
        const double width = tributes ? row_.withTributes : row_.withoutTributes;
        const double end = tributes ? row_.tributes : row_.products;
        const char* firstRow[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST"};
        for (int i = 0; i < 4; ++i) {
            const double left = i == 0 ? row_.start : end - (4 - i) * width;
            Place(firstRow[i], left, end - (3 - i) * width - left);
        }
        Place("rllTotalTributos", row_.tributes, row_.products - row_.tributes);
        MoveDivider("rllTotalProdutos", Built(row_.products));
        for (const char* name : {"rllTotalTributos", "caprllTotalTributos", "rliImpostoDivrllTotalTributos"})
            band_.Find(name)->SetVisible(tributes);
    }

private:
    report::Label& Label(const std::string& name) const { return *static_cast<report::Label*>(band_.Find(name)); }

    // A position of the page's row in the units the block is built in.
    double Built(double x) const { return (x - row_.start) * kWidth / (row_.blockWidth - row_.start); }

    // Moves a box of the first row (its left and width in the page's
    // units): on the page, its caption 3 units and its value 7 units right
    // of its divider, the caption 6 and the value 10 units narrower than
    // its box.
    void Place(const std::string& name, double left, double width)
    {
        const double from = Built(left);
        const double to = Built(left + width);
        const double unit = 1 / row_.printScale;
        if (auto* divider = band_.Find("rliImpostoDiv" + name))
            divider->SetLeft(from - 0.5);
        report::Element* caption = band_.Find("cap" + name);
        caption->SetLeft(from + 3 * unit);
        caption->SetWidth(to - from - 6 * unit);
        report::Element* value = band_.Find(name);
        value->SetLeft(from + 7 * unit);
        value->SetWidth(to - from - 10 * unit);
    }

    // Moves a box's divider to `left`, its caption and value with it; the
    // box keeps its right edge.
    void MoveDivider(const std::string& name, double left)
    {
        report::Element* divider = band_.Find("rliImpostoDiv" + name);
        const double shift = left - 0.5 - divider->Left();
        divider->SetLeft(left - 0.5);
        for (report::Element* e : {band_.Find("cap" + name), band_.Find(name)}) {
            e->SetLeft(e->Left() + shift);
            e->SetWidth(e->Width() - shift);
        }
    }

    report::Band& band_;
    TaxRowShape row_;
};

// ---- transport --------------------------------------------------------------

constexpr report::Box kTransportBoxes[] = {
    {"rllTransNome", "RAZÃO SOCIAL", 0, 270, 0},
    {"rllTransModFrete", "FRETE POR CONTA", 270, 110, 0},
    {"rllTransCodigoANTT", "CÓDIGO ANTT", 380, 90, 0},
    {"rllTransPlaca", "PLACA DO VEÍCULO", 470, 90, 0},
    {"rllTransUFPlaca", "UF", 560, 40, 0, 1, BoxValue::Line, Alignment::Center},
    {"rllTransCNPJ", "CNPJ / CPF", 600, kWidth - 600, 0},
    {"rllTransEndereco", "ENDEREÇO", 0, 380, 1},
    {"rllTransCidade", "MUNICÍPIO", 380, 180, 1},
    {"rllTransUF", "UF", 560, 40, 1, 1, BoxValue::Line, Alignment::Center},
    {"rllTransIE", "INSCRIÇÃO ESTADUAL", 600, kWidth - 600, 1},
    {"rllTransQTDE", "QUANTIDADE", 0, 90, 2, 1, BoxValue::Line, R},
    {"rllTransEspecie", "ESPÉCIE", 90, 140, 2},
    {"rllTransMarca", "MARCA", 230, 140, 2},
    {"rllTransNumeracao", "NUMERAÇÃO", 370, 110, 2},
    {"rllTransPesoBruto", "PESO BRUTO", 480, 130, 2, 1, BoxValue::Line, R},
    {"rllTransPesoLiq", "PESO LÍQUIDO", 610, kWidth - 610, 2, 1, BoxValue::Line, R},
};

// Which value goes in which carrier and vehicle box, in the order they are
// filled; the volumes' row follows them (VolumeTexts).
constexpr report::Fill<nfe::TTransp> kCarrierFill[] = {
    {"rllTransModFrete", [](const nfe::TTransp& t) { return framework::DescribeModalidadeFrete(t.modFrete); }},
    {"rllTransCNPJ", [](const nfe::TTransp& t) { return framework::FormatCnpjOrCpf(t.Transporta.CNPJCPF); }},
    {"rllTransNome", [](const nfe::TTransp& t) { return t.Transporta.xNome; }},
    {"rllTransIE", [](const nfe::TTransp& t) { return t.Transporta.IE; }},
    {"rllTransEndereco", [](const nfe::TTransp& t) { return t.Transporta.xEnder; }},
    {"rllTransCidade", [](const nfe::TTransp& t) { return t.Transporta.xMun; }},
    {"rllTransUF", [](const nfe::TTransp& t) { return t.Transporta.UF; }},
    {"rllTransCodigoANTT", [](const nfe::TTransp& t) { return t.veicTransp.RNTC; }},
    {"rllTransPlaca", [](const nfe::TTransp& t) { return t.veicTransp.placa; }},
    {"rllTransUFPlaca", [](const nfe::TTransp& t) { return t.veicTransp.UF; }},
};

// The six volume labels, in the order of VolumeTexts.
constexpr const char* kVolumeLabels[] = {"rllTransQTDE",      "rllTransEspecie",   "rllTransMarca",
                                         "rllTransNumeracao", "rllTransPesoBruto", "rllTransPesoLiq"};

std::array<std::string, 6> VolumeTexts(const nfe::TVolCollectionItem& v)
{
    const rtl::Currency zero;
    auto weight = [&](rtl::Currency w) { return w > zero ? Amount(w, "###,###,###,##0.000") : std::string(); };
    return {v.qVol > 0 ? std::to_string(v.qVol) : std::string(), v.esp, v.marca, v.nVol, weight(v.pesoB),
            weight(v.pesoL)};
}

// A volume's row continued in the additional data: "VOLUME 12: QUANTIDADE:
// 1 - ESPÉCIE: CAIXA - ...", its empty boxes left out; "" for a row with
// nothing in it.
std::string VolumeNote(int number, const std::array<std::string, 6>& captions, const std::array<std::string, 6>& texts)
{
    std::string note;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].empty())
            note += (note.empty() ? "" : " - ") + captions[i] + ": " + texts[i];
    return note.empty() ? note : "VOLUME " + std::to_string(number) + ": " + note;
}

class TransportBlock : public RetratoBlock {
public:
    TransportBlock(report::Report& report, double rowHeight)
        : band_(AddBoxBand(report, report::BandKind::Title, "rlbTransp", "TRANSPORTADOR / VOLUMES TRANSPORTADOS",
                           "rliTransp", 3, rowHeight, kTransportBoxes))
    {
        // The frame and the volumes' dividers run down every further row.
        band_.Find("rliTransp")->SetStretchWithBand(true);
        for (const report::Box& box : kTransportBoxes)
            if (box.row == 2 && box.left > 0)
                band_.Find(std::string("rliTranspDiv") + box.name)->SetStretchWithBand(true);
    }

    void Fill(RetratoContext& c) override
    {
        const nfe::TTransp& t = c.nfe.Transp;
        transport_ = &t;
        PutBoxValues<nfe::TTransp>(c, band_, kCarrierFill, t);
        const auto first = t.Vol.Count() > 0 ? VolumeTexts(t.Vol.ItemAt(0)) : std::array<std::string, 6>{};
        for (std::size_t i = 0; i < 6; ++i) {
            sizes_[i] = Label(kVolumeLabels[i]).Font().size;  // the fonts are applied by now
            PutBoxValue(c, band_, kVolumeLabels[i], first[i]);
        }
    }

    // Each further volume: a copy of the first row's labels, one label
    // height lower, as many as page 1 has room for; the frame and the row's
    // dividers grow with them. The rows beyond continue in the additional
    // data, one entry each.
    void Settle(RetratoContext& c) override
    {
        const int further = transport_->Vol.Count() - 1;
        if (further <= 0)
            return;
        const double step = band_.Find("rllTransQTDE")->Height();
        const double room = FirstPageRoom(c.report, band_) - band_.NeededHeight();
        const int rows = std::clamp(static_cast<int>(std::floor(room / step + 1e-6)), 0, further);
        std::array<std::string, 6> captions;
        for (std::size_t i = 0; i < 6; ++i)
            captions[i] = Label("cap" + std::string(kVolumeLabels[i])).Caption();
        for (int k = 1; k <= further; ++k) {
            const auto texts = VolumeTexts(transport_->Vol.ItemAt(k));
            if (k > rows) {
                if (std::string note = VolumeNote(k + 1, captions, texts); !note.empty())
                    c.overflow.push_back(std::move(note));
                continue;
            }
            for (std::size_t i = 0; i < 6; ++i) {
                auto& source = Label(kVolumeLabels[i]);
                auto& copy = report::CloneElement(source, kVolumeLabels[i] + std::to_string(k));
                copy.SetTop(source.Top() + k * step);
                copy.SetFontSize(sizes_[i]);  // not the size a long first value lowered it to
                PutLabelValue(c, copy, captions[i], texts[i]);
            }
        }
        GrowBand(band_, rows * step);
    }

private:
    report::Label& Label(const std::string& name) const { return *static_cast<report::Label*>(band_.Find(name)); }

    report::Band& band_;
    const nfe::TTransp* transport_ = nullptr;
    std::array<double, 6> sizes_{};  // each volume column's value size
};

}  // namespace

std::unique_ptr<RetratoBlock> BuildTaxesBlock(report::Report& report, double rowHeight, const RetratoShape& shape)
{
    return std::make_unique<TaxesBlock>(report, rowHeight, shape.taxRow);
}

std::unique_ptr<RetratoBlock> BuildTransportBlock(report::Report& report, double rowHeight)
{
    return std::make_unique<TransportBlock>(report, rowHeight);
}

}  // namespace nfe_print
