// DANFE texts of vehicle and weapon items.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "nfe/NFeItemTexts.h"

namespace nfe {
namespace {

// Byte-exact Windows-1252 expectations.
TEST(NFeItemTexts, NonAsciiLettersAreWindows1252Bytes) {
    EXPECT_EQ(DescribeTpRest(0), "0-N\xC3O H\xC1");
    EXPECT_EQ(DescribeTpRest(5), "5N\xC3O DEFINIDO");
    EXPECT_EQ(DescribeCCorDENATRAN("XX"), "XXN\xC3O DEFINIDA");
    EXPECT_EQ(DescribeTpComb("18"), "18-GASOLINA/EL\xC9TRICO");
    EXPECT_EQ(DescribeEspVeic(7), "07-COLE\xC7\xC3O");
}

TEST(NFeItemTexts, Restriction) {
    const std::pair<int, std::string_view> cases[] = {
        {0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"},
        {3, "3-RESERVA DE DOMÍNIO"}, {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"},
        {5, "5NÃO DEFINIDO"}, {-1, "-1NÃO DEFINIDO"}, {10, "10NÃO DEFINIDO"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(DescribeTpRest(code), text) << code;
}

TEST(NFeItemTexts, Colour) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1", "01-AMARELO"}, {"03", "03-BEGE"}, {"07", "07-GRENÁ"}, {"15", "15-VERMELHA"},
        {"16", "16-FANTASIA"},
        {"0", "0NÃO DEFINIDA"}, {"17", "17NÃO DEFINIDA"}, {"XX", "XXNÃO DEFINIDA"},
        {"", "NÃO DEFINIDA"}, {"3a", "3aNÃO DEFINIDA"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(DescribeCCorDENATRAN(code), text) << code;
}

TEST(NFeItemTexts, ConditionVinSpecies) {
    EXPECT_EQ(DescribeCondicaoVeiculo(TzorCondicaoVeiculo::cvAcabado), "1-ACABADO");
    EXPECT_EQ(DescribeCondicaoVeiculo(TzorCondicaoVeiculo::cvInacabado), "2-INACABADO");
    EXPECT_EQ(DescribeCondicaoVeiculo(TzorCondicaoVeiculo::cvSemiAcabado), "3-SEMI-ACABADO");

    EXPECT_EQ(DescribeVIN("R"), "R-REMARCADO");
    EXPECT_EQ(DescribeVIN("N"), "N-NORMAL");
    EXPECT_EQ(DescribeVIN("r"), "NÃO DEFINIDA");
    EXPECT_EQ(DescribeVIN("n"), "NÃO DEFINIDA");
    EXPECT_EQ(DescribeVIN(""), "NÃO DEFINIDA");
    EXPECT_EQ(DescribeVIN("RN"), "NÃO DEFINIDA");

    const std::pair<int, std::string_view> species[] = {
        {1, "01-PASSAGEIRO"}, {2, "02-CARGA"}, {3, "03-MISTO"}, {4, "04-CORRIDA"},
        {5, "05-TRAÇÃO"}, {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}, {0, "0NÃO DEFINIDA"},
        {8, "8NÃO DEFINIDA"},
    };
    for (const auto& [code, text] : species) EXPECT_EQ(DescribeEspVeic(code), text) << code;
}

TEST(NFeItemTexts, VehicleType) {
    const std::string_view texts[] = {
        "01-BICICLETA", "02-CICLOMOTOR", "03-MOTONETA", "04-MOTOCICLETA", "05-TRICICLO",
        "06-AUTOMÓVEL", "07-MICROONIBUS", "08-ONIBUS", "09-BONDE", "10-REBOQUE",
        "11-SEMI-REBOQUE", "12-CHARRETE", "13-CAMIONETA", "14-CAMINHÃO", "15-CARROÇA",
        "16-CARRO DE MÃO", "17-CAMINHÃO TRATOR", "18-TRATOR DE RODAS", "19-TRATOR DE ESTEIRAS",
        "20-TRATOR MISTO", "21-QUADRICICLO", "22-CHASSI/PLATAFORMA", "23-CAMINHONETE",
        "24-SIDE-CAR", "25-UTILITÁRIO", "26-MOTOR-CASA",
    };
    for (int code = 1; code <= 26; ++code) EXPECT_EQ(DescribeTpVeic(code), texts[code - 1]) << code;
    EXPECT_EQ(DescribeTpVeic(27), "27NÃO DEFINIDO");
    EXPECT_EQ(DescribeTpVeic(0), "0NÃO DEFINIDO");
}

TEST(NFeItemTexts, Fuel) {
    const std::string_view texts[] = {
        "01-ÁLCOOL", "02-GASOLINA", "03-DIESEL", "04-GASOGÊNIO", "05-GÁS METANO",
        "06-ELETRICO/F INTERNA", "07-ELETRICO/F EXTERNA", "08-GASOLINA/GNC", "09-ÁLCOOL/GNC",
        "10-DIESEL / GNC", "11-VIDE CAMPO OBSERVAÇÃO", "12-ÁLCOOL/GNV", "13-GASOLINA/GNV",
        "14-DIESEL/GNV", "15-GÁS NATURAL VEICULAR", "16-ÁLCOOL/GASOLINA",
        "17-GASOLINA/ÁLCOOL/GNV", "18-GASOLINA/ELÉTRICO",
    };
    for (int code = 1; code <= 18; ++code) {
        const std::string two = (code < 10 ? "0" : "") + std::to_string(code);
        EXPECT_EQ(DescribeTpComb(two), texts[code - 1]) << code;
        EXPECT_EQ(DescribeTpComb(std::to_string(code)), texts[code - 1]) << code;
    }
    EXPECT_EQ(DescribeTpComb(""), "NÃO DEFINIDO");
    EXPECT_EQ(DescribeTpComb("19"), "19NÃO DEFINIDO");
    EXPECT_EQ(DescribeTpComb("GNV"), "GNVNÃO DEFINIDO");
}

TEST(NFeItemTexts, OperationAndWeapon) {
    EXPECT_EQ(DescribeTipoOperacao(TzorTipoOperacao::toVendaConcessionaria), "1-VENDA CONCESSIONÁRIA");
    EXPECT_EQ(DescribeTipoOperacao(TzorTipoOperacao::toFaturamentoDireto), "2-FAT. DIRETO CONS. FINAL");
    EXPECT_EQ(DescribeTipoOperacao(TzorTipoOperacao::toVendaDireta), "3-VENDA DIRETA");
    EXPECT_EQ(DescribeTipoOperacao(TzorTipoOperacao::toOutros), "0-OUTROS");
    EXPECT_EQ(DescribeTipoArma(TzorTipoArma::taUsoPermitido), "0-USO PERMITIDO");
    EXPECT_EQ(DescribeTipoArma(TzorTipoArma::taUsoRestrito), "1-USO RESTRITO");
}

}  // namespace
}  // namespace nfe
