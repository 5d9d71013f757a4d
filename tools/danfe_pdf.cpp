// danfe-pdf <file.xml> <folder> [retrato|paisagem|simplificado|nfce]: writes
// the DANFE (portrait unless told) of every NF-e of the file into the folder,
// as the print component's PDF operation names it; "nfce" writes the receipt
// of the file's first NFC-e instead.
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "nfe_print/DANFeRL.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: danfe-pdf <arquivo.xml> <pasta> [retrato|paisagem|simplificado|nfce]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    try {
        nfe::TOrqaNFe component;
        nfe_print::TOrqaNFeDANFeRL danfe;
        danfe.Sistema = "Brevant Quillo";
        danfe.ExibirResumoCanhoto = true;
        danfe.SetOrqaNFe(&component);
        const std::string layout = argc == 4 ? argv[3] : "retrato";
        if (layout == "nfce") {
            nfe_print::TOrqaNFeDANFCeFortes receipt;
            receipt.Sistema = "Brevant Quillo";
            receipt.SetOrqaNFe(&component);
            component.Documents().LoadDocumentsFromFile(argv[1]);
            receipt.SetPathPDF(argv[2]);
            receipt.ImprimirDANFEPDF(nullptr);
            return 0;
        }
        if (layout == "paisagem")
            danfe.ApplyTipoDANFE(framework::TzorTipoImpressao::tiPaisagem);
        else if (layout == "simplificado")
            danfe.ApplyTipoDANFE(framework::TzorTipoImpressao::tiSimplificado);
        component.Documents().LoadDocumentsFromFile(argv[1]);
        danfe.SetPathPDF(argv[2]);
        danfe.ImprimirDANFEPDF();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
