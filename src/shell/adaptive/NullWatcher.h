#pragma once

#include "adaptive/rx/RX.h"

namespace kestrel {

// The watcher that ignores every read and change: what a function reads under it becomes a
// dependency of nothing.
class NullWatcher final : public IRXWatcher {
public:
    static NullWatcher Instance;
    void onDependency(IRXValue*) override {}
    void onValueInvalidated(IRXValue*, RXChain&) override {}
};

}  // namespace kestrel
