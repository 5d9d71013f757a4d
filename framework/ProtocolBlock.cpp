#include "framework/ProtocolBlock.h"

#include "framework/Gerador.h"
#include "framework/Util.h"
#include "rtl/FormatSettings.h"
#include "rtl/DateTime.h"

namespace framework {

namespace {

std::string ReceiptTime(rtl::TDateTime value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    rtl::DecodeDate(value, year, month, day);
    rtl::DecodeTime(value, hour, minute, second, ms);
    const char sep = rtl::FormatSettings().TimeSeparator;
    return FormatIntZeroFilled(4, year) + "-" + FormatIntZeroFilled(2, month) + "-" +
           FormatIntZeroFilled(2, day) + "T" + FormatIntZeroFilled(2, hour) + sep +
           FormatIntZeroFilled(2, minute) + sep + FormatIntZeroFilled(2, second);
}

void Element(std::string& out, std::string_view tag, std::string_view value) {
    out.append("<").append(tag).append(">").append(EscapeMarkup(value)).append("</").append(tag).append(">");
}

}  // namespace

std::string ProtocolBlockXml(const TProtocolBlock& block) {
    std::string out;
    out.append("<").append(block.protocolTag).append(" ").append(block.versaoAttribute).append(">");
    out.append("<infProt");
    if (!block.id.empty()) out.append(" Id=\"").append(EscapeMarkup(block.id)).append("\"");
    out.append(">");
    Element(out, "tpAmb", block.tpAmb);
    Element(out, "verAplic", block.verAplic);
    Element(out, block.keyTag, block.key);
    Element(out, "dhRecbto", ReceiptTime(block.dhRecbto) + block.dhRecbtoOffset);
    Element(out, "nProt", block.nProt);
    Element(out, "digVal", block.digVal);
    Element(out, "cStat", std::to_string(block.cStat));
    Element(out, "xMotivo", block.xMotivo);
    out.append("</infProt></").append(block.protocolTag).append(">");
    return out;
}

}  // namespace framework
