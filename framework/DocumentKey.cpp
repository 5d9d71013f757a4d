#include "framework/DocumentKey.h"

#include "framework/AccessKey.h"

namespace framework {

bool BuildDocumentKey(TDocumentKey& result, std::string_view prefix, const TDocumentKeyFields& fields) {
    result = TDocumentKey();
    std::string key;
    const bool built =
        fields.legacyLayout
            ? BuildLegacyAccessKey(key, fields.cUF, fields.numericCode, fields.model, fields.series, fields.number,
                                   fields.emissionDate, fields.issuerCnpj)
            : BuildAccessKey(key, fields.cUF, fields.numericCode, fields.model, fields.series, fields.number,
                             fields.emissionType, fields.emissionDate, fields.issuerCnpj);
    if (!built || key.size() < 44) return false;
    const std::string digits = key.substr(key.size() - 44);
    result.id = std::string(prefix) + digits;
    result.checkDigit = CheckDigitFromKey(digits);
    result.numericCode = NumericCodeFromKey(digits, fields.legacyLayout ? 1 : 2);
    return true;
}

}  // namespace framework
