#pragma once
// The interface of an asynchronous result: then() registers what to do with its outcome.

#include <functional>
#include <memory>

#include "data/Value.h"

namespace kestrel {

class Promise;
using PromisePtr = std::shared_ptr<Promise>;

// A fulfilment or rejection handler: takes the value or the reason and returns what the
// next promise is resolved with (a returned promise is followed).
using PromiseHandler = std::function<Value(const Value&)>;

class IPromise {
public:
    virtual ~IPromise() = default;
    virtual PromisePtr then(PromiseHandler onFulfilled = {}, PromiseHandler onRejected = {}) = 0;
};

}  // namespace kestrel
