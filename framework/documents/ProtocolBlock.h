#pragma once
// The authorisation protocol block that a processed document carries after
// the document itself (protNFe, protCTe): written by hand as raw text, every
// value escaped so that no value can break the document.
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace framework {

struct TProtocolBlock {
    std::string_view protocolTag;  // "protCTe"
    std::string_view keyTag;       // "chCTe"
    std::string versaoAttribute;   // the whole attribute: versao="3.00"
    std::string id;                // the Id of infProt; none when empty
    std::string tpAmb;             // the environment code
    std::string verAplic;
    std::string key;
    rtl::TDateTime dhRecbto = 0;
    std::string dhRecbtoOffset;  // the UTC offset written after dhRecbto ("-03:00"), or none
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
};

// <protXXX versao="..."><infProt Id="..."><tpAmb>...</infProt></protXXX>;
// dhRecbto as yyyy-mm-ddThh:nn:ss (always with colons, as the schemas
// require), then its offset.
std::string ProtocolBlockXml(const TProtocolBlock& block);

}  // namespace framework
