#pragma once
// The exception of the CT-e side (component, collection). It adds nothing to
// the fiscal exception, so a handler of that one catches it too.
#include "framework/DFeException.h"

namespace cte {

class EOrqaCTeException : public framework::EOrqaDFeException {
public:
    using framework::EOrqaDFeException::EOrqaDFeException;
};

}  // namespace cte
