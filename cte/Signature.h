#pragma once
// The enveloped XML signature of a CT-e as the document carries it: digest,
// signature value, certificate and the reference to the signed group. The
// system never computes a signature; WriteSignatureXml only frames these
// values in the signature element's fixed skeleton.
#include <string>

#include "cte/CTeModelBase.h"
#include "framework/Gerador.h"

namespace cte {

class TSignature : public TAssignable<TSignature> {
public:
    TSignature() = default;
    // Copying takes the four values; each record keeps its own writer.
    TSignature(const TSignature& source);
    TSignature& operator=(const TSignature& source);

    // The reference: the digits of the signed group's Id ("#CTe" is put in
    // front when the skeleton is written). The reader stores the Reference
    // URI attribute as the document has it.
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;  // base64 text

    framework::TGerador& Gerador() { return gerador_; }
    const framework::TGerador& Gerador() const { return gerador_; }

    // Writes the skeleton into Gerador().ArquivoFormatoXML, the three values
    // through the writer's text filter (blanks collapsed, line breaks
    // replaced). True when the writer's alert list is empty afterwards.
    bool WriteSignatureXml();

private:
    framework::TGerador gerador_;
};

}  // namespace cte
