#pragma once
// What the receipt tests share: an NFC-e document component set up as the
// window sets up its own, with the receipt component linked to it, and the
// receipt written as PDF into a temporary folder.
#include <QString>
#include <memory>
#include <string>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "tests/nfe_print/NfceDocument.h"
#include "tests/support/TestSupport.h"

namespace nfce_test {

using nfe_print_test::NfceXml;
using nfe_print_test::TNfceSpec;
using nfe_print_test::kSpecKey;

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

// The first NFC-e sample of the corpus by its file name.
std::string Sample(const std::string& name);

}  // namespace nfce_test
