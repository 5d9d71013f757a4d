/*
 * Builds the fixture the receipt tests print through. The constructor sets the document component
 * to SP, links the receipt component to it, turns off the preview and sends PDFs to a temporary
 * folder. Load or LoadText must run before Document or WritePdf, because both read the first
 * loaded document.
 */
#include "tests/nfe_print/DANFCeTestSupport.h"

#include "nfe/NFeModel.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/support/PaperForms.h"

namespace nfce_test {

TReceiptPrinter::TReceiptPrinter()
{
    component.Configuracoes().WebServices().SetUF("SP");
    receipt.SetOrqaNFe(&component);
    receipt.Sistema = "Brevant Quillo";
    receipt.MostrarPreview = false;
    receipt.SetPathPDF(dir.Path());
}

void TReceiptPrinter::Load(const std::string& path)
{
    // Clearing first keeps ItemAt(0) on this file's first document rather than on one from an
    // earlier load.
    component.Documents().Clear();
    component.Documents().LoadDocumentsFromFile(path);
}

void TReceiptPrinter::LoadText(const std::string& xml)
{
    // The file name is appended with no separator, so this relies on dir.Path() ending with one.
    const std::string path = dir.Path() + "documento.xml";
    rtl::WriteFileBytes(path, xml);
    Load(path);
}

const nfe::TNFe& TReceiptPrinter::Document() const { return component.Documents().ItemAt(0).Document(); }
nfe::TNFe& TReceiptPrinter::Document() { return component.Documents().ItemAt(0).Document(); }

QString TReceiptPrinter::WritePdf(bool resumido)
{
    if (resumido)
        receipt.ImprimirDANFEResumidoPDF();
    else
        receipt.ImprimirDANFEPDF();
    // The print calls return nothing, so the path is rebuilt from the folder and the name
    // NFePdfName derives from the document's ID.
    return QString::fromStdString(dir.Path() + vxtest::paper::NFePdfName(Document().infNFe.ID));
}

std::string Sample(const std::string& name) { return vxtest::SharedDir() + "samples/nfce/" + name; }

}  // namespace nfce_test
