#include "nfe/NFeModel.h"

namespace nfe {

namespace {
constexpr int kCodigoPaisBrasil = 1058;
constexpr const char* kNomePaisBrasil = "BRASIL";
}  // namespace

TNFe::TNFe() {
    infNFe.SetVersao(0);
    Emit.EnderEmit.xPais = kNomePaisBrasil;
    Emit.EnderEmit.cPais = kCodigoPaisBrasil;
    Dest.EnderDest.xPais = kNomePaisBrasil;
    Dest.EnderDest.cPais = kCodigoPaisBrasil;
}

}  // namespace nfe
