#pragma once
// The promise operations that are built on then(): finally_, always and except.
// then() itself is abstract here and fails with "abstract promise".

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"
#include "promise/IPromise.h"

namespace kestrel {

class PromiseBase : public Object,
                    public IPromise,
                    public std::enable_shared_from_this<PromiseBase> {
public:
    PromisePtr then(PromiseHandler onFulfilled = {}, PromiseHandler onRejected = {}) override;

    // Runs the callback on either outcome; the new promise settles like this one. A callback
    // that returns a value (anything but undefined) rejects the new promise instead.
    PromisePtr finally_(std::function<Value()> callback);
    // Runs the callback on either outcome; the new promise takes the callback's result.
    PromisePtr always(std::function<Value()> callback);
    // then() without a fulfilment handler.
    PromisePtr except(PromiseHandler onRejected);

    std::string className() const override { return "kestrel::PromiseBase"; }

protected:
    PromiseBase() = default;
};

}  // namespace kestrel
