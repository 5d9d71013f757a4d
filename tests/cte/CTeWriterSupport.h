#pragma once
// Helpers of the CT-e writer tests: a complete, valid CT-e model built in
// code, and the check of a written document against the published schemas
// with xmllint.
#include <string>

#include "cte/CTeModel.h"

namespace cte::test {

// A normal road CT-e of layout 3.00 whose every required field holds a valid
// value (SP issuer, the sender as service taker, ICMS 00, one NF-e carried).
void FillValidCTe(TCTe& cte);
// A CT-e OS of layout 3.00, road passenger transport, with its taker.
void FillValidCTeOS(TCTe& cte);

// A valid access key (44 digits) of the model and number, issued in SP in
// March 2024.
std::string ValidKey(int model, int number);

// The messages of xmllint for the document (written in the native code page)
// against the schema file of the CT-e schema folder; empty when it validates.
// When the document has an infModal group, its content is checked against the
// modal's own schema as well.
std::string SchemaErrors(const std::string& xml, const std::string& schemaFile);

// The text between the first <tag ...> and its </tag>, both included; "" when
// absent.
std::string Element(const std::string& xml, const std::string& tag);

}  // namespace cte::test
