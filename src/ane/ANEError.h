#pragma once
// The error a native function answers to report failure; a synchronous call raises it.

#include "error/Error.h"

namespace kestrel {

class ANEError : public Error {
public:
    explicit ANEError(const std::string& message) : Error(message, "ANEError") {}
};

}  // namespace kestrel
