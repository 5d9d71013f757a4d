/*
 * Copies the CT-e signature values and writes them into the signature skeleton, with "#CTe"
 * prefixed to the reference URI.
 */
#include "cte/Signature.h"

#include "framework/SignatureXml.h"

namespace cte {

TSignature::TSignature(const TSignature& source) { *this = source; }

TSignature& TSignature::operator=(const TSignature& source) {
    URI = source.URI;
    DigestValue = source.DigestValue;
    SignatureValue = source.SignatureValue;
    X509Certificate = source.X509Certificate;
    return *this;
}

bool TSignature::WriteSignatureXml() {
    // The reference becomes "#CTe" followed by the stored URI, so a URI holding the key points at
    // the element whose Id is "CTe" plus that key.
    return framework::WriteSignatureSkeleton(
        gerador_, {"#CTe" + URI, DigestValue, SignatureValue, X509Certificate}, /*filterValues=*/true);
}

}  // namespace cte
