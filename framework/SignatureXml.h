#pragma once
// The enveloped XML signature element's fixed skeleton, framing the values a
// document carries (digest, signature value, certificate). The system never
// computes a signature; the document records (NF-e, CT-e) write their values
// through this one routine.
#include <string>
#include <string_view>

#include "framework/Gerador.h"

namespace framework {

struct SignatureValues {
    std::string referenceUri;  // the whole Reference URI: "#NFe..." or "#CTe..."
    std::string digestValue;
    std::string signatureValue;
    std::string x509Certificate;
};

// Writes the skeleton into gerador.ArquivoFormatoXML, replacing what was
// there. Each of the three values is required (length 0 to 999) and written
// through the writer's text filter when `filterValues`, as it stands
// otherwise. True when the writer's alert list is empty afterwards; the list
// is not emptied first, so an earlier alert keeps the result false.
bool WriteSignatureSkeleton(TGerador& gerador, const SignatureValues& values, bool filterValues);

}  // namespace framework
