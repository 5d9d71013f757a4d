#include "nfe/NFeConversions.h"

namespace nfe {
namespace {

using framework::LookupTextByValue;
using framework::LookupValueByText;
using framework::RowsFollowDeclarationOrder;

// tpNF
VX_CODE_ROWS(kTipoNFe, TzorTipoNFe,
    {tnEntrada, "0"},
    {tnSaida, "1"});

// finNFe
VX_CODE_ROWS(kFinalidadeNFe, TzorFinalidadeNFe,
    {fnNormal, "1"},
    {fnComplementar, "2"},
    {fnAjuste, "3"},
    {fnDevolucao, "4"});

// mod
VX_CODE_ROWS(kModeloDF, TzorModeloDF,
    {moNFe, "55"},
    {moNFCe, "65"});

// tpOp: toOutros is coded "0" but comes last, so an unknown code reads as
// toVendaConcessionaria.
VX_CODE_ROWS(kTipoOperacao, TzorTipoOperacao,
    {toVendaConcessionaria, "1"},
    {toFaturamentoDireto, "2"},
    {toVendaDireta, "3"},
    {toOutros, "0"});

// condVeic
VX_CODE_ROWS(kCondicaoVeiculo, TzorCondicaoVeiculo,
    {cvAcabado, "1"},
    {cvInacabado, "2"},
    {cvSemiAcabado, "3"});

// tpArma
VX_CODE_ROWS(kTipoArma, TzorTipoArma,
    {taUsoPermitido, "0"},
    {taUsoRestrito, "1"});

// tpIntegra; the empty text is a valid code.
VX_CODE_ROWS(kTpIntegra, TtpIntegra,
    {tiNaoInformado, ""},
    {tiPagIntegrado, "1"},
    {tiPagNaoIntegrado, "2"});

// indNFe
VX_CODE_ROWS(kIndicadorNFe, TzorIndicadorNFe,
    {inTodas, "0"},
    {inSemManifestacaoComCiencia, "1"},
    {inSemManifestacaoSemCiencia, "2"});

static_assert(RowsFollowDeclarationOrder(kTipoNFe));
static_assert(RowsFollowDeclarationOrder(kFinalidadeNFe));
static_assert(RowsFollowDeclarationOrder(kModeloDF));
static_assert(RowsFollowDeclarationOrder(kTipoOperacao));
static_assert(RowsFollowDeclarationOrder(kCondicaoVeiculo));
static_assert(RowsFollowDeclarationOrder(kTipoArma));
static_assert(RowsFollowDeclarationOrder(kTpIntegra));
static_assert(RowsFollowDeclarationOrder(kIndicadorNFe));

}  // namespace

VX_CODE_PAIR(TipoNFe, TzorTipoNFe, kTipoNFe)
VX_CODE_PAIR(FinalidadeNFe, TzorFinalidadeNFe, kFinalidadeNFe)
VX_CODE_PAIR(ModeloDF, TzorModeloDF, kModeloDF)
VX_CODE_PAIR(TipoOperacao, TzorTipoOperacao, kTipoOperacao)
VX_CODE_PAIR(CondicaoVeiculo, TzorCondicaoVeiculo, kCondicaoVeiculo)
VX_CODE_PAIR(TipoArma, TzorTipoArma, kTipoArma)
VX_CODE_PAIR(TpIntegra, TtpIntegra, kTpIntegra)

std::string EncodeIndicadorNFe(TzorIndicadorNFe value) { return LookupTextByValue(value, kIndicadorNFe); }

std::string ModeloDFName(TzorModeloDF value) {
    return value == TzorModeloDF::moNFCe ? "NFCe" : "NFe";
}

TzorVersaoDF VersaoDFFromNumber(double number, bool& ok) {
    ok = true;
    if (number < 3.0) return TzorVersaoDF::ve200;
    // The literal 3.1 is the double nearest to 3.1, the very number that
    // "3.10" reads as, so that number gives ve310; no other double lies
    // between it and the exact 3.1.
    if (number < 3.1) return TzorVersaoDF::ve300;
    return TzorVersaoDF::ve310;
}

double VersaoDFToNumber(TzorVersaoDF value) {
    switch (value) {
        case TzorVersaoDF::ve200: return 2.0;
        case TzorVersaoDF::ve300: return 3.0;
        case TzorVersaoDF::ve310: return 3.1;
    }
    return 0;
}

}  // namespace nfe
