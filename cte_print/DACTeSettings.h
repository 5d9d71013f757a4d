#pragma once
// The print settings a DACTE layout reads, copied from the print component
// before the report runs, so that a layout never reaches back into the
// component.
#include <string>

#include "framework/codes/Conversions.h"
#include "framework/component/PrintSettings.h"

namespace cte_print {

using framework::TPosRecibo;

struct TDACTeSettings : framework::TPrintSettings {
    bool ImprimirHoraSaida = false;
    std::string ImprimirHoraSaida_Hora;
    std::string ProtocoloCTE;  // printed instead of the document's protocol
    bool CTeCancelada = false;
    bool EPECEnviado = false;
    bool PrintDialog = true;
    // The contingency data of the document (36 digits), made by the CT-e
    // component; empty when there is none.
    std::string ContingencyKey;
};

}  // namespace cte_print
