#pragma once
// The enveloped XML signature element's fixed skeleton, framing the values a
// document carries (digest, signature value, certificate). The system never
// computes a signature; the document records (NF-e, CT-e) write their values
// through this one routine.
#include <string>
#include <string_view>

#include "framework/xml/Gerador.h"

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

// What a document's signature record holds (the NF-e and CT-e records build
// on it): the reference and the three values as the document carries them,
// and the writer that receives the skeleton. Copying takes the four values;
// each record keeps its own writer, with its own output and alerts.
class TSignatureRecord {
public:
    TSignatureRecord() = default;
    TSignatureRecord(const TSignatureRecord& source) { *this = source; }
    TSignatureRecord& operator=(const TSignatureRecord& source);

    // The reference: the digits of the signed group's Id (the document
    // kind's prefix, "#NFe" or "#CTe", is put in front when the skeleton is
    // written). The readers store the Reference URI attribute as the
    // document has it.
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;  // base64 text

    // The four values as a reader found them (SignatureValues::referenceUri
    // into URI).
    void SetValues(const SignatureValues& values);

    TGerador& Gerador() { return gerador_; }
    const TGerador& Gerador() const { return gerador_; }

protected:
    // Writes the skeleton with the reference `prefix` + URI (see
    // WriteSignatureSkeleton).
    bool WriteSkeleton(std::string_view prefix, bool filterValues);

private:
    TGerador gerador_;
};

}  // namespace framework
