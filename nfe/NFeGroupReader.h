#pragma once
// The NF-e reader reads its groups through the readers' shared group reader.
#include "framework/xml/GroupReader.h"

namespace nfe {

using TNFeGroupReader = framework::TGroupReader;

}  // namespace nfe
