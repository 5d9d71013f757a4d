#pragma once
// The window's print components with the settings its stored description
// gives them, each linked both ways with its document component.
#include <memory>

namespace nfe {
class TOrqaNFe;
}
namespace nfe_print {
class TOrqaNFeDANFeRL;
class TOrqaNFeDANFCeFortes;
}
namespace cte {
class TOrqaCTe;
}
namespace cte_print {
class TOrqaCTeDACTeRL;
}

namespace app {

// The portrait DANFE of the NF-e component.
std::unique_ptr<nfe_print::TOrqaNFeDANFeRL> CreateDanfe(nfe::TOrqaNFe& documents);
// The NFC-e receipt of the NFC-e component.
std::unique_ptr<nfe_print::TOrqaNFeDANFCeFortes> CreateDANFCeFortes(nfe::TOrqaNFe& documents);
// The A4 DACTE of the CT-e component.
std::unique_ptr<cte_print::TOrqaCTeDACTeRL> CreateDacte(cte::TOrqaCTe& documents);

}  // namespace app
