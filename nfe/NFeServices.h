#pragma once
// Names of the NF-e web services and of their message schemas. The program
// never calls the tax authority; the component uses these tables to name the
// schema of a service.
#include <string>
#include <string_view>

#include "framework/codes/CodeTable.h"

namespace nfe {

enum class TSchemaNFe {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
    schEnvEPEC, schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schconsReciNFe,
    schconsSitNFe, schconsStatServ, schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe,
    schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC
};

// The service kinds are numbered 0 to 16 and known by their names
// ("NfeRecepcao" ... "EventoEPEC"); kinds 7, 8 and 9 share "RecepcaoEvento".
constexpr int kServiceNFeCount = 17;

// The service name of a kind; the empty text for a number outside 0..16.
std::string EncodeServiceNFe(int kind);
// The kind of a service name (letter case ignored; "RecepcaoEvento" gives 9);
// kind 0 with `ok` false for an unknown name.
int DecodeServiceNFe(std::string_view name, bool& ok);
// The message schema of a service kind; schErro for a number outside 0..16.
TSchemaNFe ServiceSchemaNFe(int kind);
// The value's name without its "sch" ("Nfe", "consReciNFe"); the empty text
// for a number that is not a value.
std::string SchemaNFeName(TSchemaNFe value);
// The value named by a schema file name: the text before the first "_" ("sch"
// is put in front when it does not begin with it, case counting), compared
// with the value names without regard to letter case ("consReciNFe_v3.10"
// gives schconsReciNFe). TSchemaNFe(-1) when no value has the name.
TSchemaNFe DecodeSchemaNFe(std::string_view text);

}  // namespace nfe
