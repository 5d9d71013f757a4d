#pragma once
// The exception that every fiscal-document component raises for its own
// failures (configuration, document component, collections, printouts). The
// NF-e and CT-e sides derive their own classes from it without adding
// anything, so a handler of EOrqaDFeException catches theirs too.
#include <string>

#include "rtl/Exceptions.h"

namespace framework {

class EOrqaDFeException : public rtl::Exception {
public:
    // Marks a message that is handed on exactly as received (a re-raised
    // error text that has already been made native).
    struct PlainMessage {};

    // The usual way to raise: the message goes through MakeNativeText.
    explicit EOrqaDFeException(const std::string& message);
    // The message is kept unchanged.
    EOrqaDFeException(PlainMessage, std::string message) : rtl::Exception(std::move(message)) {}

    static EOrqaDFeException CreatePlain(std::string message) {
        return EOrqaDFeException(PlainMessage{}, std::move(message));
    }
};

}  // namespace framework
