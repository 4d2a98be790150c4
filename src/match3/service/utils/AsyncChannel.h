#pragma once
// A single-flight request channel: runs an asynchronous request function at most once at a
// time, with at most one run queued behind it, and lets concurrent callers share a run's
// outcome. The function is always called from the asynchronous queue, never inside request.

#include <functional>
#include <memory>

#include "promise/Promise.h"

namespace match3 {

class AsyncChannel {
public:
    // Returns a value or a Value holding a promise; an error it raises fails the run.
    using RequestFn = std::function<kestrel::Value()>;

    explicit AsyncChannel(RequestFn fn);
    AsyncChannel(const AsyncChannel&) = delete;
    AsyncChannel& operator=(const AsyncChannel&) = delete;

    // The last request's promise while it is valid, else a new request.
    kestrel::PromisePtr request();
    // The last request's promise, valid or not; a new request when there has been none.
    kestrel::PromisePtr query();
    // The last request may no longer be handed out.
    void invalidate() { lastValid_ = false; }

    // When set, each run counts as stale as soon as it starts.
    bool autoInvalidate() const { return autoInvalidate_; }
    void setAutoInvalidate(bool on) { autoInvalidate_ = on; }

private:
    kestrel::PromisePtr newRequest();
    void runQueue();
    void finish();

    RequestFn fn_;
    kestrel::PromisePtr running_;
    kestrel::PromisePtr pending_;
    kestrel::PromisePtr last_;
    bool lastValid_ = false;
    bool autoInvalidate_ = false;
    // Lets a run that ends after the channel was destroyed know it.
    std::shared_ptr<AsyncChannel*> self_ = std::make_shared<AsyncChannel*>(this);
};

}  // namespace match3
