#include "framework/codes/DocumentKey.h"

#include "framework/codes/AccessKey.h"

namespace framework {

bool BuildDocumentKey(TDocumentKey& result, std::string_view prefix, const TDocumentKeyFields& fields) {
    result = TDocumentKey();
    // Without a key, a request for a code (a negative value) is no code.
    result.numericCode = fields.numericCode > 0 ? fields.numericCode : 0;
    std::string key;
    const bool built =
        fields.legacyLayout
            ? BuildLegacyAccessKey(key, fields.cUF, fields.numericCode, fields.model, fields.series, fields.number,
                                   fields.emissionDate, fields.issuerCnpj)
            : BuildAccessKey(key, fields.cUF, fields.numericCode, fields.model, fields.series, fields.number,
                             fields.emissionType, fields.emissionDate, fields.issuerCnpj);
    if (!built || key.size() < 44) return false;
    const std::string characters = key.substr(key.size() - 44);
    result.id = std::string(prefix) + characters;
    // The letters of an alphanumeric CNPJ stand before the numeric code and
    // the check digit: as zeros they keep those parts in their places.
    std::string digits = characters;
    for (char& c : digits)
        if (c < '0' || c > '9') c = '0';
    result.checkDigit = CheckDigitFromKey(digits);
    result.numericCode = NumericCodeFromKey(digits, fields.legacyLayout ? 1 : 2);
    return true;
}

}  // namespace framework
