#pragma once
// What the receipt tests share: an NFC-e document component set up as the
// window sets up its own, with the receipt component linked to it, and the
// receipt written as PDF into a temporary folder.
#include <QString>
#include <memory>
#include <string>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "tests/support/TestSupport.h"

namespace nfce_test {

struct TReceiptPrinter {
    TReceiptPrinter();

    // Loads a file into the component; the first document is the one printed.
    void Load(const std::string& path);
    // Loads an XML text.
    void LoadText(const std::string& xml);
    const nfe::TNFe& Document() const;
    nfe::TNFe& Document();

    // Writes the receipt of the first document as PDF; gives its path.
    QString WritePdf(bool resumido = false);

    vxtest::TempDir dir;
    nfe::TOrqaNFe component;
    nfe_print::TOrqaNFeDANFCeFortes receipt;
};

// A small NFC-e of our own, in layout 4.00.
struct TNfceSpec {
    int items = 5;
    std::string tpAmb = "2";
    std::string tpEmis = "1";
    std::string dhEmi = "2024-03-05T10:20:30-03:00";  // "" leaves the tag out
    std::string cep = "1310100";
    std::string xProd = "PRODUTO";  // each item: xProd + " " + its number
    std::string vDesc;               // per item, "" for none
    std::string vOutro;
    std::string vNF = "50.00";
    std::string vTotTrib = "3.21";
    std::string dest = "<dest><CPF>12345678909</CPF><xNome>MARIA DA SILVA</xNome></dest>";
    std::string pag = "<pag><detPag><tPag>01</tPag><vPag>60.00</vPag></detPag></pag>";
    std::string infCpl = "PEDIDO 77;VOLTE SEMPRE";
    std::string qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240312345678000195650010000000421000000420|2|2|1|ABCDEF";
    std::string protocol;  // a protNFe group, or "" for a bare NFe
};
std::string NfceXml(const TNfceSpec& spec);
inline constexpr const char* kSpecKey = "35240312345678000195650010000000421000000420";

// The first NFC-e sample of the corpus by its file name.
std::string Sample(const std::string& name);

}  // namespace nfce_test
