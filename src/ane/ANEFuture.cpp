#include "ane/ANEFuture.h"

#include <exception>

namespace kestrel {

void ANEFuture::listen(Listener listener) {
    if (resolved_) {
        listener(success_, value_);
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
    // Every listener is called even when an earlier one raises; the first error is raised
    // once all have run.
    std::exception_ptr firstError;
    for (const Listener& listener : listeners) {
        try {
            listener(success_, value_);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

}  // namespace kestrel
