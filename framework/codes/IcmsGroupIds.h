#pragma once
// Names and layout identifiers of the ICMS tax groups that the NF-e writer
// derives from a tax code: a Simples Nacional group is named "ICMSSN" + its
// suffix, and every group carries the layout identifier "N" + its layout text.
// A value without an identifier gives the empty text.
#include <string>

#include "framework/codes/Conversions.h"

namespace framework {

// "101", "102" (also for 103, 300, 400), "201", "202" (also for 203), "500",
// "900"; empty for csosnVazio.
std::string GetIcmsSnGroupSuffix(TzorCSOSNIcms value);
// "10c" to "10h"; empty for csosnVazio.
std::string GetIcmsSnGroupLayoutId(TzorCSOSNIcms value);
// "02" (cst00) to "12" (cst90), "10a" for the partitions, "10b" for cstRep41;
// empty for cst45, cstVazio, cstICMSOutraUF and cstICMSSN.
std::string GetIcmsGroupLayoutId(TzorCSTIcms value);

}  // namespace framework
