/*
 * Writes one protocol block as raw text in a fixed element order, each value escaped as markup by
 * Element.
 */
#include "framework/documents/ProtocolBlock.h"

#include "framework/codes/TimeZone.h"
#include "framework/xml/Gerador.h"

namespace framework {

namespace {

void Element(std::string& out, std::string_view tag, std::string_view value) {
    out.append("<").append(tag).append(">").append(EscapeMarkup(value)).append("</").append(tag).append(">");
}

}  // namespace

std::string ProtocolBlockXml(const TProtocolBlock& block) {
    std::string out;
    out.append("<").append(block.protocolTag).append(" ").append(block.versaoAttribute).append(">");
    out.append("<infProt");
    // The Id is written only when it is not empty, escaped as an attribute value.
    if (!block.id.empty()) out.append(" Id=\"").append(EscapeAttribute(block.id)).append("\"");
    out.append(">");
    Element(out, "tpAmb", block.tpAmb);
    Element(out, "verAplic", block.verAplic);
    Element(out, block.keyTag, block.key);
    // The offset follows the formatted time directly; an empty offset writes the time alone.
    Element(out, "dhRecbto", FormatXmlDateTime(block.dhRecbto) + block.dhRecbtoOffset);
    Element(out, "nProt", block.nProt);
    Element(out, "digVal", block.digVal);
    Element(out, "cStat", std::to_string(block.cStat));
    Element(out, "xMotivo", block.xMotivo);
    out.append("</infProt></").append(block.protocolTag).append(">");
    return out;
}

}  // namespace framework
