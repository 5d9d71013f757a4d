/*
 * Stores an item's source text as UTF-8 and records once whether it carries a signature.
 */
#include "framework/documents/DocumentCollection.h"

#include "framework/codes/DFeUtil.h"
#include "framework/xml/XmlText.h"

namespace framework {

void TDocumentItemTexts::SetSourceXml(std::string_view text) { SetSourceXml(EncodeXmlAsUtf8(text)); }

void TDocumentItemTexts::SetSourceXml(std::string&& utf8Xml) {
    SourceXml = std::move(utf8Xml);
    signed_ = IsSignedXml(SourceXml);
}

const std::string& TDocumentItemTexts::SignedXml() const {
    // A static empty string, so the returned reference never dangles.
    static const std::string kNone;
    return signed_ ? SourceXml : kNone;
}

}  // namespace framework
