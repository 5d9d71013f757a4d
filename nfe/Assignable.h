#pragma once
// The NF-e model's names for the copy operation and the field kinds; the
// copy operation itself is framework/Assignable.h.
#include "framework/Assignable.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/OwnedList.h"

namespace nfe {

using framework::TAssignable;
using rtl::Currency;
using rtl::TDateTime;
using rtl::TOwnedList;

}  // namespace nfe
