#pragma once
// The enveloped XML signature of a CT-e as the document carries it (see
// framework::TSignatureRecord). The system never computes a signature;
// WriteSignatureXml only frames these values in the signature element's
// fixed skeleton.
#include "cte/CTeModelBase.h"
#include "framework/xml/SignatureXml.h"

namespace cte {

class TSignature : public framework::TSignatureRecord, public TAssignable<TSignature> {
public:
    // Writes the skeleton into Gerador().ArquivoFormatoXML with "#CTe" before
    // the URI and the three values through the writer's text filter (blanks
    // collapsed, line breaks replaced). True when the writer's alert list is
    // empty afterwards.
    bool WriteSignatureXml() { return WriteSkeleton("#CTe", /*filterValues=*/true); }
};

}  // namespace cte
