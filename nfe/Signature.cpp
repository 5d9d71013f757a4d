#include "nfe/Signature.h"

#include "framework/SignatureXml.h"

namespace nfe {

TSignature::TSignature(const TSignature& source)
    : URI(source.URI),
      DigestValue(source.DigestValue),
      SignatureValue(source.SignatureValue),
      X509Certificate(source.X509Certificate) {}

TSignature& TSignature::operator=(const TSignature& source) {
    URI = source.URI;
    DigestValue = source.DigestValue;
    SignatureValue = source.SignatureValue;
    X509Certificate = source.X509Certificate;
    return *this;
}

// The values are written as they stand, without the text filter.
bool TSignature::WriteSignatureXml() {
    return framework::WriteSignatureSkeleton(
        gerador_, {"#NFe" + URI, DigestValue, SignatureValue, X509Certificate}, /*filterValues=*/false);
}

}  // namespace nfe
