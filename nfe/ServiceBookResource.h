#pragma once
// The NF-e side's default service-address book (data/OrqaNFeServicos.ini),
// compiled into the library; TConfiguracoesNFe registers it as the resource
// "OrqaNFeServicos".
#include <string_view>

namespace nfe {

std::string_view OrqaNFeServicosResource();

}  // namespace nfe
