/*
 * Writes the fixed enveloped-signature skeleton into a TGerador's output, with the digest,
 * signature value and certificate as its only variable fields. TSignatureRecord keeps those values
 * and the reference, and hands them to WriteSignatureSkeleton through its own writer. The writer's
 * alert list then decides the result.
 */
#include "framework/xml/SignatureXml.h"

namespace framework {

namespace {

// Identifiers of the W3C XML-Signature syntax and of Canonical XML 1.0.
constexpr const char* kSignatureTag = "Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"";
constexpr const char* kCanonicalizationTag =
    "CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/";
constexpr const char* kSignatureMethodTag =
    "SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/";
constexpr const char* kEnvelopedTransformTag =
    "Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/";
constexpr const char* kCanonicalTransformTag =
    "Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/";
constexpr const char* kDigestMethodTag =
    "DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/";

// The self-closing and closing tags that take one indentation level back.
constexpr const char* kIndentSkipList =
    "|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR/|/Transforms|/Reference|";

// Upper bound of the 0..999 length range that each value field is written with.
constexpr int kMaxValueSize = 999;

}  // namespace

bool WriteSignatureSkeleton(TGerador& g, const SignatureValues& values, bool filterValues) {
    // All three values share one kind, one length range and the same filter flag; only the id, tag
    // and description differ.
    const auto writeValue = [&](const char* id, const char* tag, const std::string& value,
                                const char* description) {
        g.WriteField(TXmlValueKind::vkText, id, tag, 0, kMaxValueSize, 1, value, description,
                     filterValues);
    };

    // Clearing the output first makes the skeleton replace what the writer held. The alert list is
    // left as it was.
    g.ArquivoFormatoXML.clear();
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.IndentSkipList = kIndentSkipList;

    g.WriteGroupTag(kSignatureTag, "XS01", true);
    g.WriteGroupTag("SignedInfo", "XS02", true);
    g.WriteGroupTag(kCanonicalizationTag, "XS03", true);
    g.WriteGroupTag(kSignatureMethodTag, "XS05", true);
    // The reference is escaped here because it goes into an attribute. The other values pass
    // through WriteField instead.
    g.WriteGroupTag("Reference URI=\"" + EscapeAttribute(values.referenceUri) + "\"", "XS07", true);
    g.WriteGroupTag("Transforms", "XS10", true);
    g.WriteGroupTag(kEnvelopedTransformTag, "SX12", true);
    g.WriteGroupTag(kCanonicalTransformTag, "SX12", true);
    g.WriteGroupTag("/Transforms", "", true);
    g.WriteGroupTag(kDigestMethodTag, "XS15", true);
    writeValue("XS17", "DigestValue", values.digestValue, "Digest Value");
    g.WriteGroupTag("/Reference", "", true);
    g.WriteGroupTag("/SignedInfo", "", true);
    writeValue("XS18", "SignatureValue", values.signatureValue, "Signature Value");
    g.WriteGroupTag("KeyInfo", "XS19", true);
    g.WriteGroupTag("X509Data", "XS20", true);
    writeValue("XS21", "X509Certificate", values.x509Certificate, "X509 Certificate");
    g.WriteGroupTag("/X509Data", "", true);
    g.WriteGroupTag("/KeyInfo", "", true);
    g.WriteGroupTag("/Signature", "", true);

    return g.ListaDeAlertas.empty();
}

// Only the four values are copied; gerador_ keeps its own output and alerts. The copy constructor
// goes through here, so a copy starts with a default writer.
TSignatureRecord& TSignatureRecord::operator=(const TSignatureRecord& source) {
    URI = source.URI;
    DigestValue = source.DigestValue;
    SignatureValue = source.SignatureValue;
    X509Certificate = source.X509Certificate;
    return *this;
}

void TSignatureRecord::SetValues(const SignatureValues& values) {
    URI = values.referenceUri;
    DigestValue = values.digestValue;
    SignatureValue = values.signatureValue;
    X509Certificate = values.x509Certificate;
}

// For example, prefix "#NFe" and URI "3519..." give the reference "#NFe3519...".
bool TSignatureRecord::WriteSkeleton(std::string_view prefix, bool filterValues) {
    return WriteSignatureSkeleton(
        gerador_, {std::string(prefix) + URI, DigestValue, SignatureValue, X509Certificate}, filterValues);
}

}  // namespace framework
