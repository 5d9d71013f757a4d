// The parties of the portrait DANFE: recipient (with the emission, exit and
// time boxes), delivery place and pick-up place.
#include "framework/codes/DocumentNumberFormats.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using report::Alignment;
using report::BoxValue;
using namespace retrato;

namespace {

// Left edge of the date/time column, which stands at the right of all three recipient rows.
constexpr double kDateLeft = 610;
// The column takes the rest of kWidth, so it ends at the block's right edge.
constexpr double kDateWidth = kWidth - kDateLeft;

// On each of rows 0 to 2, the boxes left of the date column add up to kDateLeft: 450+160,
// 340+180+90 and 280+140+40+150 each give 610.
constexpr report::Box kRecipientBoxes[] = {
    {"rllDestNome", "NOME / RAZÃO SOCIAL", 0, 450, 0},
    {"rllDestCNPJ", "CNPJ / CPF", 450, 160, 0},
    {"rllEmissao", "DATA DA EMISSÃO", kDateLeft, kDateWidth, 0, 1, BoxValue::Line, Alignment::Center},
    {"rllDestEndereco", "ENDEREÇO", 0, 340, 1},
    {"rllDestBairro", "BAIRRO / DISTRITO", 340, 180, 1},
    {"rllDestCEP", "CEP", 520, 90, 1},
    {"rllSaida", "DATA DA SAÍDA / ENTRADA", kDateLeft, kDateWidth, 1, 1, BoxValue::Line, Alignment::Center},
    {"rllDestCidade", "MUNICÍPIO", 0, 280, 2},
    {"rllDestFone", "FONE / FAX", 280, 140, 2},
    {"rllDestUF", "UF", 420, 40, 2, 1, BoxValue::Line, Alignment::Center},
    {"rllDestIE", "INSCRIÇÃO ESTADUAL", 460, 150, 2},
    {"rllHoraSaida", "HORA DA SAÍDA / ENTRADA", kDateLeft, kDateWidth, 2, 1, BoxValue::Line, Alignment::Center},
};

// Which value goes in which recipient box, in the order they are filled.
constexpr report::Fill<nfe::TNFe> kRecipientFill[] = {
    {"rllDestCNPJ", [](const nfe::TNFe& n) { return RecipientId(n.Dest); }},
    {"rllDestIE", [](const nfe::TNFe& n) { return n.Dest.IE; }},
    {"rllDestNome", [](const nfe::TNFe& n) { return n.Dest.xNome; }},
    {"rllDestEndereco", [](const nfe::TNFe& n) { return RecipientStreet(n.Dest.EnderDest); }},
    {"rllDestBairro", [](const nfe::TNFe& n) { return n.Dest.EnderDest.xBairro; }},
    {"rllDestCidade", [](const nfe::TNFe& n) { return n.Dest.EnderDest.xMun; }},
    {"rllDestUF", [](const nfe::TNFe& n) { return n.Dest.EnderDest.UF; }},
    {"rllDestCEP", [](const nfe::TNFe& n) { return framework::FormatCepFromInteger(n.Dest.EnderDest.CEP); }},
    {"rllDestFone", [](const nfe::TNFe& n) { return framework::FormatPhoneNumber(n.Dest.EnderDest.fone, ""); }},
    {"rllEmissao", [](const nfe::TNFe& n) { return DisplayDateOrEmpty(n.Ide.dEmi); }},
    {"rllSaida", [](const nfe::TNFe& n) { return DisplayDateOrEmpty(n.Ide.dSaiEnt); }},
    {"rllHoraSaida", [](const nfe::TNFe& n) { return ExitTime(n); }},
};

// One row: a CNPJ/CPF box 160 wide, then the address box over the rest of kWidth.
constexpr report::Box kDeliveryBoxes[] = {
    {"rllEntregaCNPJ", "CNPJ / CPF", 0, 160, 0},
    {"rllEntregaEndereco", "ENDEREÇO", 160, kWidth - 160, 0},
};

// Same layout as the delivery boxes, under its own names, so that both bands can be found apart.
constexpr report::Box kPickUpBoxes[] = {
    {"rllRetiradaCNPJ", "CNPJ / CPF", 0, 160, 0},
    {"rllRetiradaEndereco", "ENDEREÇO", 160, kWidth - 160, 0},
};

// Holds references to the three bands that AddBoxBand adds to the report; Fill later writes into
// them and sets whether the two place bands show.
class PartiesBlock : public RetratoBlock {
public:
    // The bands are added in the order recipient (three rows), delivery (one row), pick-up (one
    // row). All of them use the same row height h.
    PartiesBlock(report::Report& report, double h)
        : recipient_(AddBoxBand(report, report::BandKind::Title, "rlbDestinatario", "DESTINATÁRIO / REMETENTE",
                                "rliDestinatario", 3, h, kRecipientBoxes)),
          delivery_(AddBoxBand(report, report::BandKind::Title, "rlbEntrega", "LOCAL ENTREGA", "rliEntrega", 1, h,
                               kDeliveryBoxes)),
          pickUp_(AddBoxBand(report, report::BandKind::Title, "rlbRetirada", "LOCAL RETIRADA", "rliRetirada", 1, h,
                             kPickUpBoxes))
    {
    }

    void Fill(RetratoContext& c) override
    {
        const nfe::TNFe& nfe = c.nfe;
        // Writes the recipient boxes in kRecipientFill's order. Each value comes from its lambda
        // on the same document.
        PutBoxValues<nfe::TNFe>(c, recipient_, kRecipientFill, nfe);

        // Delivery and pick-up are decided independently, so either, both or neither band may
        // show.
        FillPlace(c, delivery_, nfe.Entrega, "rllEntregaCNPJ", "rllEntregaEndereco");
        FillPlace(c, pickUp_, nfe.Retirada, "rllRetiradaCNPJ", "rllRetiradaEndereco");
    }

private:
    // id and address name the CNPJ/CPF and address labels inside band.
    static void FillPlace(RetratoContext& c, report::Band& band, const nfe::TLocal& place, const char* id,
                          const char* address)
    {
        // A layout that prints the places among the additional data has
        // no place boxes: nothing of them continues from there.
        band.SetVisible(!place.xLgr.empty() && !c.placesInNotes);
        // A hidden band is left unfilled. For example, a place with an empty xLgr hides its band
        // even when CNPJCPF is present.
        if (!band.Visible())
            return;
        PutBoxValue(c, band, id, framework::FormatCnpjOrCpf(place.CNPJCPF));
        PutBoxValue(c, band, address, PlaceAddress(place));
    }

    report::Band& recipient_;
    report::Band& delivery_;
    report::Band& pickUp_;
};

}  // namespace

// rowHeight becomes h, the height of every row in the three bands.
std::unique_ptr<RetratoBlock> BuildPartiesBlock(report::Report& report, double rowHeight)
{
    return std::make_unique<PartiesBlock>(report, rowHeight);
}

}  // namespace nfe_print
