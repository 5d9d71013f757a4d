#include "nfe/NFeGroupReader.h"

#include <cmath>

#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace nfe {

using framework::TXmlValueKind;

void TNFeGroupReader::Reset() {
    found_.fill(false);
    found_[0] = true;  // level 0 is the whole text
}

bool TNFeGroupReader::Cut(int level, std::string_view tag, std::string_view endTag,
                          int occurrence) {
    const bool parentFound =
        level >= 1 && level < framework::TLeitor::kLevelCount && found_[level - 1];
    bool found = false;
    if (parentFound) {
        leitor_.ExtractGroup(level, tag, endTag, occurrence);
        found = !leitor_.Grupo().empty();
    } else {
        if (level < 1 || level >= framework::TLeitor::kLevelCount)
            leitor_.ExtractGroup(level, tag, endTag, occurrence);  // raises the level error
        leitor_.SetGrupo({});
    }
    for (int n = level; n < framework::TLeitor::kLevelCount; ++n) found_[n] = false;
    found_[level] = found;
    return found;
}

void TNFeGroupReader::UseWholeText() { leitor_.SetGrupoToArquivo(); }

std::string TNFeGroupReader::Text(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkText, tag).AsString();
}

std::string TNFeGroupReader::Digits(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkDigits, tag).AsString();
}

int TNFeGroupReader::Integer(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkInteger, tag).AsInteger();
}

std::string TNFeGroupReader::IntegerText(std::string_view tag) const {
    return rtl::IntToStr(Integer(tag));
}

std::string TNFeGroupReader::DecimalText(std::string_view tag) const {
    const double value = Number(tag);
    if (value == std::trunc(value) && std::fabs(value) < 9.0e18)
        return rtl::IntToStr(static_cast<std::int64_t>(value));
    return rtl::FloatToStr(value);
}

double TNFeGroupReader::Number(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkDecimal10, tag).AsFloat();
}

rtl::Currency TNFeGroupReader::Amount(std::string_view tag) const {
    return rtl::Currency::FromDouble(Number(tag));
}

rtl::TDateTime TNFeGroupReader::Date(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkDate, tag).AsDateTime();
}

rtl::TDateTime TNFeGroupReader::DateTime(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkDateTime, tag).AsDateTime();
}

rtl::TDateTime TNFeGroupReader::Time(std::string_view tag) const {
    return leitor_.ReadField(TXmlValueKind::vkTime, tag).AsDateTime();
}

std::string TNFeGroupReader::CnpjCpf() const { return leitor_.ReadCnpjCpfField(); }

std::string TNFeGroupReader::Attribute(std::string_view attribute, std::string_view tag) const {
    return leitor_.ReadAttribute(attribute, tag);
}

}  // namespace nfe
