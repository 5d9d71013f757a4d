#include "framework/DFeException.h"

#include "framework/Util.h"

namespace framework {

EOrqaDFeException::EOrqaDFeException(const std::string& message)
    : rtl::Exception(MakeNativeText(message)) {}

}  // namespace framework
