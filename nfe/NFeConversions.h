#pragma once
// Enumerations that only the NF-e and NFC-e documents use, their XML codes,
// the layout version rules and the model names. Same shapes and rules as
// framework/codes/Conversions.h.
#include <string>
#include <string_view>

#include "framework/codes/CodeTable.h"

namespace nfe {

enum class TzorTipoNFe { tnEntrada, tnSaida };
enum class TzorFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum class TzorModeloDF { moNFe, moNFCe };
enum class TzorVersaoDF { ve200, ve300, ve310 };
enum class TzorTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum class TzorCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum class TzorTipoArma { taUsoPermitido, taUsoRestrito };
enum class TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum class TzorIndicadorNFe { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };

// tpNF: "0" entry, "1" exit.
std::string EncodeTipoNFe(TzorTipoNFe value);
TzorTipoNFe DecodeTipoNFe(std::string_view code, bool& ok);
// finNFe: "1" to "4".
std::string EncodeFinalidadeNFe(TzorFinalidadeNFe value);
TzorFinalidadeNFe DecodeFinalidadeNFe(std::string_view code, bool& ok);
// The model number: "55" NF-e, "65" NFC-e.
std::string EncodeModeloDF(TzorModeloDF value);
TzorModeloDF DecodeModeloDF(std::string_view code, bool& ok);
// tpOp of a new vehicle: "1", "2", "3", and "0" for toOutros; an unknown code
// gives toVendaConcessionaria.
std::string EncodeTipoOperacao(TzorTipoOperacao value);
TzorTipoOperacao DecodeTipoOperacao(std::string_view code, bool& ok);
// condVeic: "1" to "3".
std::string EncodeCondicaoVeiculo(TzorCondicaoVeiculo value);
TzorCondicaoVeiculo DecodeCondicaoVeiculo(std::string_view code, bool& ok);
// tpArma: "0" permitted, "1" restricted.
std::string EncodeTipoArma(TzorTipoArma value);
TzorTipoArma DecodeTipoArma(std::string_view code, bool& ok);
// tpIntegra of a card payment: the empty text is tiNaoInformado.
std::string EncodeTpIntegra(TtpIntegra value);
TtpIntegra DecodeTpIntegra(std::string_view code, bool& ok);
// indNFe of the recipient query (service messages only).
std::string EncodeIndicadorNFe(TzorIndicadorNFe value);

VX_DECODE_WITHOUT_FLAG(TipoNFe, TzorTipoNFe)
VX_DECODE_WITHOUT_FLAG(FinalidadeNFe, TzorFinalidadeNFe)
VX_DECODE_WITHOUT_FLAG(ModeloDF, TzorModeloDF)
VX_DECODE_WITHOUT_FLAG(TipoOperacao, TzorTipoOperacao)
VX_DECODE_WITHOUT_FLAG(CondicaoVeiculo, TzorCondicaoVeiculo)
VX_DECODE_WITHOUT_FLAG(TipoArma, TzorTipoArma)
VX_DECODE_WITHOUT_FLAG(TpIntegra, TtpIntegra)

// "NFCe" for moNFCe, "NFe" for any other value.
std::string ModeloDFName(TzorModeloDF value);

// The layout version of a version number: below 3.0 ve200, from 3.0 up to but
// not including 3.1 ve300, otherwise ve310 (the number read from "3.10" counts
// as 3.1). `ok` is always true.
TzorVersaoDF VersaoDFFromNumber(double number, bool& ok);
// 2.0, 3.0 or 3.1; 0 for any other value.
double VersaoDFToNumber(TzorVersaoDF value);

}  // namespace nfe
