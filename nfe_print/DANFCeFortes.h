#pragma once
// TOrqaNFeDANFCeFortes: the print component of the NFC-e receipt. It prints
// one document per call, the one given or the first of the linked
// component's collection, on the receipt's form (DANFCeFortesFr.h): to the
// preview or the printer, or to a PDF file named after the access key in
// the PDF folder.
#include <string>

#include "nfe_print/DANFEClass.h"

namespace nfe_print {

class TOrqaNFeDANFCeFortes : public TOrqaNFeDANFEClass {
public:
    std::string ClassName() const override { return "TOrqaNFeDANFCeFortes"; }

    void Imprimir(const nfe::TNFe* nfe = nullptr) override;
    void ImprimirResumido(const nfe::TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(const nfe::TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const nfe::TNFe* nfe = nullptr) override;

    // The PDF file of a document: the PDF folder (the user's home when none
    // is set), the digits of its Id and "-nfe.pdf"; no folder is created.
    std::string PdfFileName(const nfe::TNFe& nfe) const;

private:
    // The document given, else the first of the linked component's
    // collection. Raises "Componente OrqaNFe não atribuído" with neither, and
    // "Nenhuma NF-e carregada para imprimir." when the collection is empty.
    const nfe::TNFe& DocumentToPrint(const nfe::TNFe* nfe) const;
    void RunReceiptReport(const nfe::TNFe* nfe, bool resumido, bool pdf);
};

}  // namespace nfe_print
