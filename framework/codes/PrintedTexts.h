#pragma once
// The texts that the DANFE, the NFC-e receipt and the DACTE print for values
// of the shared enumerations, word for word (Windows-1252). A value without a
// text gives the empty text; nothing raises.
#include <string>
#include <string_view>

#include "framework/codes/Conversions.h"

namespace framework {

// "00 - TRIBUTAÇÃO NORMAL DO ICMS" ...; empty for cstPart10, cstPart90,
// cstRep41 and cstVazio.
std::string DescribeCSTIcms(TzorCSTIcms value);
// "0 - EMITENTE", "1 - DEST/REM", "2 - TERCEIROS", "9 - SEM FRETE".
std::string DescribeModalidadeFrete(TzorModalidadeFrete value);
// "SEFAZ", "JUSTIÇA FEDERAL", ...
std::string DescribeIndicadorProcesso(TzorIndicadorProcesso value);
// "Dinheiro", "Cheque", "Cartão de Crédito", ...
std::string DescribeFormaPagamento(TzorFormaPagamento value);
// "RODOVIÁRIO", "AÉREO", ...
std::string DescribeModal(TzorteModal value);
// "REMETENTE", ..., "TOMADOR SERVICO".
std::string DescribeRspSeg(TzorteRspSeg value);

// The caption of a printout's preview, one kind for every printout: the
// printout, the document and its number ("DANFE - NF-e nº 000.047.612").
std::string PreviewCaption(std::string_view printout, std::string_view document, int number);

}  // namespace framework
