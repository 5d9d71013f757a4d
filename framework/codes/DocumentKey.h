#pragma once
// The Id of a fiscal document as its writer sets it: the access key built
// from the identification fields, with the document's own prefix ("NFe",
// "CTe") in front, and the check digit and numeric code the key ends up with.
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace framework {

struct TDocumentKey {
    std::string id;        // prefix + 44 characters; empty when the key could not be built
    int checkDigit = 0;    // the key's last digit; 0 without a key
    int numericCode = 0;   // the key's numeric code (nine digits in the legacy key); without a
                           // key the fields' code, a request for one (negative) as 0
};

// The fields of the key, in the order of the layout.
struct TDocumentKeyFields {
    int cUF = 0;
    int numericCode = 0;  // or one of the kNumericCode... values of AccessKey.h
    int model = 0;
    int series = 0;
    int number = 0;
    int emissionType = 0;
    rtl::TDateTime emissionDate = 0;
    std::string_view issuerCnpj;
    // The key of layouts before 2.00: no emission type, a nine-digit code.
    bool legacyLayout = false;
};

// Builds the key (letters of an alphanumeric CNPJ included). False, with an
// empty Id and the digit 0, when it cannot be built; the code is then the
// fields' own, so that a writer never writes a request for a code as one.
bool BuildDocumentKey(TDocumentKey& result, std::string_view prefix, const TDocumentKeyFields& fields);

}  // namespace framework
