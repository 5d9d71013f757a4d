// danfe-pdf <file.xml> <folder> [retrato|paisagem|simplificado|nfce]: writes
// the DANFE (portrait unless told) of every NF-e of the file, or the NFC-e
// receipt of its first document, into the folder (made when missing), as the
// print component's PDF operation names it (the usage text says how).
// Messages are written in UTF-8.
#include <QGuiApplication>
#include <exception>
#include <string>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "nfe_print/DANFeRL.h"
#include "tools/PdfToolSupport.h"

namespace {

void WritePdf(nfe::TOrqaNFe& component, nfe_print::TOrqaNFeDANFEClass& printer, const char* file,
              const char* folder)
{
    printer.Sistema = "Brevant Quillo";
    printer.SetOrqaNFe(&component);
    component.Documents().LoadDocumentsFromFile(file);
    tools::MakeOutputFolder(folder);
    printer.SetPathPDF(folder);
    printer.ImprimirDANFEPDF();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string layout = argc == 4 ? argv[3] : "retrato";
    if ((argc != 3 && argc != 4) ||
        (layout != "retrato" && layout != "paisagem" && layout != "simplificado" && layout != "nfce")) {
        tools::PrintMessage(
            "uso: danfe-pdf <arquivo.xml> <pasta> [retrato|paisagem|simplificado|nfce]\n"
            "Grava na pasta o DANFE de cada NF-e do arquivo (com nfce, o da sua primeira NFC-e),\n"
            "cada um com o nome <chave>-nfe.pdf. Um documento cuja chave\n"
            "um anterior do arquivo já tem leva antes da extensão a sua posição no\n"
            "arquivo: <chave>-nfe-2.pdf.");
        return 2;
    }
    tools::UseOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    try {
        nfe::TOrqaNFe component;
        if (layout == "nfce") {
            nfe_print::TOrqaNFeDANFCeFortes receipt;
            WritePdf(component, receipt, argv[1], argv[2]);
        } else {
            nfe_print::TOrqaNFeDANFeRL danfe;
            danfe.ExibirResumoCanhoto = true;
            if (layout == "paisagem")
                danfe.ApplyTipoDANFE(framework::TzorTipoImpressao::tiPaisagem);
            else if (layout == "simplificado")
                danfe.ApplyTipoDANFE(framework::TzorTipoImpressao::tiSimplificado);
            WritePdf(component, danfe, argv[1], argv[2]);
        }
    } catch (const std::exception& e) {
        tools::PrintMessage(e.what());
        return 1;
    }
    return 0;
}
