#pragma once
// An event source of "error" events. Emitting with no listener raises the error itself,
// as an event source without an error listener does.

#include <functional>
#include <memory>
#include <vector>

#include "error/Error.h"

namespace kestrel {

class ErrorEventSource {
public:
    using Listener = std::shared_ptr<const std::function<void(const Error&)>>;

    // Registrations are counted: a listener added twice is called twice.
    Listener addListener(std::function<void(const Error&)> fn);
    void addListener(Listener listener);
    // Removes one registration of the listener; an unknown one does nothing.
    void removeListener(const Listener& listener);
    bool hasListener() const { return !listeners_.empty(); }
    size_t listenerCount() const { return listeners_.size(); }
    void clear() { listeners_.clear(); }

    // Calls every listener in registration order, or raises the error when there is none.
    void emit(const Error& error);

private:
    std::vector<Listener> listeners_;
};

}  // namespace kestrel
