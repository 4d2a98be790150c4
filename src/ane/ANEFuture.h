#pragma once
// The future of an asynchronous native call. The native side settles it once with resolve()
// or reject(); every listener is called exactly once with (success, value): when the future
// settles, or at once inside listen() when it already has. Listeners run in the order they
// were added. Settling again changes nothing.

#include <functional>
#include <memory>
#include <vector>

#include "data/Value.h"

namespace kestrel {

class ANEFuture {
public:
    using Listener = std::function<void(bool success, const Value& value)>;

    void listen(Listener listener);
    void resolve(const Value& value);
    void reject(const Value& error);

    bool resolved() const { return resolved_; }

private:
    void settle(bool success, const Value& value);

    bool resolved_ = false;
    bool success_ = false;
    Value value_;
    std::vector<Listener> listeners_;
};

using ANEFuturePtr = std::shared_ptr<ANEFuture>;

}  // namespace kestrel
