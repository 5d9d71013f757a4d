#include "nfe/NFeItemTexts.h"

#include <charconv>

#include "framework/codes/CodeTable.h"
#include "rtl/Strings.h"

namespace nfe {
namespace {

using framework::CodeRow;
using framework::LookupTextByValue;

constexpr std::string_view kNaoDefinido = "NÃO DEFINIDO";
constexpr std::string_view kNaoDefinida = "NÃO DEFINIDA";

constexpr CodeRow<int> kTpRest[] = {
    {0, "0-NÃO HÁ"},
    {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
    {2, "2-RESERVA DE DOMICÍLIO"},
    {3, "3-RESERVA DE DOMÍNIO"},
    {4, "4-PENHOR DE VEÍCULOS"},
    {9, "9-OUTRAS"},
};

constexpr CodeRow<int> kCCorDENATRAN[] = {
    {1, "01-AMARELO"},
    {2, "02-AZUL"},
    {3, "03-BEGE"},
    {4, "04-BRANCA"},
    {5, "05-CINZA"},
    {6, "06-DOURADA"},
    {7, "07-GRENÁ"},
    {8, "08-LARANJA"},
    {9, "09-MARROM"},
    {10, "10-PRATA"},
    {11, "11-PRETA"},
    {12, "12-ROSA"},
    {13, "13-ROXA"},
    {14, "14-VERDE"},
    {15, "15-VERMELHA"},
    {16, "16-FANTASIA"},
};

constexpr CodeRow<int> kEspVeic[] = {
    {1, "01-PASSAGEIRO"},
    {2, "02-CARGA"},
    {3, "03-MISTO"},
    {4, "04-CORRIDA"},
    {5, "05-TRAÇÃO"},
    {6, "06-ESPECIAL"},
    {7, "07-COLEÇÃO"},
};

constexpr CodeRow<int> kTpVeic[] = {
    {1, "01-BICICLETA"},
    {2, "02-CICLOMOTOR"},
    {3, "03-MOTONETA"},
    {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"},
    {6, "06-AUTOMÓVEL"},
    {7, "07-MICROONIBUS"},
    {8, "08-ONIBUS"},
    {9, "09-BONDE"},
    {10, "10-REBOQUE"},
    {11, "11-SEMI-REBOQUE"},
    {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"},
    {14, "14-CAMINHÃO"},
    {15, "15-CARROÇA"},
    {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"},
    {18, "18-TRATOR DE RODAS"},
    {19, "19-TRATOR DE ESTEIRAS"},
    {20, "20-TRATOR MISTO"},
    {21, "21-QUADRICICLO"},
    {22, "22-CHASSI/PLATAFORMA"},
    {23, "23-CAMINHONETE"},
    {24, "24-SIDE-CAR"},
    {25, "25-UTILITÁRIO"},
    {26, "26-MOTOR-CASA"},
};

constexpr CodeRow<int> kTpComb[] = {
    {1, "01-ÁLCOOL"},
    {2, "02-GASOLINA"},
    {3, "03-DIESEL"},
    {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"},
    {6, "06-ELETRICO/F INTERNA"},
    {7, "07-ELETRICO/F EXTERNA"},
    {8, "08-GASOLINA/GNC"},
    {9, "09-ÁLCOOL/GNC"},
    {10, "10-DIESEL / GNC"},
    {11, "11-VIDE CAMPO OBSERVAÇÃO"},
    {12, "12-ÁLCOOL/GNV"},
    {13, "13-GASOLINA/GNV"},
    {14, "14-DIESEL/GNV"},
    {15, "15-GÁS NATURAL VEICULAR"},
    {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"},
    {18, "18-GASOLINA/ELÉTRICO"},
};

VX_CODE_ROWS(kCondicaoVeiculoTexts, TzorCondicaoVeiculo,
    {cvAcabado, "1-ACABADO"},
    {cvInacabado, "2-INACABADO"},
    {cvSemiAcabado, "3-SEMI-ACABADO"});

VX_CODE_ROWS(kTipoOperacaoTexts, TzorTipoOperacao,
    {toVendaConcessionaria, "1-VENDA CONCESSIONÁRIA"},
    {toFaturamentoDireto, "2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, "3-VENDA DIRETA"},
    {toOutros, "0-OUTROS"});

VX_CODE_ROWS(kTipoArmaTexts, TzorTipoArma,
    {taUsoPermitido, "0-USO PERMITIDO"},
    {taUsoRestrito, "1-USO RESTRITO"});

// The whole text as a decimal whole number; 0 when it is not one.
int DecimalOrZero(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (ec == std::errc() && ptr == end) ? value : 0;
}

// The table's text for `code`, else `shown` followed directly by `fallback`
// (every text of these tables is non-empty).
template <std::size_t N>
std::string TextOrUndefined(int code, const CodeRow<int> (&rows)[N], std::string_view shown,
                            std::string_view fallback) {
    std::string text = LookupTextByValue(code, rows);
    if (text.empty()) {
        text.assign(shown);
        text.append(fallback);
    }
    return text;
}

}  // namespace

std::string DescribeTpRest(int code) {
    return TextOrUndefined(code, kTpRest, rtl::IntToStr(code), kNaoDefinido);
}

std::string DescribeCCorDENATRAN(std::string_view code) {
    return TextOrUndefined(DecimalOrZero(code), kCCorDENATRAN, code, kNaoDefinida);
}

std::string DescribeCondicaoVeiculo(TzorCondicaoVeiculo value) {
    return LookupTextByValue(value, kCondicaoVeiculoTexts);
}

std::string DescribeVIN(std::string_view vin) {
    if (vin == "R") return "R-REMARCADO";
    if (vin == "N") return "N-NORMAL";
    return std::string(kNaoDefinida);
}

std::string DescribeEspVeic(int code) {
    return TextOrUndefined(code, kEspVeic, rtl::IntToStr(code), kNaoDefinida);
}

std::string DescribeTpVeic(int code) {
    return TextOrUndefined(code, kTpVeic, rtl::IntToStr(code), kNaoDefinido);
}

std::string DescribeTpComb(std::string_view code) {
    return TextOrUndefined(DecimalOrZero(code), kTpComb, code, kNaoDefinido);
}

std::string DescribeTipoOperacao(TzorTipoOperacao value) {
    return LookupTextByValue(value, kTipoOperacaoTexts);
}

std::string DescribeTipoArma(TzorTipoArma value) { return LookupTextByValue(value, kTipoArmaTexts); }

}  // namespace nfe
