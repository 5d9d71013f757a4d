#pragma once
// The print settings a DACTE layout reads, copied from the print component
// before the report runs, so that a layout never reaches back into the
// component.
#include <string>

#include "framework/Conversions.h"

namespace cte_print {

using framework::TPosRecibo;

struct TDACTeSettings {
    std::string Logo;  // a file name, or the picture's bytes
    std::string Email;
    bool ImprimirHoraSaida = false;
    bool ExpandirLogoMarca = false;
    std::string ImprimirHoraSaida_Hora;
    bool ExibirResumoCanhoto = false;
    std::string Fax;
    int NumCopias = 1;
    std::string Sistema;
    std::string Site;
    std::string Usuario;
    std::string ProtocoloCTE;  // printed instead of the document's protocol
    // Margins in centimetres.
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    std::string Impressora;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    bool CTeCancelada = false;
    bool EPECEnviado = false;
    bool MostrarStatus = true;
    bool MostrarPreview = true;
    bool PrintDialog = true;
    // The contingency data of the document (36 digits), made by the CT-e
    // component; empty when there is none.
    std::string ContingencyKey;
};

}  // namespace cte_print
