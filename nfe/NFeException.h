#pragma once
// The exception of the NF-e side (component, collection, printouts). It adds
// nothing to the fiscal exception, so a handler of that one catches it too.
#include "framework/DFeException.h"

namespace nfe {

class EOrqaNFeException : public framework::EOrqaDFeException {
public:
    using framework::EOrqaDFeException::EOrqaDFeException;
};

}  // namespace nfe
