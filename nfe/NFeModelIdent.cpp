#include "nfe/NFeModelIdent.h"

#include "framework/Util.h"

namespace nfe {

namespace {
constexpr double kDefaultVersao = 2.0;
}  // namespace

TInfNFe::TInfNFe(const TInfNFe& source) : ID(source.ID), Versao(source.GetVersao()) {}

TInfNFe& TInfNFe::operator=(const TInfNFe& source) {
    ID = source.ID;
    Versao = source.GetVersao();
    return *this;
}

double TInfNFe::GetVersao() const { return Versao > 0 ? Versao : kDefaultVersao; }

std::string TInfNFe::VersaoStr() const {
    const std::string number =
        Versao > 0 ? framework::FormatFloatWithDecimalChar('.', "#0.00", Versao) : "2.00";
    return "versao=\"" + number + "\"";
}

}  // namespace nfe
