/*
 * Builds finally_, always and except on the virtual then(), so a class that overrides then() gets
 * all three.
 */
#include "promise/PromiseBase.h"

#include "error/Error.h"
#include "promise/Promise.h"

namespace kestrel {

PromisePtr PromiseBase::then(PromiseHandler, PromiseHandler) {
    throw Error("abstract promise");
}

PromisePtr PromiseBase::finally_(std::function<Value()> callback) {
    // Weak because this promise stores the wrapper among its callbacks, and a strong reference
    // would form a cycle. Resolving with this settled promise passes on its value or rejection.
    std::weak_ptr<PromiseBase> weakSelf = weak_from_this();
    auto wrapper = [callback = std::move(callback), weakSelf](const Value&) -> Value {
        if (!callback().isUndefined())
            throw Error("Promise.finally_ returns a value!");
        // The callback runs from this promise's own callbacks, so it is still alive here.
        return Value(Promise::Resolve(Value(weakSelf.lock())));
    };
    return then(wrapper, wrapper);
}

PromisePtr PromiseBase::always(std::function<Value()> callback) {
    auto wrapper = [callback = std::move(callback)](const Value&) { return callback(); };
    return then(wrapper, wrapper);
}

PromisePtr PromiseBase::except(PromiseHandler onRejected) {
    return then({}, std::move(onRejected));
}

}  // namespace kestrel
