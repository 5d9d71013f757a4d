#pragma once
// The settings every print component publishes with the same meaning (the
// DANFE, the NFC-e receipt and the DACTE), with their defaults. A print
// component derives from it and adds its own; the settings a layout reads
// are copied from the component into a struct that derives from it too, so
// the shared part is copied by one assignment.
#include <string>

#include "framework/codes/Conversions.h"

namespace framework {

struct TPrintSettings {
    std::string Logo;        // a file name, or the picture's bytes
    std::string Sistema;     // footer: issuing system
    std::string Usuario;     // footer: user
    std::string Impressora;  // printer name; "" the default printer
    bool MostrarPreview = true;
    bool MostrarStatus = true;
    int NumCopias = 1;
    std::string Fax;
    std::string Site;
    std::string Email;
    // Margins in centimetres.
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    bool ExibirResumoCanhoto = false;
    bool ExpandirLogoMarca = false;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    bool ImprimirDescPorc = false;

    // The shared part of another settings object.
    void AssignPrintSettings(const TPrintSettings& other) { *this = other; }
};

}  // namespace framework
