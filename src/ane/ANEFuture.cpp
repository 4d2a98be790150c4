#include "ane/ANEFuture.h"

#include <exception>

#include "error/Error.h"

namespace kestrel {

std::map<std::string, ANEFuturePtr>& ANEFuture::ActiveFutures() {
    static std::map<std::string, ANEFuturePtr> futures;
    return futures;
}

ANEFuturePtr ANEFuture::Make(const std::string& requestId) {
    auto future = std::make_shared<ANEFuture>();
    if (requestId.empty())
        return future;
    if (!ActiveFutures().emplace(requestId, future).second)
        throw Error("the native request '" + requestId + "' is pending already");
    future->requestId_ = requestId;
    return future;
}

ANEFuturePtr ANEFuture::Get(const std::string& requestId) {
    const auto found = ActiveFutures().find(requestId);
    return found == ActiveFutures().end() ? nullptr : found->second;
}

ANEFuturePtr ANEFuture::Failed(const Value& reason) {
    auto future = std::make_shared<ANEFuture>();
    future->resolve(false, reason);
    return future;
}

size_t ANEFuture::ActiveCount() {
    return ActiveFutures().size();
}

void ANEFuture::listen(Listener listener) {
    if (resolved_) {
        // Copies: the listener may drop the last reference to this future.
        const bool success = success_;
        const Value data = data_;
        listener(success, data);
        return;
    }
    listeners_.push_back(std::move(listener));
}

void ANEFuture::resolve(bool success, const Value& data) {
    if (resolved_)
        return;
    resolved_ = true;
    success_ = success;
    data_ = data;
    std::vector<Listener> listeners = std::move(listeners_);
    listeners_.clear();
    // The table's reference goes last, after the listeners ran: one of them may drop every
    // other reference.
    ANEFuturePtr registered;
    if (requestId_) {
        const auto found = ActiveFutures().find(*requestId_);
        if (found != ActiveFutures().end() && found->second.get() == this) {
            registered = std::move(found->second);
            ActiveFutures().erase(found);
        }
    }
    // Nothing of this future is touched while the listeners run. Every listener is called
    // even when an earlier one raises; the first error is raised once all have run.
    const Value settled = data;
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

ANEFuturePtr ANEFuture::then(Step step) {
    auto next = std::make_shared<ANEFuture>();
    listen([next, step = std::move(step)](bool success, const Value& data) {
        Value made;
        try {
            made = step(success, data);
        } catch (...) {
            next->resolve(false, Value(std::current_exception()));
            return;
        }
        if (ANEFuturePtr followed = made.objectAs<ANEFuture>())
            followed->listen([next](bool ok, const Value& value) { next->resolve(ok, value); });
        else
            next->resolve(true, made);
    });
    return next;
}

}  // namespace kestrel
