#include "nfe/NFeModelItems.h"

#include <array>
#include <string_view>

#include "rtl/Convert.h"

namespace nfe {

namespace {

// The fuel texts of a new vehicle, by fuel code 1 to 18.
constexpr std::array<std::string_view, 18> kCombDescricoes = {
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO",
};

}  // namespace

std::string TveicProd::CombDescricao() const {
    const int code = rtl::StrToIntDef(tpComb, 0);
    if (code >= 1 && code <= static_cast<int>(kCombDescricoes.size()))
        return std::string(kCombDescricoes[static_cast<size_t>(code - 1)]);
    return tpComb;
}

}  // namespace nfe
