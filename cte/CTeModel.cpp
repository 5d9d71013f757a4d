/*
 * Writes infCte's version attribute; any versao of zero or below, not only 0, gives 2.00.
 */
#include "cte/CTeModel.h"

#include "framework/Util.h"

namespace cte {

std::string TInfCTe::VersaoStr() const {
    const std::string number =
        versao > 0 ? framework::FormatFloatWithDecimalChar('.', "#0.00", versao) : "2.00";
    return "versao=\"" + number + "\"";
}

}  // namespace cte
