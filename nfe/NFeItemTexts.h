#pragma once
// The texts that the DANFE prints in an item's detail lines for a new vehicle
// (veicProd) and a weapon (arma), word for word (Windows-1252). Codes without
// a text fall back to the code followed directly by "NÃO DEFINIDO" or
// "NÃO DEFINIDA", as each function says; nothing raises.
#include <string>
#include <string_view>

#include "nfe/NFeConversions.h"

namespace nfe {

// tpRest: 0 "0-NÃO HÁ" ... 9 "9-OUTRAS"; otherwise the number + "NÃO DEFINIDO".
std::string DescribeTpRest(int code);
// cCorDENATRAN read as a decimal whole number: 1 "01-AMARELO" ... 16
// "16-FANTASIA"; otherwise the text as given + "NÃO DEFINIDA".
std::string DescribeCCorDENATRAN(std::string_view code);
// "1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO".
std::string DescribeCondicaoVeiculo(TzorCondicaoVeiculo value);
// VIN: exactly "R" "R-REMARCADO", exactly "N" "N-NORMAL" (case counts),
// otherwise "NÃO DEFINIDA".
std::string DescribeVIN(std::string_view vin);
// espVeic: 1 "01-PASSAGEIRO" ... 7 "07-COLEÇÃO"; otherwise the number +
// "NÃO DEFINIDA".
std::string DescribeEspVeic(int code);
// tpVeic: 1 "01-BICICLETA" ... 26 "26-MOTOR-CASA"; otherwise the number +
// "NÃO DEFINIDO".
std::string DescribeTpVeic(int code);
// tpComb read as a decimal whole number: 1 "01-ÁLCOOL" ... 18
// "18-GASOLINA/ELÉTRICO"; otherwise the text as given + "NÃO DEFINIDO".
std::string DescribeTpComb(std::string_view code);
// "1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA",
// "0-OUTROS".
std::string DescribeTipoOperacao(TzorTipoOperacao value);
// "0-USO PERMITIDO", "1-USO RESTRITO".
std::string DescribeTipoArma(TzorTipoArma value);

}  // namespace nfe
