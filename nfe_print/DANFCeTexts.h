#pragma once
// What the NFC-e receipt prints in each of its boxes: model fields turned
// into the receipt's texts, apart from the bands that show them, so that a
// text can be checked without laying out a page. The receipt's layout
// (DANFCeFortesFr.h) calls these from its band handlers.
//
// Amounts print with "," decimals and "." thousands whatever the locale;
// dates print in the machine's date-time format, and a date the document
// does not hold prints as nothing.
#include <string>
#include <vector>

#include "framework/codes/Conversions.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace nfe {
class TNFe;
class TOrqaNFe;
struct TDest;
struct TDetCollectionItem;
struct TEndereco;
}  // namespace nfe

namespace nfe_print {

class TOrqaNFeDANFEClass;

namespace nfce {

// ---- measures of the roll -------------------------------------------------

// Heights of the receipt's bands as designed, in report units; the roll's
// length is reckoned from them, whatever the bands grow to on the page.
struct TDesignedHeights {
    static constexpr double DadosCliche = 100;
    static constexpr double MsgDANFe = 26;
    static constexpr double Legenda = 14;
    static constexpr double Cabecalho = DadosCliche + MsgDANFe + Legenda;  // the header group
    static constexpr double DetItem = 24;
    static constexpr double DescItem = 24;
    static constexpr double OutroItem = 24;
    static constexpr double Gap = 2;
    static constexpr double DetItens = DetItem + DescItem + OutroItem + Gap;  // the item group
    static constexpr double Total = 40;
    static constexpr double Pagamento = 12;
    static constexpr double Troco = 12;
    static constexpr double MensagemFiscal = 96;
    static constexpr double Consumidor = 36;
    static constexpr double Rodape = 165;
};

inline constexpr double kRollWidthMm = 74;
inline constexpr double kMinimumRollHeightMm = 300;
// The roll is cut this far under the receipt's last line (and its bottom
// margin).
inline constexpr double kRollEndMm = 5;
// The longest page a receipt prints on: 200 inches (14,400 points), the
// most PDF readers and printers take. A longer receipt goes on over more
// pages, cut between items.
inline constexpr double kLongestPageMm = 200 * 25.4;

// The length of the roll the receipt is first laid out on, for `items` item
// lines (the printed roll is then cut after its last line):
// max(trunc((trunc(items x (24 + 5.4)) + 537) / 3.75) + 20, 300) millimetres,
// 537 being the designed heights of the header, legend, item, payment,
// fiscal-message, consumer and footer bands.
int RollHeightMm(int items);

// ---- header ---------------------------------------------------------------

// Street, ", " number, " - " complement, district, city and state, each only
// when set; " - " and the CEP as 99999-999 (a leading zero kept) when it is
// not 0; " - FONE: " and the telephone as stored when set.
std::string IssuerAddress(const nfe::TEndereco& address);
// Company name, a blank and the CNPJ as 99.999.999/9999-99.
std::string IssuerNameAndCnpj(const std::string& xNome, const std::string& cnpj);

// ---- items ----------------------------------------------------------------

// "001 CODE DESCRIPTION", then "-" and the item's additional text (each ";"
// a line break) when it has one.
std::string ItemFirstLine(const nfe::TDetCollectionItem& item, const TOrqaNFeDANFEClass& settings);
// Quantity (12, right-aligned), unit (5, centred), " X ", unit price (12,
// right-aligned) and product value (12, right-aligned); a text longer than
// its width keeps its first characters.
std::string ItemSecondLine(const nfe::TDetCollectionItem& item, const TOrqaNFeDANFEClass& settings);

// The discount and surcharge lines of an item.
struct TItemAdjustments {
    bool discount = false;      // the discount band prints
    bool discountNet = false;   // ... with its net-value line
    std::string discountText;   // "-2,00"
    bool surcharge = false;     // the surcharge band prints
    std::string surchargeText;  // "+1,00"
    std::string netText;        // vProd + vOutro - vDesc
};
TItemAdjustments ItemAdjustments(const nfe::TDetCollectionItem& item, bool printAdjustments);

// ---- totals and payments --------------------------------------------------

// Three digits; a count above 999 keeps its last three.
std::string ItemCountText(int items);
// The change printed on the receipt: the component's vTroco when set, else
// the document's own (layout 4.00).
rtl::Currency ChangeAmount(const nfe::TNFe& nfe, const TOrqaNFeDANFEClass& settings);
// "#,###,##0.00" with "," decimals.
std::string Amount(rtl::Currency value);

// ---- fiscal message -------------------------------------------------------

// The environment and emission line: homologation and contingency, only
// homologation, only contingency, or nothing in production.
std::string FiscalMessage(framework::TzorTipoAmbiente environment,
                          framework::TzorTipoEmissao emission);
// "Número 000000123 - Série 001".
std::string NumberAndSeries(int nNF, int serie);
// "Emissão <date-time> - Via Consumidor" (or "Via Estabelecimento"); the
// machine's date-time text, nothing for a date the document does not hold.
std::string EmissionAndCopy(rtl::TDateTime dEmi, bool consumerCopy);

// The key line: the key in groups of four (letters of an alphanumeric key
// kept), or, for a normal emission that
// never reached the tax authority (no protocol status), the warning in red.
struct TKeyLine {
    std::string text;
    bool warning = false;
};
TKeyLine KeyLine(const nfe::TNFe& nfe);
// The protocol under the caption of what it says: "Protocolo de
// Autorização: <number> <date-time>", "Protocolo de Denegação de Uso: ...",
// "Protocolo de Homologação de Cancelamento: ..." (the registered
// cancellation's protocol when the file holds one); "" without a protocol
// or for one that authorises nothing.
std::string ProtocolLine(const nfe::TNFe& nfe);
// The red mark under it: "NF-e DENEGADA", "NF-e CANCELADA" (also by the
// cancelled setting), the answer's own reason for an answer that
// authorises nothing; "" for an authorised document and for none.
std::string ReceiptMark(const nfe::TNFe& nfe, bool cancelledSetting);

// ---- consumer -------------------------------------------------------------

// "CONSUMIDOR NÃO IDENTIFICADO", the foreign id, or the CPF / CNPJ, with the
// name. `foreignCaption` is the caption before a foreign id.
std::string ConsumerLine(const nfe::TDest& dest,
                         const std::string& foreignCaption = "CONSUMIDOR Id. Estrangeiro: ");
// Street, number, complement, district and city, one blank between each.
std::string ConsumerAddress(const nfe::TEndereco& address);

// ---- footer ---------------------------------------------------------------

inline constexpr const char* kTributesCaption =
    "   Tributos Incidentes Lei Federal 12.741/12 - Total R$";
// The tributes line, or "" when the document states no tributes.
std::string TributesLine(rtl::Currency vTotTrib);
// The taxpayer's message with each ";" a line break ("" when there is none).
std::string TaxpayerMessage(const std::string& infCpl);
// The issuing system's line: `sistema` unless blank, else the designed text.
std::string SystemLine(const std::string& sistema);

// ---- QR code --------------------------------------------------------------

// The document's own QR-code text when it has one; otherwise the address the
// document component builds from the document; without a component to build
// it, rtl::Exception "Componente OrqaNFe não atribuído".
std::string QrCodeText(const nfe::TNFe& nfe, nfe::TOrqaNFe* component);

}  // namespace nfce
}  // namespace nfe_print
