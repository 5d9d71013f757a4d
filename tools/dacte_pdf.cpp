// dacte-pdf <file.xml> <folder> [a5]: writes the DACTE of every CT-e of the
// file into the folder (made when missing), as the print component's PDF
// operation names it (the usage text says how); "a5" chooses the compact
// layout on an A5 sheet. A file holding only a CT-e OS, which the program
// does not print, is said to be one. Messages are written in UTF-8.
#include <QGuiApplication>
#include <cstring>
#include <exception>
#include <string>

#include "cte/Conhecimentos.h"
#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "framework/documents/DocumentPieces.h"
#include "rtl/Exceptions.h"
#include "tools/PdfToolSupport.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "a5") != 0)) {
        tools::PrintMessage(
            "uso: dacte-pdf <arquivo.xml> <pasta> [a5]\n"
            "Grava na pasta o DACTE de cada CT-e do arquivo (em A4, ou A5 com a5),\n"
            "cada um com o nome <chave>-cte.pdf (os algarismos da chave). Um documento cuja chave\n"
            "um anterior do arquivo já tem leva antes da extensão a sua posição no\n"
            "arquivo: <chave>-cte-2.pdf.");
        return 2;
    }
    tools::UseOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    try {
        cte::TOrqaCTe component;
        cte_print::TOrqaCTeDACTeRL dacte;
        dacte.Sistema = "Brevant Quillo";
        dacte.MostrarStatus = false;
        if (argc == 4)
            dacte.TamanhoPapel = framework::TzorTamanhoPapel::tpA5;
        dacte.SetOrqaCTe(&component);
        const framework::TXmlFile file(argv[1], {cte::CTeDocumentKind::kTexts.tags});
        component.Documents().LoadDocumentsFromFile(file);
        // A CT-e OS loads no document: the tool says what the file holds
        // rather than that it holds no CT-e.
        if (component.Documents().Count() == 0 && cte::HoldsCTeOS(file.Text()))
            throw rtl::Exception("O arquivo contém um " + std::string(cte::kCTeOSNotPrinted) + ".");
        tools::MakeOutputFolder(argv[2]);
        dacte.SetPathPDF(argv[2]);
        dacte.ImprimirPDF();
    } catch (const std::exception& e) {
        tools::PrintMessage(e.what());
        return 1;
    }
    return 0;
}
