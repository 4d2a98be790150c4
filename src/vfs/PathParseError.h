#pragma once
// The error of every path operation that outside input can cause.

#include "error/KestrelError.h"

namespace kestrel {

class PathParseError : public KestrelError {
public:
    using KestrelError::KestrelError;
};

}  // namespace kestrel
