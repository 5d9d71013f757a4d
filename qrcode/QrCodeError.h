#pragma once
// The exception of the QR-code encoder: a text that no symbol can hold, or a
// broken internal consistency check. The encoder never hands out a
// half-built symbol.
#include "rtl/Exceptions.h"

namespace qrcode {

class EQRCodeError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

}  // namespace qrcode
