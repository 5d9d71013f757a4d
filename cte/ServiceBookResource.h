#pragma once
// The CT-e side's default service-address book (data/OrqaCTeServicos.ini),
// compiled into the library; TConfiguracoesCTe registers it as the resource
// "OrqaCTeServicos".
#include <string_view>

namespace cte {

std::string_view OrqaCTeServicosResource();

}  // namespace cte
