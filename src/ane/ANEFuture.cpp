#include "ane/ANEFuture.h"

#include <exception>

namespace kestrel {

void ANEFuture::listen(Listener listener) {
    if (resolved_) {
        // Copies: the listener may drop the last reference to this future.
        const bool success = success_;
        const Value value = value_;
        listener(success, value);
        return;
    }
    listeners_.push_back(std::move(listener));
}

void ANEFuture::resolve(const Value& value) {
    settle(true, value);
}

void ANEFuture::reject(const Value& error) {
    settle(false, error);
}

void ANEFuture::settle(bool success, const Value& value) {
    if (resolved_)
        return;
    resolved_ = true;
    success_ = success;
    value_ = value;
    std::vector<Listener> listeners = std::move(listeners_);
    listeners_.clear();
    // Nothing of this future is touched while the listeners run, since one of them may drop
    // its last reference. Every listener is called even when an earlier one raises; the
    // first error is raised once all have run.
    const Value settled = value;
    std::exception_ptr firstError;
    for (const Listener& listener : listeners) {
        try {
            listener(success, settled);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

}  // namespace kestrel
