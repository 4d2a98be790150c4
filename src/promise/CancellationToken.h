#pragma once
// A cancellation flag with callbacks. Callbacks never run inside cancel() or
// registerCallback(): they run from the asynchronous queue, last registered first. A callback
// registered after cancellation still runs, at the next pass of the queue.
// ("register" is a C++ keyword, hence registerCallback.)

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrel {

class CancellationToken;
using CancellationTokenPtr = std::shared_ptr<CancellationToken>;

class CancellationToken : public std::enable_shared_from_this<CancellationToken> {
    class Key {
        friend class CancellationToken;
        Key() = default;
    };

public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    explicit CancellationToken(Key) {}
    static CancellationTokenPtr Create();
    static Callback MakeCallback(std::function<void()> fn);

    bool canceled() const { return canceled_; }
    // Sets the flag (once; never reset) and queues the registered callbacks.
    void cancel();
    void registerCallback(Callback fn);
    Callback registerCallback(std::function<void()> fn);
    // Removes the first registration of the callback, keeping the order of the others.
    void unregister(const Callback& fn);
    // Drops every registered callback.
    void dispose();
    size_t callbackCount() const { return callbacks_ ? callbacks_->size() : 0; }

private:
    void queueRunner();
    void runCallbacks();

    bool canceled_ = false;
    std::optional<std::vector<Callback>> callbacks_;
};

}  // namespace kestrel
