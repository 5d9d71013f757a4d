#include "framework/DocumentKey.h"

#include "framework/AccessKey.h"

namespace framework {

bool BuildDocumentKey(TDocumentKey& result, std::string_view prefix, const TDocumentKeyFields& fields) {
    result = TDocumentKey();
    std::string key;
    if (!BuildAccessKey(key, fields.cUF, fields.numericCode, fields.model, fields.series, fields.number,
                        fields.emissionType, fields.emissionDate, fields.issuerCnpj) ||
        key.size() < 44)
        return false;
    const std::string digits = key.substr(key.size() - 44);
    result.id = std::string(prefix) + digits;
    result.checkDigit = CheckDigitFromKey(digits);
    result.numericCode = NumericCodeFromKey(digits, 2);
    return true;
}

}  // namespace framework
