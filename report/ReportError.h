#pragma once
// Errors of the report engine. Messages are Windows-1252 text, like every
// message of the system.
#include "rtl/Exceptions.h"

namespace report {

// A report that cannot be laid out, printed or saved.
class EReportError : public rtl::Exception {
public:
    using Exception::Exception;
};

// Picture bytes that are no picture the engine can read.
class EInvalidGraphic : public rtl::Exception {
public:
    using Exception::Exception;
};

}  // namespace report
