#pragma once
// The checks the XML writers make while they write a document: plausibility
// of the codes of the national layouts (country, municipality, service-list
// item, SUFRAMA registration, referenced paper-invoice model), Boolean
// wrappers of the document-number validator, and a few field utilities.
// None of them raises or keeps state; a writer that gets false adds the
// alert "Conteúdo inválido" for the field and goes on.
#include <string>
#include <string_view>

namespace framework {

bool IsValidCnpj(std::string_view text);
bool IsValidCpf(std::string_view text);
bool IsValidStateRegistration(std::string_view registration, std::string_view uf);

// At least nine characters, the first nine digits, the ninth the modulo-11
// digit (weights 9..2 from the left) of the first eight. Anything else is
// false.
bool IsValidSuframaCode(std::string_view text);

// A seven-digit IBGE code of a state, with its modulo-10 check digit; one of
// the nine codes registered with another digit; or 9999999 (abroad).
bool IsValidMunicipalityCode(int code);

// 1: the country is in the central bank's list; 0: not in the list, but its
// last digit checks (or its remainder needs none); -1: the digit is wrong.
// The code counts by its last four digits.
int CheckCountryCode(int code);

// An item of the municipal service list, written as the group followed by the
// two-digit item (101 is item 1.01).
bool IsValidServiceListCode(int code);

// A referenced paper invoice can only be of model 1.
bool IsValidReferencedInvoiceModel(int model);

// The trimmed street number; with `adjust`, one or two digits are zero-filled
// to three ("7" -> "007").
std::string PadStreetNumber(bool adjust, std::string_view text);

// The first value when the condition holds, else the second.
template <typename T>
T ChooseVariant(bool condition, const T& whenTrue, const T& whenFalse) {
    return condition ? whenTrue : whenFalse;
}

// 1-based position of the first occurrence of `part` at or after `start`; 0
// when absent.
int FindSubstringFrom(std::string_view part, std::string_view text, int start);

// The text after the first start marker up to the next end marker; "" when
// either is missing.
std::string TextBetweenMarkers(std::string_view text, std::string_view startMarker,
                               std::string_view endMarker);

}  // namespace framework
