#pragma once
// The enveloped XML signature of an NF-e as the document carries it (see
// framework::TSignatureRecord). The system never computes a signature;
// WriteSignatureXml only frames these values in the signature element's
// fixed skeleton.
#include "framework/xml/SignatureXml.h"
#include "nfe/Assignable.h"

namespace nfe {

class TSignature : public framework::TSignatureRecord, public TAssignable<TSignature> {
public:
    // Writes the skeleton into Gerador().ArquivoFormatoXML, replacing what
    // was there, with "#NFe" before the URI and the values as they stand.
    // True when the writer's alert list is empty afterwards; the list is not
    // emptied first, so an earlier alert keeps the result false.
    bool WriteSignatureXml() { return WriteSkeleton("#NFe", /*filterValues=*/false); }
};

}  // namespace nfe
