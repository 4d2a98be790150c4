#pragma once
// What may settle a promise: resolve with a value (following it when it is a promise) or
// reject with a reason.

#include "data/Value.h"

namespace kestrel {

class IPromiseResolver {
public:
    virtual ~IPromiseResolver() = default;
    virtual void resolve(const Value& value) = 0;
    virtual void reject(const Value& reason) = 0;
};

}  // namespace kestrel
