#pragma once
// Shared by the NF-e writer tests: a complete layout-3.10 document built in
// memory, a pinned UTC offset, and the schema check of written XML.
#include <string>
#include <vector>

#include "framework/codes/TimeZone.h"
#include "nfe/NFeModel.h"

namespace nfe::test {

// A document that the 3.10 schema accepts: one item taxed by ICMS 00, PIS
// and COFINS 01, signed with placeholder values.
void FillValidDocument(TNFe& nfe);

// The process-wide time zone pinned to "-03:00" for the object's life.
class PinnedTimeZone {
public:
    PinnedTimeZone();
    ~PinnedTimeZone();

private:
    framework::TTimeZoneConf saved_;
};

// True when xmllint and the 3.10 schemas are at hand; the reason a test
// gives when they are not.
bool SchemaCheckAvailable();
inline constexpr const char* kNoSchemaCheck = "no xmllint or no NF-e 3.10 schemas: the written XML was not validated";
// The errors xmllint reports for the Windows-1252 document text (an nfeProc
// is checked against the processed-document schema, an NFe against the
// document schema); empty when it validates.
std::vector<std::string> SchemaErrors(const std::string& xml);

}  // namespace nfe::test
