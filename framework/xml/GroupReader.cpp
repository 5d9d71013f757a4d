/*
 * Implements TGroupReader's out-of-line members and TField's conversions. found_ has one bit per
 * level: the header's inline Cut handles the usual case and hands off to CutOutside when the level
 * is out of range or its parent holds no group. ScopeTo narrows the root that level-1 cuts search,
 * and then clears every bit. Each typed read builds a TField from leitor_.RawValue of the current
 * Grupo. ReadFrame and ReadSignature first scope to an element and then read its attributes.
 */
#include "framework/xml/GroupReader.h"

#include <cmath>

#include "framework/Util.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace framework {

// Only bit 0 stays set, so a level-1 cut is allowed and nothing deeper is until a level-1 cut
// succeeds.
void TGroupReader::Reset() { found_ = 1; }  // level 0 is the whole text

bool TGroupReader::CutOutside(int level, std::string_view tag, std::string_view endTag, int occurrence) {
    // For levels outside 1..kLevelCount-1, ExtractGroup reaches TLeitor::CutGroup, which throws
    // EListError, so the code below never runs for those levels.
    if (level < 1 || level >= TLeitor::kLevelCount)
        leitor_.ExtractGroup(level, tag, endTag, occurrence);  // raises the level error
    leitor_.SetGrupo({});
    // This level (1..9 here: any other raised above) and every deeper one
    // hold no group.
    found_ &= (1u << level) - 1u;
    return false;
}

void TGroupReader::ScopeToWholeText() {
    leitor_.SetRootToArquivo();
    Reset();
}

bool TGroupReader::ScopeTo(std::string_view tag) {
    ScopeToWholeText();
    // The element is cut at level 1 of the whole text. If it is absent, SetRootToGrupo narrows the
    // root to an empty stretch at the text's end, so later level-1 cuts find nothing.
    const bool found = Cut(1, tag);
    leitor_.SetRootToGrupo();
    // The level bits described groups cut from the old root, so they must be cleared once the root
    // changes.
    Reset();
    return found;
}

std::string TField::Digits() const { return raw_.Value(TXmlValueKind::vkDigits).AsString(); }

std::string TField::IntegerText() const { return rtl::IntToStr(DigitsNumber()); }

std::string TField::DecimalText() const {
    const double value = raw_.DecimalOrZero();
    // A whole value such as 2.0 prints as "2", while 2.5 goes to FloatToStr. The 9.0e18 bound
    // keeps the cast inside the range of int64.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e18)
        return rtl::IntToStr(static_cast<std::int64_t>(value));
    return rtl::FloatToStr(value);
}

rtl::TDateTime TField::Date() const { return raw_.Value(TXmlValueKind::vkDate).AsDateTime(); }

rtl::TDateTime TField::DateTime() const { return raw_.Value(TXmlValueKind::vkDateTime).AsDateTime(); }

rtl::TDateTime TField::Time() const { return raw_.Value(TXmlValueKind::vkTime).AsDateTime(); }

int WholeNumberOf(std::string_view text, std::string_view field, TConversion conversion) {
    int value = 0;
    if (!TryWholeNumber(rtl::TrimView(text), value))
        throw rtl::EVariantTypeCastError(UnreadableMessage(conversion, text, field));
    return value;
}

std::string TGroupReader::Text(std::string_view tag, std::string_view stopTag) const {
    return leitor_.ReadText(tag, stopTag);
}

std::string TGroupReader::Digits(std::string_view tag) const { return Field(tag).Digits(); }

int TGroupReader::Integer(std::string_view tag) const { return Field(tag).Integer(); }

std::int64_t TGroupReader::Int64(std::string_view tag) const { return Field(tag).Int64(); }

int TGroupReader::DigitsNumber(std::string_view tag) const { return Field(tag).DigitsNumber(); }

std::string TGroupReader::IntegerText(std::string_view tag) const { return Field(tag).IntegerText(); }

std::string TGroupReader::DecimalText(std::string_view tag) const { return Field(tag).DecimalText(); }

double TGroupReader::Number(std::string_view tag) const { return Field(tag).Number(); }

rtl::Currency TGroupReader::Amount(std::string_view tag) const { return Field(tag).Amount(); }

rtl::TDateTime TGroupReader::Date(std::string_view tag) const { return Field(tag).Date(); }

rtl::TDateTime TGroupReader::DateTime(std::string_view tag) const { return Field(tag).DateTime(); }

rtl::TDateTime TGroupReader::Time(std::string_view tag) const { return Field(tag).Time(); }

std::string TGroupReader::CnpjCpf(std::string_view stopTag) const {
    return leitor_.ReadCnpjCpfField(stopTag);
}

std::string TGroupReader::Attribute(std::string_view attribute, std::string_view tag) const {
    return leitor_.ReadAttribute(attribute, tag);
}

TGroupReader::Frame TGroupReader::ReadFrame(std::string_view infTag) {
    Frame frame;
    std::string versao;
    if (ScopeTo(infTag)) {
        // The attributes of the element's opening tag only.
        const std::string_view group = leitor_.Grupo();
        // The group is cut at its first '>', so only the opening tag's own attributes are
        // searched, not those of nested elements.
        leitor_.SetGrupo(std::string(group.substr(0, group.find('>'))));
        frame.id = Attribute("Id=", infTag);
        versao = Attribute("versao=", infTag);
        leitor_.SetGrupo({});
    }
    if (ExtractDigits(frame.id).empty()) throw rtl::Exception("Não encontrei o atributo: Id");
    // The -1 default means versao is either missing or not a number.
    if (ParseFloatOrDefault(versao, -1) == -1)
        throw rtl::Exception("Não encontrei o atributo: versao");
    frame.versao = ParseFloatAnySeparator(versao);
    return frame;
}

SignatureValues TGroupReader::ReadSignature(std::string_view documentTag) {
    // If the element is absent, all four values are empty. Otherwise the scope remains that
    // element afterwards.
    if (!ScopeTo(documentTag)) return {};
    return {Attribute("Reference URI=", ""), Text("DigestValue"), Text("SignatureValue"),
            Text("X509Certificate")};
}

}  // namespace framework
