#pragma once
// The exception classes of the run-time layer. Every message is Windows-1252
// text (see docs/architecture.md, "Text"); what() returns the same bytes.
#include <exception>
#include <string>

namespace rtl {

// The plain exception class: what the document layer raises when it has no
// more specific class, and the base of every other exception of the system.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

#define VX_RTL_EXCEPTION(Name)                      \
    class Name : public Exception {                 \
    public:                                         \
        using Exception::Exception;                 \
    }

VX_RTL_EXCEPTION(EConvertError);          // text that does not convert to a number, date or time
VX_RTL_EXCEPTION(EVariantTypeCastError);  // the variant-style integer conversion
VX_RTL_EXCEPTION(EListError);             // a list index out of bounds
VX_RTL_EXCEPTION(EFCreateError);          // a file that cannot be created
VX_RTL_EXCEPTION(EFOpenError);            // a file that cannot be opened
VX_RTL_EXCEPTION(EInOutError);            // input/output failure (folders, writes)
VX_RTL_EXCEPTION(EResNotFound);           // a compiled-in resource that does not exist

#undef VX_RTL_EXCEPTION

}  // namespace rtl
