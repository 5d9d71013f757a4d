// Operation, route and the parties of the DACTE.
#include "cte_print/DACTeBlocks.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace cte_print {

using report::Box;
using report::Alignment;

namespace {

// Two rows: CFOP and nature of operation across the full 740, then origin and destination side by
// side.
constexpr Box kOperationBoxes[] = {
    {"rllNatOperacao", "CFOP - NATUREZA DA OPERAÇÃO", 0, 740, 0},
    {"rllOrigPrestacao", "ORIGEM DA PRESTAÇÃO", 0, 369, 1},
    {"rllDestPrestacao", "DESTINO DA PRESTAÇÃO", 371, 369, 1},
};

// The CFOP is formatted with a four-digit mask before " - " and the nature of operation. Origin
// and destination each read "municipality - UF - code".
const report::Fill<FillContext> kOperationFill[] = {
    {"rllNatOperacao",
     [](const FillContext& c) { return rtl::FormatFloat("0000", c.cte.ide.CFOP) + " - " + c.cte.ide.natOp; }},
    {"rllOrigPrestacao",
     [](const FillContext& c) {
         const cte::TIde& i = c.cte.ide;
         return i.xMunIni + " - " + i.UFIni + " - " + rtl::FormatFloat("000", i.cMunIni);
     }},
    {"rllDestPrestacao",
     [](const FillContext& c) {
         const cte::TIde& i = c.cte.ide;
         return i.xMunFim + " - " + i.UFFim + " - " + rtl::FormatFloat("000", i.cMunFim);
     }},
};

// One line of a party block: its caption and where its value stands.
struct PartyLine {
    const char* suffix;   // the value label is the block's prefix + suffix
    const char* caption;  // nullptr: the block's title
    // Offset of the caption from the block's left edge.
    double captionLeft;
    // Row index within the block; the row's top is this index times LineHeight.
    int line;
    // Offset of the value from the block's left. The caption's width is valueLeft - captionLeft -
    // 2.
    double valueLeft;
    double valueWidth;
    // Member pointer that selects which PartyFields string FillPartyBlock writes into the value
    // label.
    std::string PartyFields::*field;
    bool bold = false;
};

// Six rows (0 to 5) shared by all four party blocks. On a shared row the caption ends 2 units
// before the value: for example, CEP at 258 with its value at 280 gives a caption width of 20.
constexpr PartyLine kPartyLines[] = {
    {"Nome", nullptr, 3, 0, 62, 304, &PartyFields::name, true},
    {"End1", "ENDEREÇO", 3, 1, 62, 304, &PartyFields::address1},
    {"End2", "", 3, 2, 62, 304, &PartyFields::address2},
    {"Mun", "MUNICÍPIO", 3, 3, 62, 190, &PartyFields::municipality},
    {"Cep", "CEP", 258, 3, 280, 86, &PartyFields::cep},
    {"Cnpj", "CNPJ/CPF", 3, 4, 62, 120, &PartyFields::cnpjCpf},
    {"IE", "INSCRIÇÃO ESTADUAL", 186, 4, 258, 108, &PartyFields::ie},
    {"Pais", "PAÍS", 3, 5, 62, 120, &PartyFields::country},
    {"Fone", "FONE", 258, 5, 280, 86, &PartyFields::phone},
};

// The taker block spreads over the full width in three rows (0 to 2), so it is shorter than the
// party blocks.
constexpr PartyLine kTakerLines[] = {
    {"Nome", nullptr, 3, 0, 90, 300, &PartyFields::name, true},
    {"Mun", "MUNICÍPIO", 400, 0, 446, 190, &PartyFields::municipality},
    {"Cep", "CEP", 640, 0, 662, 76, &PartyFields::cep},
    {"End1", "ENDEREÇO", 3, 1, 90, 545, &PartyFields::address1},
    {"Pais", "PAÍS", 640, 1, 662, 76, &PartyFields::country},
    {"Cnpj", "CNPJ/CPF", 3, 2, 90, 150, &PartyFields::cnpjCpf},
    {"IE", "INSCRIÇÃO ESTADUAL", 250, 2, 340, 150, &PartyFields::ie},
    {"Fone", "FONE", 500, 2, 530, 140, &PartyFields::phone},
};

struct PartyBlock {
    const char* prefix;
    const char* title;
    double left;
    double width;
    int place;  // 0, 1, 2: the row of blocks
    // The row layout used for this block, either kPartyLines or kTakerLines.
    std::span<const PartyLine> lines;
};

// AddParties fills these by index 0 to 4, so this order must match its sender, recipient, shipper,
// receiver and taker calls.
const PartyBlock kPartyBlocks[] = {
    {"rllRem", "REMETENTE", 0, 369, 0, kPartyLines},
    {"rllDest", "DESTINATÁRIO", 371, 369, 0, kPartyLines},
    {"rllExped", "EXPEDIDOR", 0, 369, 1, kPartyLines},
    {"rllReceb", "RECEBEDOR", 371, 369, 1, kPartyLines},
    {"rllToma", "TOMADOR DO SERVIÇO", 0, 740, 2, kTakerLines},
};

// One text line plus 0.5 units of spacing.
double LineHeight(const report::BoxMetrics& m) { return report::MeasureFont(m.text).lineHeight + 0.5; }

double BlockHeight(const report::BoxMetrics& m, std::span<const PartyLine> lines)
{
    // The number of rows is the highest row index plus one: kPartyLines gives 6 and kTakerLines
    // gives 3. Each block adds 4 units, 2 above and 2 below; an empty span gives 4.
    int count = 0;
    for (const PartyLine& line : lines)
        count = std::max(count, line.line + 1);
    return count * LineHeight(m) + 4;
}

void BuildPartyBlock(report::Band& band, const report::BoxMetrics& m, const PartyBlock& block, double top)
{
    // The frame is named "frm" followed by the prefix, for example "frmrllRem".
    auto& frame = band.Add<report::Frame>(std::string("frm") + block.prefix);
    frame.SetBounds(block.left, top, block.width, BlockHeight(m, block.lines));
    frame.SetPenWidth(0.75);
    const double lh = LineHeight(m);
    for (const PartyLine& line : block.lines) {
        const double y = top + 2 + line.line * lh;
        const std::string name = std::string(block.prefix) + line.suffix;
        // A null caption takes the block title. An empty caption, as in End2, skips the caption
        // label, so the second address line has a value only.
        const char* caption = line.caption ? line.caption : block.title;
        if (*caption)
            report::AddLabel(band, ("cap" + name).c_str(), m.caption, block.left + line.captionLeft, y,
                             line.valueLeft - line.captionLeft - 2, lh, caption);
        report::Font font = m.text;
        font.bold = line.bold;
        // The value label is named prefix + suffix, for example "rllRemNome", the same name
        // FillPartyBlock writes to.
        report::AddLabel(band, name.c_str(), font, block.left + line.valueLeft, y, line.valueWidth, lh);
    }
}

void FillPartyBlock(report::Band& band, const PartyBlock& block, const PartyFields& fields)
{
    for (const PartyLine& line : block.lines)
        report::SetValue(band, std::string(block.prefix) + line.suffix, fields.*(line.field));
}

}  // namespace

// Builds the operation boxes, then up to three rows of party blocks. A start hook fills them from
// the CT-e.
void AddParties(DacteLayout& l)
{
    const report::BoxMetrics& m = l.m;
    report::Band& band = l.AddBand("rlb_03_DadosDACTe", 0);
    double top = report::BuildBoxes(band, m, 0, kOperationBoxes) + m.gap;
    // The compact layout builds only row 0 (sender and recipient); the other builds all three.
    const int places = l.a5 ? 1 : 3;
    double bottom = top;
    for (const PartyBlock& block : kPartyBlocks) {
        if (block.place >= places)
            continue;
        // Every row is spaced by the height of kPartyLines, so the taker row lands below the two
        // rows of six-line blocks.
        const double blockTop = top + block.place * (BlockHeight(m, kPartyLines) + m.gap);
        BuildPartyBlock(band, m, block, blockTop);
        // The band's bottom follows the lowest block actually built.
        bottom = std::max(bottom, blockTop + BlockHeight(m, block.lines));
    }
    band.SetHeight(bottom + m.gap);

    l.onStart.push_back([&l, &band, places] {
        const cte::TCTe& c = l.CTe();
        report::FillBoxes<FillContext>(band, kOperationFill, FillContext{c, l.Settings()});
        FillPartyBlock(band, kPartyBlocks[0], DescribeParty(c, Party::Sender));
        FillPartyBlock(band, kPartyBlocks[1], DescribeParty(c, Party::Recipient));
        // The compact layout stops here, matching the blocks it built.
        if (places < 3)
            return;
        // The shipper and receiver are filled only when they have a name; the taker is always
        // filled.
        if (!c.exped.xNome.empty())
            FillPartyBlock(band, kPartyBlocks[2], DescribeParty(c, Party::Shipper));
        if (!c.receb.xNome.empty())
            FillPartyBlock(band, kPartyBlocks[3], DescribeParty(c, Party::Receiver));
        FillPartyBlock(band, kPartyBlocks[4], DescribeTaker(c));
    });
}

}  // namespace cte_print
