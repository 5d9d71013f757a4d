// The parties of the portrait DANFE: recipient (with the emission, exit and
// time boxes), delivery place and pick-up place.
#include "framework/DocumentNumberFormats.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/RetratoBlocks.h"

namespace nfe_print {

using report::Alignment;
using namespace retrato;

namespace {

constexpr double kDateLeft = 610;
constexpr double kDateWidth = kWidth - kDateLeft;

constexpr report::CaptionedBox kRecipientBoxes[] = {
    {0, 0, 450, "NOME / RAZÃO SOCIAL", "rllDestNome"},
    {0, 450, 160, "CNPJ / CPF", "rllDestCNPJ"},
    {0, kDateLeft, kDateWidth, "DATA DA EMISSÃO", "rllEmissao", Alignment::Center},
    {1, 0, 340, "ENDEREÇO", "rllDestEndereco"},
    {1, 340, 180, "BAIRRO / DISTRITO", "rllDestBairro"},
    {1, 520, 90, "CEP", "rllDestCEP"},
    {1, kDateLeft, kDateWidth, "DATA DA SAÍDA / ENTRADA", "rllSaida", Alignment::Center},
    {2, 0, 280, "MUNICÍPIO", "rllDestCidade"},
    {2, 280, 140, "FONE / FAX", "rllDestFone"},
    {2, 420, 40, "UF", "rllDestUF", Alignment::Center},
    {2, 460, 150, "INSCRIÇÃO ESTADUAL", "rllDestIE"},
    {2, kDateLeft, kDateWidth, "HORA DA SAÍDA / ENTRADA", "rllHoraSaida", Alignment::Center},
};

constexpr report::CaptionedBox kDeliveryBoxes[] = {
    {0, 0, 160, "CNPJ / CPF", "rllEntregaCNPJ"},
    {0, 160, kWidth - 160, "ENDEREÇO", "rllEntregaEndereco"},
};

constexpr report::CaptionedBox kPickUpBoxes[] = {
    {0, 0, 160, "CNPJ / CPF", "rllRetiradaCNPJ"},
    {0, 160, kWidth - 160, "ENDEREÇO", "rllRetiradaEndereco"},
};

class PartiesBlock : public RetratoBlock {
public:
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
        const nfe::TDest& d = nfe.Dest;
        const nfe::TenderDest& a = d.EnderDest;
        auto Put = [&c](report::Band& band, const char* name, const std::string& text) {
            PutBoxValue(c, band, name, text);
        };
        Put(recipient_, "rllDestCNPJ", RecipientId(d));
        Put(recipient_, "rllDestIE", d.IE);
        Put(recipient_, "rllDestNome", d.xNome);
        Put(recipient_, "rllDestEndereco", RecipientStreet(a));
        Put(recipient_, "rllDestBairro", a.xBairro);
        Put(recipient_, "rllDestCidade", a.xMun);
        Put(recipient_, "rllDestUF", a.UF);
        Put(recipient_, "rllDestCEP", framework::FormatCepFromInteger(a.CEP));
        Put(recipient_, "rllDestFone", framework::FormatPhoneNumber(a.fone, ""));
        Put(recipient_, "rllEmissao", DisplayDateOrEmpty(nfe.Ide.dEmi));
        Put(recipient_, "rllSaida", DisplayDateOrEmpty(nfe.Ide.dSaiEnt));
        Put(recipient_, "rllHoraSaida", ExitTime(nfe));

        FillPlace(c, delivery_, nfe.Entrega, "rllEntregaCNPJ", "rllEntregaEndereco");
        FillPlace(c, pickUp_, nfe.Retirada, "rllRetiradaCNPJ", "rllRetiradaEndereco");
    }

private:
    static void FillPlace(RetratoContext& c, report::Band& band, const nfe::TLocal& place, const char* id,
                          const char* address)
    {
        band.SetVisible(!place.xLgr.empty());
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

std::unique_ptr<RetratoBlock> BuildPartiesBlock(report::Report& report, double rowHeight)
{
    return std::make_unique<PartiesBlock>(report, rowHeight);
}

}  // namespace nfe_print
